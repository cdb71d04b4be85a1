/*
 * Turns a page's control table into child widgets. The table is walked once, in order:
 * CreateControl picks the widget for a kind, and the caller then names it and places it. The walk
 * remembers the latest edit field, because a spin has no position of its own and attaches to that
 * field. Frames are collected on the way and pushed behind the other controls at the end.
 */
#include "settings_editor/gui/control_template.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QWidget>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "platform/qt/template_control.h"
#include "settings_editor/core/template_text.h"
#include "settings_editor/gui/field_edit.h"
#include "settings_editor/gui/plain_radio_button.h"
#include "settings_editor/gui/up_down_control.h"

namespace {

// The width of a spin control at its field's right edge.
constexpr int kSpinWidthDialogUnits = 10;

// Returns a widget owned by the page, or null when the entry yields none, which the caller skips.
// Only captions and group boxes use the text.
QWidget* CreateControl(const ControlTemplate& control, QWidget* page, QLineEdit* lastField) {
  const QString text = QString::fromUtf8(control.text != nullptr ? control.text : "");
  switch (control.kind) {
    case ControlKind::StaticText:
    case ControlKind::CentredText: {
      // A QLabel without a buddy shows ampersands literally, so they are resolved first; QGroupBox
      // interprets them itself and gets the raw text.
      auto* label = new QLabel(QString::fromStdString(ShownText(text.toStdString())), page);
      label->setWordWrap(true);
      label->setAlignment(
          Qt::AlignTop |
          (control.kind == ControlKind::CentredText ? Qt::AlignHCenter : Qt::AlignLeft));
      return label;
    }
    case ControlKind::GroupBox: {
      auto* group = new QGroupBox(text, page);
      // A frame behind the controls it surrounds: clicks go through it.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      // Without a focus policy the frame is passed over when the sheet looks for the first control
      // to focus.
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    case ControlKind::Edit:
    case ControlKind::DigitsEdit:
    case ControlKind::HiddenEdit: {
      auto* field = new FieldEdit(page);
      if (control.kind == ControlKind::DigitsEdit) {
        // The pattern also matches an empty field, so its content can be deleted. The validator
        // limits typing, not text set by program, and is deleted with its field.
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
      }
      if (control.kind == ControlKind::HiddenEdit) field->setEchoMode(QLineEdit::Password);
      return field;
    }
    case ControlKind::Spin:
    case ControlKind::SpinWithoutArrowKeys:
      // A spin listed before any edit field has nothing to attach to and is left out.
      if (lastField == nullptr) return nullptr;
      return new UpDownControl(lastField, control.kind == ControlKind::Spin, page);
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(page);
      // Set explicitly because Qt's default focus policy for buttons depends on the platform's
      // style.
      box->setFocusPolicy(Qt::StrongFocus);
      return box;
    }
    case ControlKind::RadioButton:
      return new PlainRadioButton(page);
  }
  return nullptr;
}

}  // namespace

void CreateTemplateControls(QWidget* page, std::span<const ControlTemplate> controls,
                            const platform::DialogBaseUnits& units) {
  // Holds the nearest edit field above the current entry. In the LLC2 table this pairs 1035 with
  // 1034, then 1041 with 1040.
  QLineEdit* lastField = nullptr;
  std::vector<QWidget*> groups;
  for (const ControlTemplate& control : controls) {
    QWidget* widget = CreateControl(control, page, lastField);
    if (widget == nullptr) continue;
    // Id 0 marks a control that nothing looks up by name.
    if (control.id != 0) widget->setObjectName(platform::ControlName(control.id));
    // Spins leave the loop body here, so their zero rectangles never reach setGeometry. Their
    // field was placed in an earlier pass, before its edge is needed.
    if (auto* upDown = qobject_cast<UpDownControl*>(widget)) {
      upDown->AttachToBuddy(platform::DialogXToPixels(units, kSpinWidthDialogUnits));
      continue;
    }
    widget->setGeometry(
        platform::DialogRectToPixels(units, control.x, control.y, control.width, control.height));
    if (auto* field = qobject_cast<QLineEdit*>(widget)) lastField = field;
    // Lowering these one by one leaves the last frame of the table at the very bottom, so an
    // enclosing frame must be listed after the frames inside it.
    if (control.kind == ControlKind::GroupBox) groups.push_back(widget);
  }
  // Group boxes come after some of their controls in the template; they are drawn beneath all.
  for (QWidget* group : groups) group->lower();
}
