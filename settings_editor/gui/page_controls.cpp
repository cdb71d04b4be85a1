/*
 * Supplies the widgets for the template kinds that need the pages' own behaviour and answers null
 * for a row that the builder should make itself.
 */
#include "settings_editor/gui/page_controls.h"

#include <QLineEdit>

#include "platform/dialog_base_units.h"
#include "settings_editor/gui/field_edit.h"
#include "settings_editor/gui/plain_radio_button.h"
#include "settings_editor/gui/up_down_control.h"

namespace {

// The width of a spin control at its field's right edge.
constexpr int kSpinWidthDialogUnits = 10;

}  // namespace

QWidget* MakePageControl(const platform::DialogControl& control,
                         const platform::ControlContext& context) {
  namespace style = platform::style;
  switch (control.kind) {
    case platform::ControlKind::Edit:
      // The builder gives it the row's style.
      return new FieldEdit(context.parent);
    case platform::ControlKind::Spin: {
      // lastField is the buddy, so a spin row must follow its edit row in the template; without a
      // line edit there no up-down control is made.
      auto* field = qobject_cast<QLineEdit*>(context.lastField);
      if (field == nullptr) return nullptr;
      auto* upDown = new UpDownControl(field, control.Has(style::kArrowKeys), context.parent);
      upDown->AttachToBuddy(platform::DialogXToPixels(context.units, kSpinWidthDialogUnits));
      return upDown;
    }
    case platform::ControlKind::RadioButton:
      // An automatic button checks itself, which the builder's standard one does.
      if (control.Has(style::kAuto)) return nullptr;
      return new PlainRadioButton(context.parent);
    default:
      return nullptr;
  }
}
