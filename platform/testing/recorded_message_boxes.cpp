#include "platform/testing/recorded_message_boxes.h"

#include <utility>

#include "platform/message_box_style.h"

namespace platform::testing {

RecordedMessageBoxes::RecordedMessageBoxes(std::vector<int> answers) {
  m_state->answers = std::move(answers);
  // The presenter holds the state, not this object: a copy of it that is still running when the
  // recorder goes must not touch freed memory.
  m_previous = SetMessageBoxPresenter([state = m_state](const MessageBoxRequest& request) {
    std::lock_guard lock(state->mutex);
    state->boxes.push_back(request);
    if (state->nextAnswer < state->answers.size()) return state->answers[state->nextAnswer++];
    return DefaultAnswer(ButtonsOf(request.style));
  });
}

RecordedMessageBoxes::~RecordedMessageBoxes() {
  SetMessageBoxPresenter(std::move(m_previous));
}

void RecordedMessageBoxes::AddAnswers(const std::vector<int>& answers) {
  std::lock_guard lock(m_state->mutex);
  m_state->answers.insert(m_state->answers.end(), answers.begin(), answers.end());
}

const std::vector<MessageBoxRequest>& RecordedMessageBoxes::Boxes() const {
  return m_state->boxes;
}

void RecordedMessageBoxes::Clear() {
  std::lock_guard lock(m_state->mutex);
  m_state->boxes.clear();
  m_state->answers.clear();
  m_state->nextAnswer = 0;
}

}  // namespace platform::testing
