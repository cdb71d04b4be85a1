#pragma once
// Message boxes for scripted runs of any program: no box is shown.
//
// $KT_MESSAGE_BOX_LOG=FILE appends each box to FILE: its caption in square brackets on a line of
// its own, its text and a line end, then what was asked and how it was answered:
//
//   [Error Starting Windows Telnet]
//   Window Not Found
//   (buttons: OK, icon: error, answer: OK)
//
// Each box is one write(2) on a file opened for appending, so several processes may share FILE. A
// box that cannot be appended is still answered, and the failure is written on stderr.
//
// $KT_MESSAGE_BOX_ANSWERS=A,B,... (ok, cancel, yes, no; case-blind) answers the boxes in turn, one
// per box across the whole run; once they are used up a box gets OK, or Yes for a yes/no box. An
// answer that the box's buttons do not offer is a usage error: the program writes why on stderr
// and ends with exit status 2 at that box.

#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace platform {

struct MessageBoxScript {
  std::optional<std::string> logPath;  // none: the boxes are answered but not recorded
  std::vector<int> answers;
};

// The answers of a list such as "ok,No, yes"; none when a word is not an answer, `badWord` then
// holding it. An empty list holds no answers.
std::optional<std::vector<int>> ParseMessageBoxAnswers(const std::string& list,
                                                       std::string* badWord = nullptr);

// The script of $KT_MESSAGE_BOX_LOG and $KT_MESSAGE_BOX_ANSWERS; none when both are unset or
// empty. A word of $KT_MESSAGE_BOX_ANSWERS that is not an answer is a usage error: the message
// goes to stderr and the program ends with exit status 2.
std::optional<MessageBoxScript> MessageBoxScriptFromEnvironment();

// A presenter that follows `script`; the answers are used up across every copy of it.
MessageBoxPresenter ScriptedMessageBoxPresenter(MessageBoxScript script);

// Installs the scripted presenter when the environment asks for it; true then.
bool InstallScriptedMessageBoxesIfAsked();

// One box of a log, as read back by tests and scripts.
struct LoggedBox {
  std::string caption;
  std::string text;
  std::string buttons;  // "OK", "OKCANCEL", "YESNO", "YESNOCANCEL"
  std::string icon;     // "none", "information", "question", "warning", "error"
  std::string answer;   // "OK", "CANCEL", "YES", "NO"
  bool operator==(const LoggedBox&) const = default;
};

// The record of one box, exactly as it is appended to the log.
std::string MessageBoxRecord(const MessageBoxRequest& request, int answer);

// The boxes of a log file in the order they were shown; none when the file is missing.
std::vector<LoggedBox> ReadMessageBoxLog(const std::string& path);

}  // namespace platform
