#include "platform/qt/qt_window_front.h"

#include <QWidget>

namespace platform {

void BringToFront(QWidget* window) {
  if (window == nullptr) return;
  QWidget* topLevel = window->window();
  topLevel->raise();
  topLevel->activateWindow();
}

void RestoreOrBringToFront(QWidget* window) {
  if (window == nullptr) return;
  QWidget* topLevel = window->window();
  // Back to the state it had before it was minimised, as the original's restore does: a window
  // minimised from maximised comes back maximised.
  if (topLevel->isMinimized()) {
    topLevel->setWindowState(topLevel->windowState() & ~Qt::WindowMinimized);
    topLevel->show();
  }
  BringToFront(topLevel);
}

}  // namespace platform
