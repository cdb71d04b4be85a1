/*
 * Watches all events through a filter on the application object and, when a widget gains focus,
 * sets its window's keyboard-focus attribute, which styles consult before drawing the focus frame.
 */
#include "platform/qt/focus_marking.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

class FocusMarker : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
      QWidget* window = static_cast<QWidget*>(watched)->window();
      // Windows already marked are skipped, which saves a repaint on later focus changes.
      if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        static_cast<QWidget*>(watched)->update();
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void MarkFocusAlways() {
  static FocusMarker* const marker = [] {
    // The application is the parent and deletes the filter.
    auto* made = new FocusMarker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(made);
    return made;
  }();
  (void)marker;
}

}  // namespace platform
