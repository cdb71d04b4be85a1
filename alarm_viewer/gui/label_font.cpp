/*
 * Fits a fixed-pitch system font to the label cell, first in height by pixel size and then in
 * width by stretching.
 */
#include "alarm_viewer/gui/label_font.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include "platform/qt/cell_height_font.h"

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
  platform::FitPixelSizeToCell(font, kCellHeight,
                               [](const QFont& sized) { return QFontMetrics(sized).height(); });
  const int width = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
  // Stretch is a percentage: a digit 10 pixels wide gives 8 * 100 / 10 = 80. The width is measured
  // after the height is fitted, and zero is excluded because it divides.
  if (width > 0 && width != kCharWidth) font.setStretch(kCharWidth * 100 / width);
  return font;
}
