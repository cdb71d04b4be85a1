#pragma once
// An edit field of a settings page that tells when it loses the keyboard focus, the moment of the
// range clamp and of the community check. A context menu that opens over the field does not count
// (the field keeps the operator's focus), nor does the focus leaving a field that is hidden or
// destroyed with its page.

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
