#pragma once
// A message-box presenter for scripted runs: with $KT_MESSAGE_BOX_LOG=FILE the launcher shows no
// box but appends each one to FILE and answers OK. A box is written as its caption in square
// brackets on a line of its own, then its text and a line end:
//
//   [Error Starting Windows Telnet]
//   CmdLine = telnet host1
//   ErrorCode = 0x00000002
//
// The file is opened for each box and appended to, so several launchers may share it.

#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace launcher {

struct LoggedBox {
  std::string caption;
  std::string text;
  bool operator==(const LoggedBox&) const = default;
};

// The path named by $KT_MESSAGE_BOX_LOG, when set and not empty.
std::optional<std::string> MessageBoxLogPath();

platform::MessageBoxPresenter MessageBoxLogPresenter(std::string path);

// The boxes in a log file, in the order they were shown; none when the file is missing.
std::vector<LoggedBox> ReadMessageBoxLog(const std::string& path);

}  // namespace launcher
