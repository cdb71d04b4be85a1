/*
 * Words a find status for display; the idle and bad-pattern kinds return early, so they never get
 * the note.
 */
#include "alarm_viewer/core/find_status.h"

std::string FindStatusText(const FindStatus& status) {
  std::string text;
  switch (status.kind) {
    case FindStatus::Kind::Idle:
      return {};
    case FindStatus::Kind::Searching:
      text = "searching\xE2\x80\xA6";
      break;
    case FindStatus::Kind::Matches:
      // With no match selected the total stands alone: 1 gives "1 match", 0 or 2 the plural.
      text = status.match > 0
                 ? "match " + std::to_string(status.match) + " of " + std::to_string(status.matches)
                 : std::to_string(status.matches) + (status.matches == 1 ? " match" : " matches");
      break;
    case FindStatus::Kind::NoMatch:
      text = "no match";
      break;
    case FindStatus::Kind::BadPattern:
      return status.error;
  }
  if (!status.note.empty()) text += " (" + status.note + ")";
  return text;
}
