/*
 * Renders a widget to a PNG, either at a given path or, when the environment names a directory, at
 * a path built from the program and picture names.
 */
#include "platform/qt/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdio>

#include "platform/environment.h"

namespace platform {

bool WriteScreenshot(QWidget* window, const std::string& path) {
  if (window == nullptr) return false;
  return window->grab().save(QString::fromStdString(path), "PNG");
}

bool WriteScreenshotIfAsked(QWidget* window, const std::string& program, const std::string& what) {
  const std::optional<std::string> directory = GetEnvironment("KT_SCREENSHOT_DIR");
  if (!directory || directory->empty()) return false;
  const std::string path = *directory + "/" + program + "-" + what + ".png";
  // mkpath also succeeds when the directory already exists; when it fails, no picture is
  // attempted.
  if (QDir().mkpath(QString::fromStdString(*directory)) && WriteScreenshot(window, path))
    return true;
  std::fprintf(stderr, "%s: cannot write the screenshot \"%s\"\n", program.c_str(), path.c_str());
  return false;
}

}  // namespace platform
