#include "platform/qt/template_control.h"

#include <QWidget>

#include "platform/qt/dialog_units.h"

namespace platform {

QString ControlName(int id) {
  return QString::number(static_cast<unsigned short>(id));
}

void PlaceWidget(QWidget* control, const DialogBaseUnits& units, int id, int x, int y, int width,
                 int height) {
  control->setObjectName(ControlName(id));
  control->setGeometry(DialogRectToPixels(units, x, y, width, height));
}

}  // namespace platform
