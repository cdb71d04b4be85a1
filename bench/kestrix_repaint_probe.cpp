// kestrix's window over today's day, in this process so that its paints can be timed: the frame
// is made as the program makes it (against the daemons that TEMP names), shown, and the start-up
// read run; then the whole window is painted kRepaints times over (grabbed to a picture). Prints
//
//   <start-up read ms> <median repaint ms> <slowest repaint ms>
//
//   kestrix_repaint_probe

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "alarm_viewer/gui/c_main_frame.h"
#include "platform/message_facility.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_message_facility.h"

namespace {

constexpr int kRepaints = 25;

double Milliseconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::InstallQtMessageBoxPresenter();
  platform::InstallFacility(platform::MakeQtMessageFacility());
  CMainFrame frame;
  frame.show();
  QElapsedTimer waited;
  waited.start();
  while (frame.windowHandle() != nullptr && !frame.windowHandle()->isExposed() &&
         waited.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  QElapsedTimer read;
  read.start();
  frame.StartUp("", today);
  frame.repaint();
  const double readMilliseconds = Milliseconds(read);
  QApplication::processEvents();

  std::vector<double> repaints;
  for (int i = 0; i < kRepaints; ++i) {
    // A grab paints the window and every child into a picture whatever the window system keeps,
    // the work a repaint of the whole window does.
    QElapsedTimer paint;
    paint.start();
    const QPixmap picture = frame.grab();
    repaints.push_back(Milliseconds(paint));
  }
  std::sort(repaints.begin(), repaints.end());
  std::printf("%.3f %.3f %.3f\n", readMilliseconds, repaints[repaints.size() / 2], repaints.back());
  return 0;
}
