// kestrix: the alarm log viewer of the operator toolset.

#include <QApplication>

#include "alarm_viewer/gui/kestrix_application.h"
#include "platform/qt/application_identity.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::SetApplicationIdentity(QStringLiteral("kestrix"));
  return RunKestrix(application);
}
