/*
 * Names each control by its numeric id and places it in pixels converted from dialog units; id -1
 * becomes the name "65535".
 */
#include "alarm_viewer/gui/template_control.h"

#include <QWidget>

#include "platform/qt/dialog_units.h"

QString ControlName(int id) {
  return QString::number(static_cast<unsigned short>(id));
}

void PlaceWidget(QWidget* control, const platform::DialogBaseUnits& units, int id, int x, int y,
                 int width, int height) {
  control->setObjectName(ControlName(id));
  control->setGeometry(platform::DialogRectToPixels(units, x, y, width, height));
}
