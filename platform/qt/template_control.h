#pragma once
// The widgets of a dialog template (platform/dialog_template.h): each row becomes a control, placed
// at its rectangle (dialog units, converted with the dialog font's base units) and named after its
// identifier in decimal, so that tests and scripts find a control by the number the template gives
// it ("1000"; -1 is "65535", as the original platform stores it in 16 bits). Group boxes are drawn
// beneath the controls they surround and let their clicks through.
//
// The static text that captions a control (platform/template_captions.h) becomes its buddy, and
// every operable control gets the accessible name and description that the captions give it, so
// that a screen reader names each control as the screen shows it. A radio button reports the
// radio-button role whether or not a click checks it.
//
// A program makes the controls of its own classes through a ControlMaker; the kinds it leaves
// (by returning null) are made as Qt's standard widgets: QLabel, QGroupBox, QLineEdit, QCheckBox,
// QRadioButton, QPushButton, QComboBox, QTableWidget and QScrollBar. A spin row and a simple combo
// box need a maker.

#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "platform/dialog_base_units.h"
#include "platform/dialog_template.h"

class QWidget;

namespace platform {

QString ControlName(int id);

// Makes `form` the template's own window: named after the template's identifier, in the dialog
// font and fixed at the template's size. Hands back the base units its controls are placed with.
DialogBaseUnits SetUpTemplateForm(QWidget* form, const DialogTemplate& dialog);

// The template's size in pixels for these base units.
QSize TemplatePixelSize(const DialogBaseUnits& units, const DialogTemplate& dialog);

// What a maker is given for one row: the control before it that it may attach to (the last edit
// field made) and the base units.
struct ControlContext {
  QWidget* parent;
  const DialogBaseUnits& units;
  QWidget* lastField;
};
using ControlMaker = std::function<QWidget*(const DialogControl&, const ControlContext&)>;

// Builds the template's controls as children of `parent`, in template order; returns them, one
// per row (a row that made nothing holds null).
std::vector<QWidget*> CreateTemplateControls(QWidget* parent, const DialogTemplate& dialog,
                                             const DialogBaseUnits& units,
                                             const ControlMaker& maker = {});

// The direct child of `parent` with this identifier, or null.
QWidget* FindControl(const QWidget* parent, int id);

template <typename Control>
Control* FindControlAs(const QWidget* parent, int id) {
  return qobject_cast<Control*>(FindControl(parent, id));
}

// A name for a control that the screen shows no caption for: a screen reader says it.
void SetSpokenName(QWidget* control, const QString& name);

}  // namespace platform
