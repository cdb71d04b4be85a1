#pragma once
// Splitting a block of an alarm log into lines, and learning in the same pass what a read needs of
// each line before the store keeps it: whether it is the logger's "Log Opened" marker, and which
// level keywords its text field holds. The result is what IsLogMarker and
// KeywordBits(AlarmText(line)) give line by line; the pass only avoids looking at every line once
// for its end, once for the marker, once for its TAB and twice more for the keywords.
//
// A line ends at LF, and a CR just before the LF belongs to the line end (the original's text
// mode); a last line without a line end still counts. Lines are views into the block.

#include <cstddef>
#include <string_view>

// True for the logger's marker lines, which are not alarms.
bool IsLogMarker(std::string_view line);

struct ScannedLine {
  std::string_view line;  // without its line end
  unsigned keywordBits;   // of the text field, as KeywordBits gives them
  bool marker;            // holds "Log Opened"
  std::size_t
      lineEndLength;  // the line end just after the line: 2 for CR LF, 1 for LF, 0 at the end
};

// Takes lines from the front of block into out, at most capacity of them, and leaves block holding
// what follows. A line without its LF at the end of block stays there for the next call (the rest
// of it has not been read yet) unless atEnd says that the file ends there. Returns the count.
std::size_t ScanAlarmLines(std::string_view& block, bool atEnd, ScannedLine* out,
                           std::size_t capacity);
