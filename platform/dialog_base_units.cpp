/*
 * Scales dialog units by a font's size: quarters of the average width across, eighths of the
 * height down.
 */
#include "platform/dialog_base_units.h"

#include "platform/mul_div.h"

namespace platform {

int AverageCharWidth(int summedWidthOfLetters) {
  // Halves round up: 338 gives 13, then 7.
  return (summedWidthOfLetters / 26 + 1) / 2;
}

int DialogXToPixels(const DialogBaseUnits& units, int dialogX) {
  return MulDiv(dialogX, units.averageCharWidth, 4);
}

int DialogYToPixels(const DialogBaseUnits& units, int dialogY) {
  return MulDiv(dialogY, units.charHeight, 8);
}

}  // namespace platform
