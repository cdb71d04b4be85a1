#pragma once
// A radio button that a click does not check: it reports the click and the page decides which
// button is checked. The arrow keys move to the next or previous such button of the page (its
// group), wrapping round, and click it, as in a group of buttons that check themselves.

#include <QRadioButton>

class PlainRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit PlainRadioButton(QWidget* parent = nullptr);

 protected:
  void nextCheckState() override;
  void keyPressEvent(QKeyEvent* event) override;
};
