#pragma once
// An edit field of a settings page that tells when it loses the keyboard focus, the moment of the
// range clamp and of the community check. A context menu that opens over the field does not count
// (the field keeps the operator's focus), nor does the window closing. A page hidden for another
// one does count: the operator left the field for the other page.

#include <QLineEdit>

class FieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit FieldEdit(QWidget* parent = nullptr);

 signals:
  void FocusLost();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};
