#pragma once
// Dialog-template rectangles (dialog units) to pixels, with the dialog font's metrics as the
// original platform converts them: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height.

#include <QFont>
#include <QRect>

#include "platform/dialog_base_units.h"

namespace platform {

// The dialog font: the system's default sans-serif font at its default size.
QFont DialogFont();

// The base units of `font`: its average width over "A".."Z" "a".."z", and its height.
DialogBaseUnits MeasureDialogBaseUnits(const QFont& font);

// A template rectangle in pixels for the given base units.
QRect DialogRectToPixels(const DialogBaseUnits& units, int x, int y, int width, int height);

}  // namespace platform
