#include "settings_editor/gui/field_edit.h"

#include <QFocusEvent>

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A field that is being hidden or destroyed with its page is not left by the operator.
  // The window is marked hidden before its platform window goes and takes the focus along.
  if (event->reason() != Qt::PopupFocusReason && isVisible() && !window()->isHidden()) {
    emit FocusLost();
  }
}
