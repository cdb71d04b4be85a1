#pragma once
// The font of the view's three labels: a fixed-pitch face of the system's choosing with a cell
// height of 16 pixels, characters 8 pixels wide and weight 500.

#include <QFont>

QFont MakeLabelFont();
