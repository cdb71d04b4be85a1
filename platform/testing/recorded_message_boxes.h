#pragma once
// For tests: installs a presenter that shows nothing, records every box and answers from a list
// (then OK, or Yes for a yes/no box); the presenter before it is restored at destruction.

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
  const std::vector<MessageBoxRequest>& Boxes() const;
  void Clear();
};

}  // namespace platform::testing
