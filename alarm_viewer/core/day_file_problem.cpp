/*
 * Turns a file-open outcome into a status phrase by its refusal kind, reusing the outcome's own
 * detail for the kinds that carry one.
 */
#include "alarm_viewer/core/day_file_problem.h"

namespace {

// The outcome's reason without the path it starts with ("<path>: <detail>").
std::string Detail(const std::string& reason) {
  // Searches from the end because the path may hold ": " too: "/a: b/x: too large" gives "too
  // large".
  const std::size_t colon = reason.rfind(": ");
  return colon == std::string::npos ? reason : reason.substr(colon + 2);
}

}  // namespace

std::string DayFileProblem(const platform::FileOpenOutcome& outcome) {
  switch (outcome.refusal) {
    case platform::FileRefusal::kNone:
      return {};
    case platform::FileRefusal::kMissing:
      return "not found";
    case platform::FileRefusal::kNotRegular:
    case platform::FileRefusal::kTooLarge:
      return "is " + Detail(outcome.reason);
    case platform::FileRefusal::kUnreadable:
      return Detail(outcome.reason);
  }
  return Detail(outcome.reason);
}
