#include "alarm_viewer/gui/kestrix_application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <string>
#include <vector>

#include "alarm_viewer/core/unit_parameter.h"
#include "alarm_viewer/core/viewer_command_line.h"
#include "alarm_viewer/gui/c_main_frame.h"
#include "platform/message_facility.h"
#include "platform/qt/application_identity.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_message_facility.h"
#include "platform/qt/screenshot.h"

namespace {

// How long the start waits for the window system to put the window on the screen.
constexpr int kExposeWaitMilliseconds = 2000;

// The arguments after the program's path, as they are once Qt has taken its own options.
std::vector<std::string> ProgramArguments(const QApplication& application) {
  std::vector<std::string> arguments;
  const QStringList all = application.arguments();
  // Starts at 1 because entry 0 is the program's path.
  for (qsizetype i = 1; i < all.size(); ++i)
    arguments.push_back(all[i].toLocal8Bit().toStdString());
  return arguments;
}

void ShowAndPaint(QWidget& window) {
  window.show();
  QElapsedTimer waited;
  waited.start();
  // Handles events until the window is exposed or 2000 ms have passed, so a window system that
  // never exposes it cannot hold up the start. The repaint then draws at once instead of waiting
  // for a later paint event.
  while (window.windowHandle() != nullptr && !window.windowHandle()->isExposed() &&
         waited.elapsed() < kExposeWaitMilliseconds)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  window.repaint();
}

}  // namespace

int RunKestrix(QApplication& application, const platform::LocalClock& clock, bool follow) {
  platform::InstallQtMessageBoxPresenter();
  platform::InstallFacility(platform::MakeQtMessageFacility());
  const std::string unitParameter = UnitParameter(ProgramArguments(application));

  CMainFrame frame;
  QObject::connect(&frame, &CMainFrame::Closed, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  frame.Session().SetToday([&clock] { return clock.Now(); });
  if (follow) frame.SetFollow(true);
  ShowAndPaint(frame);

  frame.StartUp(unitParameter, clock.Now());
  platform::WriteScreenshotIfAsked(&frame, "kestrix", "main");
  // After the first page, which need not wait for it.
  platform::SetApplicationIcon(QString::fromUtf8(kViewerProgramName));
  return application.exec();
}
