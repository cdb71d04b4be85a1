// Kestrix's start with a large day, beside what it cannot avoid, and its paging.
//
// BM_StartGoals times three programs as whole processes, in rounds that take turns: a minimal Qt
// program showing a window of the viewer's size until its first paint is grabbed to a PNG (the
// toolkit's own start on this display), ReadLog alone over a 1,000,000-line day in a fresh
// process, and kestrix from its start until the first page of that day is shown (its
// kestrix-main.png written under KT_SCREENSHOT_DIR), against real ktnmd and ktpmd processes; then
// kestrix is closed with wm_CloseNow through ktpmd. Goals: kestrix's time over the sum of the other
// two at most 1.1 in the median of 9 rounds and 1.3 in the worst; kestrix's peak memory with the
// day open at most the file's size plus 60 MB.
//
// BM_PageDown: one Page Down through the core pager onto a display that copies its rows, at
// N = 1,000 to 1,000,000 records. Goal: under 1 ms at N = 1,000,000, independent of N.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_pager.h"
#include "bench/goal_check.h"
#include "bench/kestrix_installation.h"
#include "bench/quiet_viewer.h"
#include "bench/sample_day.h"
#include "bench/seconds_since.h"
#include "testing/child_process.h"
#include "testing/text_files.h"
#include "tools/sample_logs/alarm_sample_logs.h"

namespace {

using bench::SecondsSince;
using kt_testing::ChildProcess;
using kt_testing::RunProgram;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kDayLines = 1000000;
constexpr int kRounds = 9;
constexpr double kMedianGoal = 1.1;
constexpr double kWorstGoal = 1.3;
constexpr double kMemoryAllowanceBytes = 60e6;
constexpr double kPageDownGoalSeconds = 1e-3;
constexpr int kViewerProgramNumber = 26;

// Waits until `name` is written and closed in `directory` (watched before the writer starts).
class FileWatch {
 public:
  explicit FileWatch(const std::string& directory)
      : m_fd(inotify_init1(IN_CLOEXEC)),
        m_watch(inotify_add_watch(m_fd, directory.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO)) {}
  ~FileWatch() { close(m_fd); }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  bool WaitFor(const std::string& name, std::chrono::seconds bound) {
    const auto deadline = Clock::now() + bound;
    alignas(inotify_event) char buffer[4096];
    while (m_watch >= 0 && Clock::now() < deadline) {
      timeval timeout{1, 0};
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(m_fd, &readable);
      if (select(m_fd + 1, &readable, nullptr, nullptr, &timeout) <= 0) continue;
      const ssize_t got = read(m_fd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name == event->name) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }

 private:
  int m_fd;
  int m_watch;
};

// The installation with the day's file for today's weekday (the one kestrix opens at start) and
// a profile that names the install directory.
class Installation : public bench::KestrixInstallation {
 public:
  bool SetUp(std::string& error) {
    if (!KestrixInstallation::SetUp(error)) return false;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    m_weekday = today.tm_wday;
    m_dayPath = bench::WriteSampleDay(InstallDirectory() + "kestrix/", today, kDayLines, error);
    if (m_dayPath.empty()) return false;
    kt_testing::WriteTextFile(Work("profile/drelman.ini"),
                              "[KTUtilL]\r\nTavrinDir=" + InstallDirectory() + "\r\n");
    return true;
  }

  int Weekday() const { return m_weekday; }
  std::uintmax_t DayBytes() const { return std::filesystem::file_size(m_dayPath); }

 private:
  int m_weekday = 0;
  std::string m_dayPath;
};

double TimeWindowProbe(const Installation& installation) {
  const auto start = Clock::now();
  const auto result = RunProgram({KT_WINDOW_PROBE_PATH, installation.Work("probe.png")}, {});
  const double seconds = SecondsSince(start);
  return result.exitStatus == 0 ? seconds : -1;
}

double TimeReadLog(const Installation& installation) {
  const auto start = Clock::now();
  const auto result = RunProgram({KT_READ_LOG_PROBE_PATH, installation.InstallDirectory(),
                                  std::to_string(installation.Weekday())},
                                 {});
  const double seconds = SecondsSince(start);
  return result.exitStatus == 0 ? seconds : -1;
}

// Kestrix until its first page is shown; its peak memory then; closed through ktpmd afterwards.
struct KestrixRound {
  double seconds = -1;
  long long peakKilobytes = -1;
  bool closedByEvent = false;
};

KestrixRound TimeKestrix(const Installation& installation) {
  KestrixRound round;
  const std::string shot = "kestrix-main.png";
  std::filesystem::remove(installation.ShotDirectory() + "/" + shot);
  FileWatch watch(installation.ShotDirectory());
  ChildProcess kestrix;
  const auto start = Clock::now();
  if (!kestrix.Start({KT_KESTRIX_PATH}, installation.ProgramEnvironment(),
                     installation.Work("kestrix.err"))) {
    return round;
  }
  if (watch.WaitFor(shot, std::chrono::seconds(60))) {
    round.seconds = SecondsSince(start);
    round.peakKilobytes = bench_viewer::PeakKilobytes(std::to_string(kestrix.Pid()));
  }
  RunProgram(
      {KT_KTCTL_PATH, "pm", "send-event", std::to_string(kViewerProgramNumber), "wm_CloseNow"},
      installation.ProgramEnvironment());
  round.closedByEvent = kestrix.Wait(std::chrono::seconds(10)) == 0;
  if (!round.closedByEvent) {
    kestrix.Signal(SIGKILL);
    kestrix.Wait();
  }
  return round;
}

void BM_StartGoals(benchmark::State& state) {
  Installation installation;
  std::string error;
  if (!installation.SetUp(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::GoalRatios toolkit, read, kestrix, ratio;
  long long peakKilobytes = 0;
  bool allClosedByEvent = true;
  for (auto _ : state) {
    // One round of each first, unmeasured, so that every program finds the day in the page cache.
    TimeWindowProbe(installation);
    TimeReadLog(installation);
    TimeKestrix(installation);
    for (int round = 0; round < kRounds; ++round) {
      // The three take turns in a rotating order, so that none always runs first.
      double toolkitSeconds = 0, readSeconds = 0;
      KestrixRound kestrixRound;
      for (int turn = 0; turn < 3; ++turn) {
        switch ((round + turn) % 3) {
          case 0:
            toolkitSeconds = TimeWindowProbe(installation);
            break;
          case 1:
            readSeconds = TimeReadLog(installation);
            break;
          case 2:
            kestrixRound = TimeKestrix(installation);
            break;
        }
      }
      if (toolkitSeconds < 0 || readSeconds < 0 || kestrixRound.seconds < 0) {
        state.SkipWithError("a program of the round failed (see kestrix.err in the work dir)");
        return;
      }
      toolkit.Add(toolkitSeconds);
      read.Add(readSeconds);
      kestrix.Add(kestrixRound.seconds);
      ratio.Add(kestrixRound.seconds / (toolkitSeconds + readSeconds));
      peakKilobytes = std::max(peakKilobytes, kestrixRound.peakKilobytes);
      allClosedByEvent = allClosedByEvent && kestrixRound.closedByEvent;
    }
  }
  const double fileBytes = static_cast<double>(installation.DayBytes());
  const double peakBytes = static_cast<double>(peakKilobytes) * 1024;
  const double memoryRatio = peakBytes / (fileBytes + kMemoryAllowanceBytes);
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["toolkit_ms"] = toolkit.Median() * 1e3;
  state.counters["read_ms"] = read.Median() * 1e3;
  state.counters["kestrix_ms"] = kestrix.Median() * 1e3;
  state.counters["ratio_median"] = ratio.Median();
  state.counters["ratio_worst"] = ratio.Highest();
  state.counters["kestrix_peak_MB"] = peakBytes / 1e6;
  state.counters["memory_ratio"] = memoryRatio;
  std::printf("\nkestrix start, %d rounds, day of %lld lines (%.1f MB):\n", kRounds,
              static_cast<long long>(kDayLines), fileBytes / 1e6);
  std::printf("  rounds (toolkit + ReadLog -> kestrix, ms):");
  for (std::size_t i = 0; i < ratio.ratios.size(); ++i) {
    std::printf(" %.0f+%.0f->%.0f", toolkit.ratios[i] * 1e3, read.ratios[i] * 1e3,
                kestrix.ratios[i] * 1e3);
  }
  std::printf("\n  medians: toolkit %.1f ms, ReadLog %.1f ms, kestrix %.1f ms\n",
              toolkit.Median() * 1e3, read.Median() * 1e3, kestrix.Median() * 1e3);
  std::printf("  kestrix / (toolkit + ReadLog), median: %.3f (goal <= %.1f: %s)\n", ratio.Median(),
              kMedianGoal, ratio.Median() <= kMedianGoal ? "holds" : "MISSED");
  std::printf("  kestrix / (toolkit + ReadLog), worst:  %.3f (goal <= %.1f: %s)\n", ratio.Highest(),
              kWorstGoal, ratio.Highest() <= kWorstGoal ? "holds" : "MISSED");
  std::printf("  kestrix peak %.1f MB / (file + 60 MB) = %.3f (goal <= 1: %s)\n", peakBytes / 1e6,
              memoryRatio, memoryRatio <= 1.0 ? "holds" : "MISSED");
  if (!allClosedByEvent) std::printf("  kestrix did not end on wm_CloseNow; it was killed\n");
}
BENCHMARK(BM_StartGoals)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A display as the view is one: every row's four fields are copied into the list.
class CopyingDisplay : public bench_viewer::NoDisplay {
 public:
  CopyingDisplay() : NoDisplay(24) {}
  void ClearList() override { m_rows.clear(); }
  void AddRow(std::int64_t, const AlarmRecord& record) override {
    m_rows.push_back({std::string(record.time), std::string(record.unit), std::string(record.text),
                      std::string(record.element)});
  }
  void SetScrollThumb(std::int64_t position) override { benchmark::DoNotOptimize(position); }

 private:
  struct Row {
    std::string time, unit, text, element;
  };
  std::vector<Row> m_rows;
};

// A store of n records of the sample layout, made once per size.
ViewerState& StateOf(std::int64_t records) {
  static std::map<std::int64_t, std::unique_ptr<ViewerState>> states;
  std::unique_ptr<ViewerState>& state = states[records];
  if (!state) {
    state = std::make_unique<ViewerState>();
    char line[128];
    for (std::int64_t i = 0; i < records; ++i) {
      std::snprintf(line, sizeof line, "12/18/26 %02d:%02d:%02d %-8sPort %d inoperative\tNODE1.P%d",
                    static_cast<int>(i / 3600 % 24), static_cast<int>(i / 60 % 60),
                    static_cast<int>(i % 60), i % 2 ? "NODE1" : "HQ", static_cast<int>(i % 16),
                    static_cast<int>(i % 16));
      state->store.Add(line, "");
    }
  }
  return *state;
}

void BM_PageDown(benchmark::State& benchmarkState) {
  ViewerState& state = StateOf(benchmarkState.range(0));
  CopyingDisplay display;
  SetUpFirstPage(state, display);
  const std::int64_t n = state.page.n;
  state.page.t = 0;
  for (auto _ : benchmarkState) {
    // Back to the top once the last page is reached, so that every step moves a whole page.
    if (state.page.t + 2 * state.page.p > n) state.page.t = 0;
    ScrollListPage(state, display, kScrollPageDown, 0);
  }
}
BENCHMARK(BM_PageDown)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The Page Down goal needs the times of two sizes, so it is judged from the reports.
class PageDownGoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.benchmark_name().rfind("BM_PageDown/", 0) != 0 || run.iterations == 0) continue;
      const double seconds = run.GetAdjustedRealTime() / 1e6;  // the unit is microseconds
      m_seconds[std::stoll(run.benchmark_name().substr(12))] = seconds;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (m_seconds.count(1000) == 0 || m_seconds.count(1000000) == 0) return;
    const double large = m_seconds[1000000];
    const double ratio = large / kPageDownGoalSeconds;
    std::printf(
        "\nPage Down at N = 1,000,000: %.2f us, %.4f of 1 ms (goal < 1: %s); "
        "over N = 1,000: %.2f\n",
        large * 1e6, ratio, ratio < 1 ? "holds" : "MISSED", large / m_seconds[1000]);
  }

 private:
  std::map<long long, double> m_seconds;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PageDownGoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
