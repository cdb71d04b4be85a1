#pragma once
// PNG pictures of top-level windows, for the demo and the README: with $KT_SCREENSHOT_DIR=DIR a
// GUI program writes DIR/<program>-<what>.png at the moments its documentation names.

#include <string>

class QWidget;

namespace platform {

// Writes a PNG of `window` (QWidget::grab) to `path`; false when it cannot be written.
bool WriteScreenshot(QWidget* window, const std::string& path);
// With $KT_SCREENSHOT_DIR set, writes DIR/<program>-<what>.png (making DIR when missing) and
// returns true; a picture that cannot be written is reported on stderr and gives false. Without
// it, does nothing and returns false.
bool WriteScreenshotIfAsked(QWidget* window, const std::string& program, const std::string& what);

}  // namespace platform
