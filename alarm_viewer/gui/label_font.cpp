#include "alarm_viewer/gui/label_font.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

constexpr int kCellHeight = 16;
constexpr int kCharWidth = 8;
constexpr int kWeight = 500;

}  // namespace

QFont MakeLabelFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setWeight(static_cast<QFont::Weight>(kWeight));
  // A cell height is ascent plus descent, which Qt's pixel size (the em) does not fix: take the
  // largest size whose cell fits.
  for (int pixels = kCellHeight; pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).height() <= kCellHeight) break;
  }
  const int width = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
  if (width > 0 && width != kCharWidth) font.setStretch(kCharWidth * 100 / width);
  return font;
}
