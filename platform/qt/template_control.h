#pragma once
// Controls of a dialog template: each is placed at its template rectangle (dialog units, converted
// with the dialog font's base units) and named after its identifier in decimal, so that tests and
// scripts find a control by the number the template gives it ("1000"; -1 is "65535", as the
// original platform stores it in 16 bits).

#include <QString>

#include "platform/dialog_base_units.h"

class QWidget;

namespace platform {

QString ControlName(int id);

// Makes `form` the template's own window: named after `id`, in the dialog font and fixed at the
// template's size. Hands back the base units that the template's controls are placed with.
DialogBaseUnits SetUpTemplateForm(QWidget* form, int id, int width, int height);

void PlaceWidget(QWidget* control, const DialogBaseUnits& units, int id, int x, int y, int width,
                 int height);

// PlaceWidget that hands the control back, so that a template's table reads as one call per row.
template <typename Control>
Control* PlaceControl(Control* control, const DialogBaseUnits& units, int id, int x, int y,
                      int width, int height) {
  PlaceWidget(control, units, id, x, y, width, height);
  return control;
}

}  // namespace platform
