// The viewer's window resized with a 1,000,000-line day open: each round makes the form view 1.5
// times wider and taller than at the frame's first size, or gives it its first size again, and
// times the resize until the window has painted all of it (the session's new page, the wider
// Alarm column, the controls moved). Goal: a redraw within 16 ms (a frame at 60 Hz), judged on the
// median of 41 rounds and on every round (other load on the machine moves single rounds a lot).
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTableWidget>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "alarm_viewer/core/viewer_session.h"
#include "alarm_viewer/gui/c_kestrix_viwer.h"
#include "bench/goal_check.h"
#include "bench/quiet_viewer.h"
#include "bench/sample_day.h"
#include "testing/temp_directory.h"
#include "tools/sample_logs/alarm_sample_logs.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kDayLines = 1000000;
constexpr int kRounds = 41;
constexpr double kRedrawGoalSeconds = 0.016;
// The room the frame gives its view at its first size (630 by 500, less the status line).
constexpr int kFirstWidth = 630;
constexpr int kFirstHeight = 476;

void BM_ResizeGoals(benchmark::State& state) {
  QApplication& application = *qApp;
  kt_testing::TempDirectory work;
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  std::string error;
  if (bench::WriteSampleDay(work.Path() + "/kestrix/", today, kDayLines, error).empty()) {
    state.SkipWithError(error.c_str());
    return;
  }

  bench_viewer::GivenDirectory settings(work.Path() + "/");
  ViewerSession session(settings);
  CKestrixViwer view(nullptr, session);
  session.SetDisplay(view);
  view.resize(kFirstWidth, kFirstHeight);
  view.SetStretchOrigin(view.size());
  view.show();
  application.processEvents();
  session.StartUp("", today);
  application.processEvents();

  bench::GoalRatios rounds;
  double slowest = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const bool larger = round % 2 == 0;
      const Clock::time_point start = Clock::now();
      view.resize(larger ? kFirstWidth * 3 / 2 : kFirstWidth,
                  larger ? kFirstHeight * 3 / 2 : kFirstHeight);
      // The resize, the new page and the window's paint all run from the window system's events;
      // a repaint afterwards makes sure nothing is left to paint.
      application.processEvents();
      view.repaint();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      rounds.Add(seconds / kRedrawGoalSeconds);
      slowest = std::max(slowest, seconds);
      std::printf("round %2d: %s, %d rows shown, redrawn in %.2f ms\n", round,
                  larger ? "1.5 times larger" : "first size   ", view.List()->rowCount(),
                  seconds * 1e3);
    }
  }
  std::printf("day: %lld alarms read\n", static_cast<long long>(session.LastRead().read));
  state.counters["slowest_ms"] = slowest * 1e3;
  bench::ReportGoal("resize redraw at 1,000,000 lines against 16 ms, median", rounds,
                    bench::GoalBound::AtMost, 1.0, bench::GoalJudged::OnMedian);
  bench::ReportGoal("resize redraw at 1,000,000 lines against 16 ms, every round", rounds,
                    bench::GoalBound::AtMost, 1.0, bench::GoalJudged::OnEveryRound);
}
BENCHMARK(BM_ResizeGoals)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The application outlives the benchmarks and goes before Qt's own globals.
int main(int argc, char** argv) {
  if (getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
