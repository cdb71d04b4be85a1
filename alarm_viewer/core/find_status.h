#pragma once
// FindStatus: what the find bar says about the query: nothing yet, the count under way, "match k
// of n", "no match", or the pattern's error; with a note when the last step wrapped at an end of
// the list. FindDisplay is the bar, as the window implements it.

#include <cstddef>
#include <string>

struct FindStatus {
  enum class Kind { Idle, Searching, Matches, NoMatch, BadPattern };
  Kind kind = Kind::Idle;
  std::size_t match = 0;    // k, from 1; 0 when no match is selected
  std::size_t matches = 0;  // n
  std::string error;        // the pattern's error, for BadPattern
  std::string note;         // "wrapped" when the step went round an end of the list
};

// "match k of n", "n matches" while none is selected, "no match", "searching…", the error.
std::string FindStatusText(const FindStatus& status);

class FindDisplay {
 public:
  virtual ~FindDisplay() = default;
  virtual void ShowFindStatus(const FindStatus& status) = 0;
};
