#include "platform/qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace platform {

QFont DialogFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // Letter by letter, so that kerning between them counts for nothing, as on the original.
  int summed = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    summed += metrics.horizontalAdvance(QChar(letter));
  for (char letter = 'a'; letter <= 'z'; ++letter)
    summed += metrics.horizontalAdvance(QChar(letter));
  return {AverageCharWidth(summed), metrics.ascent() + metrics.descent()};
}

// Each number on its own, as the original's dialog manager places a template's controls.
QRect DialogRectToPixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
  return QRect(DialogXToPixels(units, x), DialogYToPixels(units, y), DialogXToPixels(units, width),
               DialogYToPixels(units, height));
}

}  // namespace platform
