// kestrix: the alarm log viewer of the operator toolset.

#include <QApplication>

#include "alarm_viewer/gui/kestrix_application.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return RunKestrix(application);
}
