#pragma once
// A page's dialog template as a table: one row per control in template order, which is also the
// tab order, with its id, kind, text and rectangle in dialog units. CreateTemplateControls builds
// the widgets of such a table as children of the page, each named by its id in decimal.
//
// A spin row has no rectangle of its own: its up-down control attaches to the edit field of the
// row before it and sits at that field's right edge. A static text's text is written as the
// template writes it ("&&" for one shown ampersand); a group box keeps that form, since Qt reads
// it the same way.

#include <span>

#include "platform/dialog_base_units.h"

class QWidget;

enum class ControlKind {
  StaticText,
  CentredText,
  GroupBox,
  Edit,
  DigitsEdit,
  // Each typed character shows as a placeholder.
  HiddenEdit,
  Spin,
  // A spin control that leaves the arrow keys to its field.
  SpinWithoutArrowKeys,
  CheckBox,
  // Not automatic: a click leaves the state to the page.
  RadioButton,
};

struct ControlTemplate {
  // 0 for a control without an id.
  int id;
  ControlKind kind;
  const char* text;
  int x;
  int y;
  int width;
  int height;
};

void CreateTemplateControls(QWidget* page, std::span<const ControlTemplate> controls,
                            const platform::DialogBaseUnits& units);
