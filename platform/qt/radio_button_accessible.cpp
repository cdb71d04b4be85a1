#include "platform/qt/radio_button_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

namespace platform {
namespace {

QString WithoutMnemonic(QString text) {
  for (qsizetype at = text.indexOf(u'&'); at >= 0 && at < text.size(); at = text.indexOf(u'&', at))
    text.remove(at++, 1);
  return text;
}

class RadioButtonAccessible : public QAccessibleWidget {
 public:
  explicit RadioButtonAccessible(QRadioButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {
    addControllingSignal(QStringLiteral("toggled(bool)"));
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) {
      const QString own = WithoutMnemonic(Button()->text());
      if (!own.isEmpty()) return own;
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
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
    if (action == pressAction() || action == toggleAction()) Button()->click();
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* MakeRadioButtonAccessible(const QString&, QObject* object) {
  auto* button = qobject_cast<QRadioButton*>(object);
  return button != nullptr ? new RadioButtonAccessible(button) : nullptr;
}

}  // namespace

void InstallRadioButtonAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(&MakeRadioButtonAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace platform
