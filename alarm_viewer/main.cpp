// kestrix: the alarm log viewer of the operator toolset. Its long words are answered before Qt
// starts (no display is opened for --help or --version); Qt then takes its own options, and the
// unit rule reads what is left.

#include <QApplication>

#include "alarm_viewer/core/viewer_command_line.h"
#include "alarm_viewer/gui/kestrix_application.h"
#include "platform/argument_vector.h"
#include "platform/qt/application_start.h"

int main(int argc, char** argv) {
  const platform::ProgramWords words = TakeViewerWords(platform::ArgumentsOf(argc, argv));
  if (const auto status = platform::AnswerHelpOrVersion(words, kViewerProgramName, ViewerUsage()))
    return *status;
  platform::ArgumentVector qtArguments(argv[0], words.rest);
  const auto application = platform::MakeApplicationOrExit(kViewerProgramName, qtArguments);
  // The icon follows the first page (RunKestrix).
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kViewerProgramName));
  return RunKestrix(*application, platform::SystemLocalClock(), words.Has("--follow"));
}
