/*
 * Steps the number in a line edit with two stacked arrow buttons. A click, or an Up or Down key
 * caught by the event filter when arrowKeys is set, ends in Step, which reads the field, moves
 * within m_range and writes the result back. m_position keeps the last result for when the text is
 * no number.
 */
#include "settings_editor/gui/up_down_control.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "settings_editor/core/decimal_text.h"

namespace {

QToolButton* MakeArrowButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

UpDownControl::UpDownControl(QLineEdit* buddy, bool arrowKeys, QWidget* parent)
    : QWidget(parent),
      m_buddy(buddy),
      m_arrowKeys(arrowKeys),
      m_up(MakeArrowButton(Qt::UpArrow, this)),
      m_down(MakeArrowButton(Qt::DownArrow, this)) {
  setFocusPolicy(Qt::NoFocus);
  // The arrows show no caption; a screen reader says these names.
  m_up->setAccessibleName(QStringLiteral("Increase"));
  m_down->setAccessibleName(QStringLiteral("Decrease"));
  connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
  if (m_arrowKeys) m_buddy->installEventFilter(this);
}

void UpDownControl::SetRange(int minimum, int maximum) {
  m_range = {minimum, maximum};
  m_position = ClampedPosition(m_position, m_range);
}

void UpDownControl::AttachToBuddy(int width) {
  const QRect field = m_buddy->geometry();
  m_buddy->setGeometry(field.x(), field.y(), field.width() - width, field.height());
  // Uses the geometry saved before the field shrank: for x 10, width 50 and a spin of 12, the
  // field keeps 10 to 47 and the spin starts at 59 - 12 + 1 = 48.
  setGeometry(field.right() - width + 1, field.y(), width, field.height());
}

void UpDownControl::Step(int delta) {
  const std::optional<int> shown = PositionShownBy(m_buddy->text().toStdString());
  m_position = SteppedPosition(shown.value_or(m_position), delta, m_range);
  const QString text = QString::fromStdString(DecimalText(m_position));
  // At a limit the text is often unchanged; setText would still reset the cursor and undo history.
  if (m_buddy->text() != text) m_buddy->setText(text);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_buddy && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int upperHeight = height() / 2;
  m_up->setGeometry(0, 0, width(), upperHeight);
  // The lower button takes the odd pixel: height 21 gives 10 and 11.
  m_down->setGeometry(0, upperHeight, width(), height() - upperHeight);
}
