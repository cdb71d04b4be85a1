#pragma once
// The arithmetic of dialog units, free of any window system: a font's base units and the
// conversion of template numbers to pixels (MulDiv rounding, as the original platform does).

namespace platform {

struct DialogBaseUnits {
  int averageCharWidth = 0;  // rounded as the original platform rounds it
  int charHeight = 0;
};

// The average width over the 52 letters, from their summed advance widths.
int AverageCharWidth(int summedWidthOfLetters);

int DialogXToPixels(const DialogBaseUnits& units, int dialogX);
int DialogYToPixels(const DialogBaseUnits& units, int dialogY);

}  // namespace platform
