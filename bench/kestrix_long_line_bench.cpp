// Kestrix on days that a crash or an attacker can leave: one line of 64 MiB, and 4 MiB of NUL
// bytes (one line without a line end), each beside a normal day of the same size in bytes from
// the sample generator. kestrix runs as a whole process against real ktnmd and ktpmd, in rounds
// that alternate the normal day and the hostile one, from its start until its first page is shown
// (kestrix-main.png written under KT_SCREENSHOT_DIR), then ends on wm_CloseNow.
//
// Goals, for each hostile day:
// - its first page at most 1.2 times the normal day's time, on the median of the rounds;
// - kestrix's peak memory at most 1.5 times the file plus the toolkit's floor (kestrix's own peak
//   with no file for the day), in every round;
// - a repaint of the whole window under 16 ms (kestrix_repaint_probe: the viewer's window built
//   in a process of its own over the day, repainted 25 times; the median, in every round).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

constexpr int kRounds = 7;
constexpr double kTimeGoal = 1.2;
constexpr double kMemoryGoal = 1.5;
constexpr double kRepaintGoalMilliseconds = 16;
constexpr const char* kExtensions[] = {".SUN", ".MON", ".TUE", ".WED", ".THU", ".FRI", ".SAT"};

// The installation; today's file is replaced by each day in turn.
class Installation : public bench::KestrixInstallation {
 public:
  bool SetUp(std::string& error) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &m_today);
    return KestrixInstallation::SetUp(error);
  }

  std::string DayPath() const {
    return InstallDirectory() + "kestrix/Kestrix" + kExtensions[m_today.tm_wday];
  }
  const std::tm& Today() const { return m_today; }

 private:
  std::tm m_today{};
};

// A normal day of about `bytes` bytes from the sample generator, cut after its last whole line.
bool WriteNormalDay(const Installation& installation, std::size_t bytes, std::string& error) {
  // Sample lines are longer than 40 bytes.
  const std::string path = bench::WriteSampleDay(installation.Work("sample/"), installation.Today(),
                                                 static_cast<std::int64_t>(bytes / 40), error);
  if (path.empty()) return false;
  std::string day = kt_testing::ReadTextFile(path);
  std::filesystem::remove(path);
  if (day.size() < bytes) {
    error = "the sample day is shorter than asked";
    return false;
  }
  day.resize(day.rfind('\n', bytes - 1) + 1);
  return kt_testing::WriteTextFile(installation.DayPath(), day);
}

struct KestrixRound {
  double seconds = -1;
  double peakBytes = -1;
};

KestrixRound TimeKestrix(const Installation& installation) {
  KestrixRound round;
  const std::string shot = installation.Work("shots/kestrix-main.png");
  std::filesystem::remove(shot);
  ChildProcess kestrix;
  const auto start = Clock::now();
  if (!kestrix.Start({KT_KESTRIX_PATH}, installation.ProgramEnvironment(),
                     installation.Work("kestrix.err")))
    return round;
  struct stat info {};
  while (::stat(shot.c_str(), &info) != 0 && SecondsSince(start) < 120)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (::stat(shot.c_str(), &info) == 0) {
    round.seconds = SecondsSince(start);
    round.peakBytes =
        static_cast<double>(bench_viewer::PeakKilobytes(std::to_string(kestrix.Pid()))) * 1024;
  }
  RunProgram({KT_KTCTL_PATH, "pm", "send-event", "26", "wm_CloseNow"},
             installation.ProgramEnvironment());
  if (kestrix.Wait(std::chrono::seconds(30)) != 0) {
    kestrix.Signal(SIGKILL);
    kestrix.Wait();
    round.seconds = -1;
  }
  return round;
}

// The median repaint of the whole window over the day, in milliseconds; -1 on failure.
double RepaintMilliseconds(const Installation& installation) {
  const auto result = RunProgram({KT_REPAINT_PROBE_PATH}, installation.ProgramEnvironment(),
                                 std::chrono::seconds(120));
  double read = 0, median = -1, slowest = 0;
  std::istringstream(result.out) >> read >> median >> slowest;
  return result.exitStatus == 0 ? median : -1;
}

struct HostileDay {
  const char* name;
  std::size_t bytes;
  std::string (*content)(std::size_t bytes);
};

std::string OneLongLine(std::size_t bytes) {
  std::string day = "12/30/26 10:00:00 NODE1   Port 1 inoperative ";
  day.append(bytes - day.size() - 2, 'x');
  return day + "\r\n";
}

std::string NulBytes(std::size_t bytes) {
  return std::string(bytes, '\0');
}

void BM_HostileDayGoals(benchmark::State& state) {
  static const HostileDay kDays[] = {{"a line of 64 MiB", std::size_t{64} << 20, OneLongLine},
                                     {"4 MiB of NUL bytes", std::size_t{4} << 20, NulBytes}};
  const HostileDay& hostile = kDays[state.range(0)];
  Installation installation;
  std::string error;
  if (!installation.SetUp(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::filesystem::remove(installation.DayPath());
  const std::string hostileContent = hostile.content(hostile.bytes);
  bench::GoalRatios time, memory, repaint;
  for (auto _ : state) {
    // The toolkit's floor: kestrix's peak with no file for the day.
    TimeKestrix(installation);
    const KestrixRound empty = TimeKestrix(installation);
    std::printf("\n%s: kestrix without a day %.0f ms, peak %.1f MB\n", hostile.name,
                empty.seconds * 1e3, empty.peakBytes / 1e6);
    for (int round = 0; round < kRounds; ++round) {
      KestrixRound normal, attacked;
      double repaintMilliseconds = -1;
      for (int turn = 0; turn < 2; ++turn) {
        if ((round + turn) % 2 == 0) {
          if (!WriteNormalDay(installation, hostile.bytes, error)) {
            state.SkipWithError(error.c_str());
            return;
          }
          TimeKestrix(installation);  // the day into the page cache
          normal = TimeKestrix(installation);
        } else {
          kt_testing::WriteTextFile(installation.DayPath(), hostileContent);
          TimeKestrix(installation);
          attacked = TimeKestrix(installation);
          repaintMilliseconds = RepaintMilliseconds(installation);
        }
      }
      if (normal.seconds < 0 || attacked.seconds < 0 || repaintMilliseconds < 0) {
        state.SkipWithError("a round failed (see kestrix.err in the work directory)");
        return;
      }
      time.Add(attacked.seconds / normal.seconds);
      memory.Add(attacked.peakBytes /
                 (kMemoryGoal * static_cast<double>(hostile.bytes) + empty.peakBytes));
      repaint.Add(repaintMilliseconds / kRepaintGoalMilliseconds);
      std::printf("  round %d: normal %.0f ms, %s %.0f ms (peak %.1f MB), repaint %.2f ms\n", round,
                  normal.seconds * 1e3, hostile.name, attacked.seconds * 1e3,
                  attacked.peakBytes / 1e6, repaintMilliseconds);
    }
  }
  const std::string what = std::string("kestrix on ") + hostile.name;
  bench::ReportGoal(what + ", first page over a normal day's of its size", time,
                    bench::GoalBound::AtMost, kTimeGoal, bench::GoalJudged::OnMedian);
  bench::ReportGoal(what + ", peak memory over 1.5x the file plus the toolkit's floor", memory,
                    bench::GoalBound::AtMost, 1.0, bench::GoalJudged::OnEveryRound);
  bench::ReportGoal(what + ", repaint over 16 ms", repaint, bench::GoalBound::AtMost, 1.0,
                    bench::GoalJudged::OnEveryRound);
}
BENCHMARK(BM_HostileDayGoals)
    ->Name("BM_Goals/HostileDay")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
