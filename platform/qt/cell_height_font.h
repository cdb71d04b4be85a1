#pragma once
// Fonts sized as the original platform sizes them: a positive font height there is a cell height
// (ascent plus descent), while Qt's pixel size is the em, which is smaller than the cell.

#include <QFont>
#include <functional>

namespace platform {

// Gives `font` the largest pixel size, at most `cellHeight`, whose cell as `measure` gives it is no
// higher than `cellHeight` (1 pixel when none is).
void FitPixelSizeToCell(QFont& font, int cellHeight,
                        const std::function<int(const QFont&)>& measure);

}  // namespace platform
