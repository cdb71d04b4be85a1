/*
 * Supplies replacement accessibility objects for radio buttons and combo boxes. Once
 * InstallAccessibleInterfaces has registered MakeAccessible, Qt calls it when it needs an
 * interface for an object, and a null answer leaves that object to Qt's other sources. Both
 * classes read the live widget on each call and hand what they do not treat specially to
 * QAccessibleWidget.
 */
#include "platform/qt/accessible_interfaces.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QRadioButton>

namespace platform {
namespace {

// In "&Open" the index steps from the ampersand to the "O", which is then appended, giving "Open".
QString WithoutMnemonic(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    if (text[i] != u'&') shown += text[i];
  }
  return shown;
}

class RadioButtonAccessible : public QAccessibleWidget {
 public:
  explicit RadioButtonAccessible(QRadioButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {
    addControllingSignal(QStringLiteral("toggled(bool)"));
  }

  QString text(QAccessible::Text kind) const override {
    // An accessible name set on the button wins over its caption; a button with neither falls
    // through to the base class.
    if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) {
      const QString own = WithoutMnemonic(Button()->text());
      if (!own.isEmpty()) return own;
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Set here whatever the button's auto-exclusive setting, so the checked state is reported for
    // each radio button.
    state.checkable = true;
    state.checked = Button()->isChecked();
    return state;
  }

  QStringList actionNames() const override {
    if (!Button()->isEnabled()) return {};
    return {pressAction(), toggleAction()};
  }

  void doAction(const QString& action) override {
    if (!Button()->isEnabled()) return;
    // Both actions go through click(), not setChecked(), so the window's click handling runs and
    // decides whether the button ends up checked.
    if (action == pressAction() || action == toggleAction()) Button()->click();
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// The box and, as its one child, its list.
class ComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Box()->currentText();
    // The base class is asked first, as it can find a name elsewhere, such as a buddy label; the
    // current text serves only when that comes back empty.
    if (kind == QAccessible::Name && Box()->accessibleName().isEmpty()) {
      const QString labelled = QAccessibleWidget::text(kind);
      return labelled.isEmpty() ? Box()->currentText() : labelled;
    }
    return QAccessibleWidget::text(kind);
  }

  // childCount, child and indexOfChild must agree: index 0 is the view, and nothing else counts as
  // a child.
  int childCount() const override { return Box()->view() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index != 0 || Box()->view() == nullptr) return nullptr;
    // Qt caches this interface and owns it; the caller must not delete it.
    return QAccessible::queryAccessibleInterface(Box()->view());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == Box()->view() ? 0 : -1;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // The list is visible only while the popup is open, so expanded and collapsed are always
    // opposites.
    const bool open = Box()->view() != nullptr && Box()->view()->isVisible();
    state.expanded = open;
    state.collapsed = !open;
    state.editable = Box()->isEditable();
    return state;
  }

  QStringList actionNames() const override {
    return {showMenuAction(), pressAction(), setFocusAction()};
  }
  void doAction(const QString& action) override {
    // Either action closes an open popup and opens a closed one; setFocusAction goes on to the
    // base class.
    if (action == showMenuAction() || action == pressAction()) {
      if (Box()->view() != nullptr && Box()->view()->isVisible())
        Box()->hidePopup();
      else
        Box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// The class name is ignored and the object itself is tested, so subclasses of both widgets match
// too. These casts are what make the static_casts in Button() and Box() valid.
QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
  if (auto* button = qobject_cast<QRadioButton*>(object)) return new RadioButtonAccessible(button);
  if (auto* box = qobject_cast<QComboBox*>(object)) return new ComboBoxAccessible(box);
  return nullptr;
}

}  // namespace

// Qt keeps an interface it has already made for a widget, so this must run before the widgets are
// first queried.
void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(&MakeAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace platform
