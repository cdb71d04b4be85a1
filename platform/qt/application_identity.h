#pragma once
// The identity by which a desktop knows a GUI program: the name of its desktop entry (which
// Wayland compositors match a window against, as X11 desktops match WM_CLASS against the entry's
// StartupWMClass), and its icon. The program carries the icon as PNGs in a Qt resource,
// ":/icons/hicolor/<N>x<N>/apps/<name>.png", the sizes that the icon theme installs, so that every
// window shows it (_NET_WM_ICON on X11) whatever icon theme the desktop has. No application display
// name is set: Qt would append it to the window titles, which the programs fix.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QString>

namespace platform {

// The icon reaches windows made before it too. Reading the PNGs makes Qt load its image-format
// plugins (about 10 ms), which a program may put off until its first page is shown.
inline void SetApplicationIcon(const QString& desktopEntryName) {
  const QDir sizes(QStringLiteral(":/icons/hicolor"));
  QIcon icon;
  for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString file = sizes.filePath(size + "/apps/" + desktopEntryName + ".png");
    if (QFile::exists(file)) icon.addFile(file);
  }
  if (!icon.isNull()) QGuiApplication::setWindowIcon(icon);
}

inline void SetApplicationIdentity(const QString& desktopEntryName) {
  QGuiApplication::setDesktopFileName(desktopEntryName);
  SetApplicationIcon(desktopEntryName);
}

}  // namespace platform
