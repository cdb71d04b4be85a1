#include "settings_editor/gui/field_edit.h"

#include <QFocusEvent>

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A window that closes takes the focus along, but the operator did not leave the field; the
  // window is marked hidden before that happens.
  if (event->reason() != Qt::PopupFocusReason && !window()->isHidden()) {
    emit FocusLost();
  }
}
