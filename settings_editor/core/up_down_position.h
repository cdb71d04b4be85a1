#pragma once
// The arithmetic of an up-down control attached to an edit field: it steps from the number that
// its field shows and writes its new position back as a plain integer. The position stays within
// the range; a step at either end stays there. The range may run backwards (minimum above
// maximum), and "up" then lowers the number.

#include <optional>
#include <string_view>

struct UpDownRange {
  int minimum = 0;
  int maximum = 100;
};

// The number a field's text shows, when the whole text (blanks around it allowed) is a decimal
// integer; otherwise nothing, and the control steps from its last position.
std::optional<int> PositionShownBy(std::string_view text);

// `position` brought into the range.
int ClampedPosition(int position, UpDownRange range);

// One step up (delta 1) or down (delta -1) from `position` brought into the range.
int SteppedPosition(int position, int delta, UpDownRange range);
