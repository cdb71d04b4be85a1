#pragma once
// For the pages' tests: clicks an arrow of a spin control as the mouse does.

#include <QTest>
#include <QToolButton>

#include "settings_editor/gui/up_down_control.h"

namespace pages_testing {

inline void ClickArrow(QWidget* spin, Qt::ArrowType arrow) {
  for (QToolButton* button : spin->findChildren<QToolButton*>()) {
    if (button->arrowType() == arrow) QTest::mouseClick(button, Qt::LeftButton);
  }
}

}  // namespace pages_testing
