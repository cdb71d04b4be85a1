#include "platform/dialog_base_units.h"

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// number * numerator / denominator in 64 bits, rounded to the nearest, halves away from zero.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t magnitude =
      (std::llabs(product) + std::abs(denominator) / 2) / std::abs(denominator);
  return static_cast<int>((product < 0) != (denominator < 0) ? -magnitude : magnitude);
}

}  // namespace

int AverageCharWidth(int summedWidthOfLetters) {
  return (summedWidthOfLetters / 26 + 1) / 2;
}

int DialogXToPixels(const DialogBaseUnits& units, int dialogX) {
  return MulDiv(dialogX, units.averageCharWidth, 4);
}

int DialogYToPixels(const DialogBaseUnits& units, int dialogY) {
  return MulDiv(dialogY, units.charHeight, 8);
}

}  // namespace platform
