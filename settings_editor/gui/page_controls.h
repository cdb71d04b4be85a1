#pragma once
// The settings pages' own controls for the template builder: edit fields that tell when they lose
// the focus, up-down controls attached to the field before them, and radio buttons that the page
// checks. The other kinds are the builder's standard widgets.

#include "platform/qt/template_control.h"

QWidget* MakePageControl(const platform::DialogControl& control,
                         const platform::ControlContext& context);
