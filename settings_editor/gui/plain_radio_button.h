#pragma once
// A radio button that a click does not check: it reports the click and the page decides which
// button is checked.

#include <QRadioButton>

class PlainRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit PlainRadioButton(QWidget* parent = nullptr);

 protected:
  void nextCheckState() override;
};
