#pragma once
// The spin control of a number field: a separate up-down control attached to the edit field
// before it (its buddy), at the buddy's right edge. A click on an arrow steps from the number the
// buddy shows and writes the new position into the buddy as a plain integer; with arrow keys on,
// Up and Down in the buddy do the same. It takes no focus, and it stays enabled when its buddy is
// disabled, so that a disabled number can still be stepped. The buddy must outlive it (both are
// children of the same page).

#include <QWidget>

#include "settings_editor/core/up_down_position.h"

class QLineEdit;
class QToolButton;

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  UpDownControl(QLineEdit* buddy, bool arrowKeys, QWidget* parent);

  void SetRange(int minimum, int maximum);
  UpDownRange Range() const { return m_range; }
  int Position() const { return m_position; }
  QLineEdit* Buddy() const { return m_buddy; }
  bool TakesArrowKeys() const { return m_arrowKeys; }

  // Shrinks the buddy by this control's width and takes the space freed at its right edge.
  void AttachToBuddy(int width);

  // One step up (1) or down (-1), as an arrow click makes it.
  void Step(int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* m_buddy;
  bool m_arrowKeys;
  QToolButton* m_up;
  QToolButton* m_down;
  UpDownRange m_range;
  int m_position = 0;
};
