// Pellaro, the settings editor: the property sheet run modally, and the settings saved after it
// returned through OK when something changed. Its long words are answered before Qt starts (no
// display is opened for --help or --version). The Qt message facility is in place before the
// sheet's registrations make the runtime library's first use of it.

#include <QApplication>

#include "platform/argument_vector.h"
#include "platform/message_facility.h"
#include "platform/qt/application_identity.h"
#include "platform/qt/application_start.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_message_facility.h"
#include "settings_editor/core/editor_command_line.h"
#include "settings_editor/gui/c_customization.h"

int main(int argc, char** argv) {
  const platform::ProgramWords words =
      platform::TakeLongWords(platform::ArgumentsOf(argc, argv), kEditorLongWords);
  if (const auto status = platform::AnswerHelpOrVersion(words, kEditorProgramName, EditorUsage()))
    return *status;
  platform::ArgumentVector qtArguments(argv[0], words.rest);
  const auto application = platform::MakeApplicationOrExit(kEditorProgramName, qtArguments);
  platform::SetApplicationIdentity(QString::fromUtf8(kEditorProgramName));
  platform::InstallFacility(platform::MakeQtMessageFacility());
  platform::InstallQtMessageBoxPresenter();

  CCustomization sheet;
  if (sheet.exec() == QDialog::Accepted) sheet.SaveAfterOk();
  return 0;
}
