/*
 * Splits a style number into buttons and icon, and turns buttons, icons and answers into words.
 * The button set that ButtonsOf finds is what Offers and DefaultAnswer work from, so the style is
 * decoded in one place. Everything here is a pure function of its arguments.
 */
#include "platform/message_box_style.h"

#include <algorithm>
#include <cctype>

#include "platform/message_box.h"

namespace platform {

BoxButtons ButtonsOf(unsigned style) {
  // The low four bits hold the button set: 0x24, a yes/no box with the question icon, gives 4.
  switch (style & 0xF) {
    case kBoxOkCancel:
      return BoxButtons::kOkCancel;
    case kBoxYesNo:
      return BoxButtons::kYesNo;
    case kBoxYesNoCancel:
      return BoxButtons::kYesNoCancel;
    default:
      return BoxButtons::kOk;
  }
}

BoxIcon IconOf(unsigned style) {
  // The icon is a number in its field, not a set of flags: warning, 0x30, has the bits of both
  // error and question, so the whole field is compared.
  switch (style & 0xF0) {
    case kBoxIconError:
      return BoxIcon::kError;
    case kBoxIconQuestion:
      return BoxIcon::kQuestion;
    case kBoxIconWarning:
      return BoxIcon::kWarning;
    case kBoxIconInformation:
      return BoxIcon::kInformation;
    default:
      return BoxIcon::kNone;
  }
}

bool Offers(BoxButtons buttons, int answer) {
  switch (buttons) {
    case BoxButtons::kOk:
      return answer == kAnswerOk;
    case BoxButtons::kOkCancel:
      return answer == kAnswerOk || answer == kAnswerCancel;
    case BoxButtons::kYesNo:
      // Cancel is no answer to a plain yes/no box.
      return answer == kAnswerYes || answer == kAnswerNo;
    case BoxButtons::kYesNoCancel:
      return answer == kAnswerYes || answer == kAnswerNo || answer == kAnswerCancel;
  }
  // Reached only by a value outside the enumerators, which offers nothing.
  return false;
}

int DefaultAnswer(BoxButtons buttons) {
  // Cancel is never the default, even where the box offers it.
  return buttons == BoxButtons::kYesNo || buttons == BoxButtons::kYesNoCancel ? kAnswerYes
                                                                              : kAnswerOk;
}

std::string ButtonsName(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::kOk:
      return "OK";
    case BoxButtons::kOkCancel:
      return "OKCANCEL";
    case BoxButtons::kYesNo:
      return "YESNO";
    case BoxButtons::kYesNoCancel:
      return "YESNOCANCEL";
  }
  return "OK";
}

std::string IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kNone:
      return "none";
    case BoxIcon::kInformation:
      return "information";
    case BoxIcon::kQuestion:
      return "question";
    case BoxIcon::kWarning:
      return "warning";
    case BoxIcon::kError:
      return "error";
  }
  return "none";
}

std::string AnswerName(int answer) {
  switch (answer) {
    case kAnswerOk:
      return "OK";
    case kAnswerCancel:
      return "CANCEL";
    case kAnswerYes:
      return "YES";
    case kAnswerNo:
      return "NO";
    default:
      // An answer without a word is kept as its number, so 5 gives "5"; AnswerFromWord does not
      // read such numbers back.
      return std::to_string(answer);
  }
}

std::optional<int> AnswerFromWord(const std::string& word) {
  std::string lower = word;
  // Going through unsigned char matters: tolower on a negative char is undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The whole word must match; surrounding blanks are not trimmed.
  if (lower == "ok") return kAnswerOk;
  if (lower == "cancel") return kAnswerCancel;
  if (lower == "yes") return kAnswerYes;
  if (lower == "no") return kAnswerNo;
  return std::nullopt;
}

}  // namespace platform
