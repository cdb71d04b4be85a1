/*
 * Leaves the checked state to the page: a click is still reported but changes nothing here, and an
 * arrow key becomes focus plus a click on the next enabled, visible button.
 */
#include "settings_editor/gui/plain_radio_button.h"

#include <QKeyEvent>

PlainRadioButton::PlainRadioButton(QWidget* parent) : QRadioButton(parent) {
  setAutoExclusive(false);
}

void PlainRadioButton::nextCheckState() {}

void PlainRadioButton::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      step = -1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      step = 1;
      break;
    default:
      QRadioButton::keyPressEvent(event);
      return;
  }
  // The page's buttons in template order, which is the order they were made in.
  const QList<PlainRadioButton*> group =
      parentWidget()->findChildren<PlainRadioButton*>(Qt::FindDirectChildrenOnly);
  const qsizetype at = group.indexOf(this);
  for (qsizetype tried = 1; tried < group.size(); ++tried) {
    // The added group.size() * tried keeps the dividend from going negative: of 3 buttons, at 0
    // with step -1, the first try is (0 - 1 + 3) % 3 = 2.
    PlainRadioButton* next = group[(at + step * tried + group.size() * tried) % group.size()];
    if (!next->isEnabled() || !next->isVisible()) continue;
    next->setFocus(Qt::OtherFocusReason);
    next->click();
    break;
  }
  event->accept();
}
