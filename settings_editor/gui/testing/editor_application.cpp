/*
 * Makes the test program's QApplication once and installs the message facility right after it.
 */
#include "settings_editor/gui/testing/editor_application.h"

#include <QApplication>

#include "platform/message_facility.h"
#include "platform/qt/qt_message_facility.h"

namespace editor_testing {

QApplication& EditorApplication() {
  // QApplication keeps referring to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "editor_test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    auto* made = new QApplication(argc, argv);
    platform::InstallFacility(platform::MakeQtMessageFacility());
    return made;
  }();
  return *application;
}

}  // namespace editor_testing
