// Finding in a day already shown and following a day as it grows, with the viewer's real core,
// beside the tools an operator would use instead: ripgrep counting the same in the file (which
// lies in the page cache), and tail -F showing an appended line.
//
// The day: 4,000,000 lines from the viewer's sample generator (about 300 MB), read once with the
// viewer's ReadLogFile. BM_Goals prints, from alternating rounds:
// - counting the alarms that hold a word found in about 1 % of the lines, with the viewer's
//   default options (letter case ignored), at most 0.5 times `rg -c WORD FILE`, on the median;
// - counting those that match `Port [0-9]+ DLCI 50[0-9] inactive` at most 0.7 times `rg -c` with
//   the same pattern, on the median;
// - the next match from the first row at most 1 ms;
// - following: from an appended line's write returning to the alarm being in the store, median at
//   most 5 ms and worst at most 50 ms (inotify, no polling loop); one appended line costs the
//   follower at most 1 ms; tail -F's time for the same beside it;
// - memory for the search and the follow at most 5 % of the file's size.
// Without ripgrep on PATH the ratios to it are skipped, and the benchmark says so.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "alarm_viewer/core/alarm_log_follower.h"
#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_read_plan.h"
#include "alarm_viewer/core/alarm_search.h"
#include "bench/goal_check.h"
#include "bench/sample_day.h"
#include "bench/seconds_since.h"
#include "platform/file_change_watch.h"
#include "testing/temp_directory.h"
#include "testing/tied_child.h"
#include "tools/sample_logs/alarm_sample_logs.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMonday = 1;
constexpr std::int64_t kDayLines = 4'000'000;
// In about 1 % of the sample day's lines.
constexpr const char* kWord = "HQ.D504";
constexpr const char* kPattern = "Port [0-9]+ DLCI 50[0-9] inactive";
constexpr int kSearchRounds = 9;
constexpr int kFollowLines = 300;

// The sample day, made once per process in a directory of its own and read as the viewer reads.
class SampleDay {
 public:
  static SampleDay& Get() {
    static SampleDay day;
    return day;
  }
  const std::string& Path() const { return m_path; }
  std::uintmax_t Size() const { return std::filesystem::file_size(m_path); }
  ViewerState& State() { return m_state; }

 private:
  SampleDay() {
    const std::string install = m_directory.Path() + "/";
    std::string error;
    m_path = bench::WriteSampleDay(AlarmLogDirectory(install), bench::FixedSampleDate(), kDayLines,
                                   error);
    if (m_path.empty()) {
      std::fprintf(stderr, "sample day: %s\n", error.c_str());
      std::exit(1);
    }
    m_state.read.referenceYear = 2024;
    if (!ReadLogFile(m_state, m_path)) {
      std::fprintf(stderr, "cannot read %s\n", m_path.c_str());
      std::exit(1);
    }
  }

  kt_testing::TempDirectory m_directory;
  std::string m_path;
  ViewerState m_state;
};

std::size_t Threads(const ViewerState& state) {
  return SearchThreadCount(state.store.Count(AlarmCategory::All), UsableProcessors());
}

std::size_t ResidentKilobytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (file) {
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(file);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) /
         1024;
}

// Runs a program with its output read back; the seconds from start to end, and what it printed.
double TimeProgram(const std::vector<std::string>& words, std::string* output) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, got);
  ::close(pipeFds[0]);
  int status = 0;
  if (spawned == 0) ::waitpid(child, &status, 0);
  const double seconds = bench::SecondsSince(start);
  if (output) *output = text;
  return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_SearchWord(benchmark::State& state) {
  ViewerState& day = SampleDay::Get().State();
  const TextQuery query(kWord, {});
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchAlarms(day.store, AlarmCategory::All, query, Threads(day)));
  }
}
BENCHMARK(BM_SearchWord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchPattern(benchmark::State& state) {
  ViewerState& day = SampleDay::Get().State();
  const TextQuery query(kPattern, {false, true});
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchAlarms(day.store, AlarmCategory::All, query, Threads(day)));
  }
}
BENCHMARK(BM_SearchPattern)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer's count beside ripgrep's in alternating rounds; prints the goal's line.
bool CountGoal(const std::string& what, const TextQuery& query,
               const std::vector<std::string>& rgWords, double limit) {
  SampleDay& day = SampleDay::Get();
  bench::GoalRatios rounds;
  std::string counted;
  TimeProgram(rgWords, &counted);  // the file into the page cache, and ripgrep's own pages
  for (int round = 0; round < kSearchRounds; ++round) {
    const Clock::time_point start = Clock::now();
    const MatchSet matches =
        SearchAlarms(day.State().store, AlarmCategory::All, query, Threads(day.State()));
    const double viewer = bench::SecondsSince(start);
    const double rg = TimeProgram(rgWords, &counted);
    std::printf("  %s round %d: viewer %.1f ms (%zu alarms), rg %.1f ms (%s lines)\n", what.c_str(),
                round, viewer * 1e3, matches.Count(), rg * 1e3,
                counted.substr(0, counted.find('\n')).c_str());
    if (rg > 0) rounds.Add(viewer / rg);
  }
  return bench::ReportGoal(what, rounds, bench::GoalBound::AtMost, limit,
                           bench::GoalJudged::OnMedian);
}

bool NextMatchGoal() {
  ViewerState& day = SampleDay::Get().State();
  const TextQuery query(kWord, {});
  std::vector<double> times;
  std::size_t found = 0;
  for (int round = 0; round < 200; ++round) {
    const Clock::time_point start = Clock::now();
    const auto next =
        FindAlarmFrom(day.store, AlarmCategory::All, query, 0, SearchDirection::Forward);
    times.push_back(bench::SecondsSince(start));
    found = next.value_or(0);
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2], worst = times.back();
  const bool holds = worst <= 1e-3;
  std::printf(
      "GOAL next match from the first row (row %zu): median %.3f ms, worst %.3f ms over "
      "%zu rounds (limit: at most 1 ms in every round): %s\n",
      found, median * 1e3, worst * 1e3, times.size(), holds ? "holds" : "fails");
  return holds;
}

// An alarm line of the logger's layout, numbered.
std::string FollowedLine(int n) {
  char line[128];
  std::snprintf(line, sizeof line,
                "05/06/24 23:59:%02d NODE2   Port 7 DLCI 50%d inactive #%d\t"
                "NODE2.D50\r\n",
                n % 60, n % 10, n);
  return line;
}

// How long tail -F takes to show an appended line, on the median of kFollowLines lines.
double TailLatency(const std::string& path) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  const char* argv[] = {"tail", "-F", "-n", "0", path.c_str(), nullptr};
  pid_t child = -1;
  const int spawned =
      posix_spawnp(&child, "tail", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // tail's own start
  const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  std::vector<double> latencies;
  char buffer[4096];
  for (int n = 0; n < 50; ++n) {
    const std::string line = FollowedLine(n);
    if (::write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    const Clock::time_point written = Clock::now();
    pollfd ready{pipeFds[0], POLLIN, 0};
    if (::poll(&ready, 1, 2000) != 1) break;
    latencies.push_back(bench::SecondsSince(written));
    if (::read(pipeFds[0], buffer, sizeof buffer) <= 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::close(file);
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ::close(pipeFds[0]);
  if (latencies.empty()) return -1;
  std::sort(latencies.begin(), latencies.end());
  return latencies[latencies.size() / 2];
}

bool FollowGoals(std::size_t residentBefore) {
  SampleDay& day = SampleDay::Get();
  ViewerState& state = day.State();
  const std::filesystem::path path(day.Path());
  AlarmLogFollower follower(day.Path());
  follower.Restart(state);
  platform::FileChangeWatch watch(path.parent_path().string(), path.filename().string());

  std::vector<std::atomic<std::int64_t>> writtenAt(kFollowLines);
  const Clock::time_point origin = Clock::now();
  const auto sinceOrigin = [&] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin).count();
  };
  std::thread writer([&] {
    const int file = ::open(day.Path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    for (int n = 0; n < kFollowLines; ++n) {
      // A logger's pace, so that every line is a look of its own.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      const std::string line = FollowedLine(n);
      if (::write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
      writtenAt[n].store(sinceOrigin(), std::memory_order_release);
    }
    ::close(file);
  });
  const std::size_t base = state.store.Count(AlarmCategory::All);
  std::vector<double> latencies, costs;
  while (state.store.Count(AlarmCategory::All) < base + kFollowLines) {
    pollfd ready{watch.Descriptor(), POLLIN, 0};
    if (::poll(&ready, 1, 5000) != 1) break;
    if (!watch.TakeNews()) continue;
    const std::size_t before = state.store.Count(AlarmCategory::All);
    const Clock::time_point start = Clock::now();
    const FollowOutcome outcome = follower.Check(state);
    const double cost = bench::SecondsSince(start);
    const std::int64_t seen = sinceOrigin();
    if (outcome.change != FollowOutcome::Change::Appended) continue;
    if (outcome.alarmsAdded == 1) costs.push_back(cost);
    for (std::size_t n = before - base; n < before - base + outcome.alarmsAdded; ++n) {
      const std::int64_t written = writtenAt[n].load(std::memory_order_acquire);
      latencies.push_back(std::max<std::int64_t>(0, seen - written) / 1e9);
    }
  }
  writer.join();
  const std::size_t residentAfter = ResidentKilobytes();
  std::sort(latencies.begin(), latencies.end());
  std::sort(costs.begin(), costs.end());
  const bool followed = latencies.size() == static_cast<std::size_t>(kFollowLines);
  const double median = followed ? latencies[latencies.size() / 2] : 1;
  const double worst = followed ? latencies.back() : 1;
  const bool latencyHolds = followed && median <= 5e-3 && worst <= 50e-3;
  const double tail = TailLatency(day.Path());
  std::printf(
      "GOAL follow: an appended line in the store: median %.3f ms, worst %.3f ms over %zu "
      "lines (limit: median at most 5 ms, worst at most 50 ms): %s; tail -F: median "
      "%.3f ms\n",
      median * 1e3, worst * 1e3, latencies.size(), latencyHolds ? "holds" : "fails", tail * 1e3);
  const double costMedian = costs.empty() ? 1 : costs[costs.size() / 2];
  const double costWorst = costs.empty() ? 1 : costs.back();
  const bool costHolds = !costs.empty() && costWorst <= 1e-3;
  std::printf(
      "GOAL follow: one appended line on a %lld-line day: median %.3f ms, worst %.3f ms "
      "over %zu looks (limit: at most 1 ms in every look): %s\n",
      static_cast<long long>(kDayLines), costMedian * 1e3, costWorst * 1e3, costs.size(),
      costHolds ? "holds" : "fails");
  const double share = (static_cast<double>(residentAfter) - static_cast<double>(residentBefore)) *
                       1024 / static_cast<double>(day.Size());
  const bool memoryHolds = share <= 0.05;
  std::printf(
      "GOAL memory for search and follow: %.2f %% of the file's %.0f MB beyond the day's "
      "(limit: at most 5 %%): %s\n",
      share * 100, static_cast<double>(day.Size()) / 1e6, memoryHolds ? "holds" : "fails");
  return latencyHolds && costHolds && memoryHolds;
}

void BM_Goals(benchmark::State& state) {
  for (auto _ : state) {
    SampleDay& day = SampleDay::Get();
    const std::size_t residentBefore = ResidentKilobytes();
    bool holds = true;
    const std::string rg = kt_testing::FindOnPath("rg");
    if (rg.empty()) {
      std::printf(
          "ripgrep (rg) is not on PATH: the ratios to it are skipped "
          "(apt-get install ripgrep)\n");
    } else {
      holds &= CountGoal("count of a word in 1 % of lines / rg -c", TextQuery(kWord, {}),
                         {rg, "-c", kWord, day.Path()}, 0.5);
      holds &= CountGoal("count of a regular expression / rg -c",
                         TextQuery(kPattern, {false, true}), {rg, "-c", kPattern, day.Path()}, 0.7);
    }
    holds &= NextMatchGoal();
    holds &= FollowGoals(residentBefore);
    if (!holds) state.SkipWithError("a goal fails");
  }
}
BENCHMARK(BM_Goals)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
