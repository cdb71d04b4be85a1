#pragma once
// For the GUI tests: a window read as a screen reader and a keyboard user meet it. The audit walks
// the window's accessibility tree (Qt's QAccessible interfaces, as the accessibility bus receives
// them) and reports, one line each: an operable control without a name, a control that lies
// outside the area it must stay in, a caption cut by its control's size, two controls that
// overlap, and a mnemonic that reaches no control. It also lists the mnemonics it found.

#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/button_caption_room.h"

namespace platform::testing {

struct AccessibilityAudit {
  std::vector<std::string> faults;
  // The letters of the mnemonics found, as "P".
  std::set<std::string> mnemonics;
  // How many operable controls were met, and how many of them have a name.
  int operable = 0;
  int named = 0;
};

inline bool IsOperableRole(QAccessible::Role role) {
  switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ScrollBar:
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

inline std::string Describe(const QWidget* widget) {
  return std::string(widget->metaObject()->className()) + " \"" +
         widget->objectName().toStdString() + "\"";
}

inline QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

namespace audit_detail {

inline QString WithoutMnemonic(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    if (text[i] != u'&') shown += text[i];
  }
  return shown;
}

inline void CheckCaption(const QWidget* widget, AccessibilityAudit& audit) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty()) return;
    const QRect room = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    if (label->wordWrap()) {
      if (label->heightForWidth(label->width()) > label->height())
        audit.faults.push_back("caption cut: " + Describe(label) + " needs " +
                               std::to_string(label->heightForWidth(label->width())) +
                               " pixels of height, has " + std::to_string(label->height()));
      return;
    }
    // A label with a buddy shows its mnemonic underlined, without the "&".
    const QString shown =
        label->buddy() != nullptr ? WithoutMnemonic(label->text()) : label->text();
    for (const QString& line : shown.split(u'\n')) {
      if (metrics.horizontalAdvance(line) > room.width())
        audit.faults.push_back("caption cut: " + Describe(label) + " \"" + line.toStdString() +
                               "\" needs " + std::to_string(metrics.horizontalAdvance(line)) +
                               " pixels, has " + std::to_string(room.width()));
    }
    return;
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    if (button->text().isEmpty()) return;
    const int needed = static_cast<int>(std::ceil(
        QFontMetricsF(button->font()).horizontalAdvance(WithoutMnemonic(button->text()))));
    const int room = ButtonCaptionRoom(button);
    if (needed > room)
      audit.faults.push_back("caption cut: " + Describe(button) + " \"" +
                             button->text().toStdString() + "\" needs " + std::to_string(needed) +
                             " pixels, has " + std::to_string(room));
    if (button->fontMetrics().height() > button->height())
      audit.faults.push_back("caption cut: " + Describe(button) + " is lower than its text");
  }
}

inline QString CaptionOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  return {};
}

inline void CheckMnemonic(const QWidget* widget, AccessibilityAudit& audit) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(CaptionOf(widget));
  if (mnemonic.isEmpty()) return;
  const QString letter = QKeySequence(mnemonic[0].key()).toString();
  audit.mnemonics.insert(letter.toStdString());
  const QWidget* target = widget;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) target = label->buddy();
  if (target == nullptr || !target->isVisible() || !target->isEnabled() ||
      target->focusPolicy() == Qt::NoFocus)
    audit.faults.push_back("mnemonic Alt+" + letter.toStdString() + " of " + Describe(widget) +
                           " reaches no control");
}

inline void CheckOverlaps(const QWidget* container, AccessibilityAudit& audit) {
  // A tab widget lays its bar over the edge of its pages' frame on purpose.
  if (qobject_cast<const QTabWidget*>(container) != nullptr) return;
  std::vector<const QWidget*> placed;
  for (const QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || !child->isVisible() || qobject_cast<const QGroupBox*>(child)) continue;
    placed.push_back(child);
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      if (placed[i]->geometry().intersects(placed[j]->geometry()))
        audit.faults.push_back("overlap: " + Describe(placed[i]) + " and " + Describe(placed[j]));
    }
  }
}

inline void Walk(QAccessibleInterface* node, const QWidget* area, AccessibilityAudit& audit) {
  if (node == nullptr || node->state().invisible) return;
  auto* widget = qobject_cast<QWidget*>(node->object());
  if (IsOperableRole(node->role())) {
    ++audit.operable;
    const QString name = node->text(QAccessible::Name).trimmed();
    if (name.isEmpty()) {
      audit.faults.push_back(
          "no name: " + (widget != nullptr ? Describe(widget) : std::string("a child")) + " role " +
          std::to_string(node->role()));
    } else {
      ++audit.named;
    }
  }
  // Names are asked of the whole window; places and captions of the area's controls.
  const bool inArea = widget != nullptr && (widget == area || area->isAncestorOf(widget));
  if (inArea && !widget->isWindow()) {
    if (!area->rect().contains(QRect(widget->mapTo(area, QPoint(0, 0)), widget->size())))
      audit.faults.push_back("outside its window: " + Describe(widget));
    CheckCaption(widget, audit);
    CheckMnemonic(widget, audit);
  }
  if (inArea) CheckOverlaps(widget, audit);
  for (int child = 0; child < node->childCount(); ++child) Walk(node->child(child), area, audit);
}

}  // namespace audit_detail

// Audits `window` (shown): every operable control of it must be named; the controls of `area` (by
// default the window itself, else a widget whose whole extent the operator can reach, a form
// inside a scroll area, say) must lie within it, whole, with their captions whole.
inline AccessibilityAudit AuditAccessibility(QWidget* window, QWidget* area = nullptr) {
  AccessibilityAudit audit;
  audit_detail::Walk(QAccessible::queryAccessibleInterface(window), area != nullptr ? area : window,
                     audit);
  return audit;
}

// The controls of `window` (shown and active) that look the same with the keyboard focus as
// without it, one line each: the focused control must always be visibly marked. Each control that
// takes the focus by Tab is focused in turn and pictured, then pictured again with the focus on
// another control.
inline std::vector<std::string> UnmarkedFocus(QWidget* window) {
  std::vector<QWidget*> focusable;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
        widget->focusProxy() == nullptr && !widget->isWindow())
      focusable.push_back(widget);
  }
  std::vector<std::string> faults;
  if (focusable.size() < 2) return faults;
  const auto picture = [](QWidget* widget) {
    QCoreApplication::processEvents();
    return widget->grab().toImage();
  };
  for (std::size_t i = 0; i < focusable.size(); ++i) {
    QWidget* control = focusable[i];
    QWidget* other = focusable[(i + 1) % focusable.size()];
    control->setFocus(Qt::TabFocusReason);
    if (!control->hasFocus()) {
      faults.push_back("cannot take the focus: " + Describe(control));
      continue;
    }
    const QImage focused = picture(control);
    other->setFocus(Qt::TabFocusReason);
    const QImage unfocused = picture(control);
    if (focused == unfocused) faults.push_back("focus not marked: " + Describe(control));
  }
  return faults;
}

}  // namespace platform::testing
