#pragma once
// For tests: installs a presenter that shows nothing, records every box and answers from a list
// (then OK, or Yes for a yes/no box); the presenter before it is restored at destruction. An answer
// is given as it stands, even one that the box's buttons do not offer. One at a time per process.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/message_box.h"

namespace platform::testing {

class RecordedMessageBoxes {
 public:
  explicit RecordedMessageBoxes(std::vector<int> answers = {});
  ~RecordedMessageBoxes();
  RecordedMessageBoxes(const RecordedMessageBoxes&) = delete;
  RecordedMessageBoxes& operator=(const RecordedMessageBoxes&) = delete;

  // Answers for the boxes still to come, after those already given.
  void AddAnswers(const std::vector<int>& answers);
  // The boxes shown so far; read it while no box is being shown.
  const std::vector<MessageBoxRequest>& Boxes() const;
  // Forgets the boxes shown and the answers not yet given.
  void Clear();

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<MessageBoxRequest> boxes;
    std::vector<int> answers;
    std::size_t nextAnswer = 0;
  };
  std::shared_ptr<State> m_state = std::make_shared<State>();
  MessageBoxPresenter m_previous;
};

}  // namespace platform::testing
