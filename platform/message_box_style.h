#pragma once
// What a message-box style asks for: its buttons and its icon, which answers those buttons can
// give, and the answer of a box that nobody answers (OK, or Yes for a yes/no box). Styles outside
// the four button sets of MessageBoxStyle count as OK boxes.

#include <optional>
#include <string>

namespace platform {

enum class BoxButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class BoxIcon { kNone, kInformation, kQuestion, kWarning, kError };

BoxButtons ButtonsOf(unsigned style);
BoxIcon IconOf(unsigned style);

bool Offers(BoxButtons buttons, int answer);
int DefaultAnswer(BoxButtons buttons);

// The words of the scripted boxes' records: "OK", "OKCANCEL", "YESNO", "YESNOCANCEL"; "none",
// "information", "question", "warning", "error"; "OK", "CANCEL", "YES", "NO".
std::string ButtonsName(BoxButtons buttons);
std::string IconName(BoxIcon icon);
std::string AnswerName(int answer);
// An answer from its word, case-blind ("ok", "Cancel", "YES", "no"); none for another word.
std::optional<int> AnswerFromWord(const std::string& word);

}  // namespace platform
