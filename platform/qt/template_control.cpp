/*
 * Names and sizes the widgets of a dialog template, measuring the dialog font once per form so
 * that its controls share the same base units.
 */
#include "platform/qt/template_control.h"

#include <QWidget>

#include "platform/qt/dialog_units.h"

namespace platform {

QString ControlName(int id) {
  // Only the low 16 bits count, so identifiers 65536 apart get the same name.
  return QString::number(static_cast<unsigned short>(id));
}

DialogBaseUnits SetUpTemplateForm(QWidget* form, int id, int width, int height) {
  const QFont font = DialogFont();
  form->setObjectName(ControlName(id));
  form->setFont(font);
  const DialogBaseUnits units = MeasureDialogBaseUnits(font);
  form->setFixedSize(DialogRectToPixels(units, 0, 0, width, height).size());
  return units;
}

void PlaceWidget(QWidget* control, const DialogBaseUnits& units, int id, int x, int y, int width,
                 int height) {
  control->setObjectName(ControlName(id));
  control->setGeometry(DialogRectToPixels(units, x, y, width, height));
}

}  // namespace platform
