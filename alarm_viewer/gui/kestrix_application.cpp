#include "alarm_viewer/gui/kestrix_application.h"

#include <QApplication>

int RunKestrix(QApplication& application) { return application.exec(); }
