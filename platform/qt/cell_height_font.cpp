/*
 * Tries pixel sizes downward from the cell height and leaves the font at the first that fits.
 */
#include "platform/qt/cell_height_font.h"

namespace platform {

void FitPixelSizeToCell(QFont& font, int cellHeight,
                        const std::function<int(const QFont&)>& measure) {
  for (int pixels = cellHeight; pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    if (measure(font) <= cellHeight) return;
  }
  font.setPixelSize(1);
}

}  // namespace platform
