// Pellaro, the settings editor: the property sheet run modally, and the settings saved after it
// returned through OK when something changed. The Qt message facility is in place before the
// sheet's registrations make the runtime library's first use of it.

#include <QApplication>

#include "platform/message_facility.h"
#include "platform/qt/application_identity.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_message_facility.h"
#include "settings_editor/gui/c_customization.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::SetApplicationIdentity(QStringLiteral("pellaro"));
  platform::InstallFacility(platform::MakeQtMessageFacility());
  platform::InstallQtMessageBoxPresenter();

  CCustomization sheet;
  if (sheet.exec() == QDialog::Accepted) sheet.SaveAfterOk();
  return 0;
}
