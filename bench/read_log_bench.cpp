// Reading and classifying a large alarm log with the viewer's real ReadLog, beside grep counting
// the same keywords in the same file, and the peak memory of a process that does only the read.
//
// The log: 1,000,000 alarm lines in the logger's column layout (about 90 MB), texts with "Port",
// "PU", "DLCI", "CPU", keywords together and none. Goals: ReadLog at most 1.5 times grep's time;
// peak resident memory at most 1.5 times the file's size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "platform/testing/temp_directory.h"

extern char** environ;

namespace {

constexpr int kLineCount = 1000000;
constexpr int kMonday = 1;
constexpr const char* kReadChildOption = "--read-log-child";
constexpr const char* kIdleChildOption = "--idle-child";

// The display of a viewer without a window: it only answers the page size.
class NoDisplay : public AlarmDisplay {
 public:
  void SelectDayEntry(int) override {}
  void ClearList() override {}
  void AddRow(std::int64_t, const AlarmRecord& record) override {
    benchmark::DoNotOptimize(record.text.data());
  }
  std::int64_t RowsPerPage() override { return 20; }
  void ShowScrollBar(bool) override {}
  void SetScrollRange(std::int64_t) override {}
  void SetScrollThumb(std::int64_t) override {}
  void ShowCountLabel(std::string_view) override {}
  void ShowDateLabel(std::string_view) override {}
  void ShowCaption(std::string_view) override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
};

// The installation directory given directly instead of asked from the network manager.
class GivenDirectory : public AlarmLogSettings {
 public:
  explicit GivenDirectory(std::string directory) : m_directory(std::move(directory)) {}
  std::string InstallDirectory() override { return m_directory; }
  std::string BaseName() override { return kDefaultBaseName; }

 private:
  std::string m_directory;
};

std::size_t ReadDay(const std::string& installDirectory) {
  GivenDirectory settings(installDirectory);
  NoDisplay display;
  ViewerState state;
  state.read.currentDay = kMonday;
  state.read.referenceYear = 2024;
  ReadLog(state, settings, display);
  return state.store.Count(AlarmCategory::PortPUDLCI);
}

// The generated log, made once per process in a directory of its own and removed at exit.
class GeneratedLog {
 public:
  static GeneratedLog& Get() {
    static GeneratedLog log;
    return log;
  }
  const std::string& InstallDirectory() const { return m_installDirectory; }
  const std::string& Path() const { return m_path; }
  std::uintmax_t Size() const { return std::filesystem::file_size(m_path); }

 private:
  GeneratedLog() {
    m_installDirectory = m_directory.Path() + "/";
    m_path = AlarmLogPath(m_installDirectory, kDefaultBaseName, kMonday);
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
    Write();
  }

  void Write() const {
    static const char* const kTexts[] = {
        "Port %d on FRAD changed state to inoperative",
        "PU LU%03d session lost, recovery scheduled",
        "DLCI %d on link inactive, congestion reported",
        "CPU utilisation at %d percent over threshold",
        "Link %d state changed to operative after retry",
        "Port %d DLCI 16 inactive, switch reports no path",
        "Session with host %d re-established after reset",
    };
    std::FILE* file = std::fopen(m_path.c_str(), "wb");
    std::fputs("05/04/98 00:00:01 Log Opened\r\n", file);
    char text[128];
    for (int i = 0; i < kLineCount; ++i) {
      std::snprintf(text, sizeof text, kTexts[i % 7], i % 997);
      std::fprintf(file, "05/04/98 %02d:%02d:%02d %-8s%s\tFRAD%03d.LINK%d\r\n", (i / 3600) % 24,
                   (i / 60) % 60, i % 60, i % 3 ? "NODE1" : "BRANCH12", text, i % 500, i % 4);
    }
    std::fclose(file);
  }

  platform::testing::TempDirectory m_directory;
  std::string m_installDirectory;
  std::string m_path;
};

// Runs a program and waits; its standard output goes to `output` when given, else to /dev/null.
int Run(const char* const* argv, std::string* output = nullptr) {
  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(pipeFds[1]);
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, got);
    close(pipeFds[0]);
  }
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The count comes through a pipe: with its output on /dev/null grep would stop at the first match.
long long GrepCount(const std::string& path) {
  const char* argv[] = {"grep", "-c", "-e",   "Port",       "-e",
                        "PU",   "-e", "DLCI", path.c_str(), nullptr};
  std::string output;
  if (Run(argv, &output) != 0) return -1;
  return std::atoll(output.c_str());
}

// Peak resident memory in bytes of a child started with `option`.
long long ChildPeakBytes(const char* option, const std::string& installDirectory) {
  std::string output;
  const char* argv[] = {"/proc/self/exe", option, installDirectory.c_str(), nullptr};
  if (Run(argv, &output) != 0) return -1;
  return std::atoll(output.c_str()) * 1024;
}

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

void BM_ReadLog(benchmark::State& state) {
  const GeneratedLog& log = GeneratedLog::Get();
  for (auto _ : state) benchmark::DoNotOptimize(ReadDay(log.InstallDirectory()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GrepCount(benchmark::State& state) {
  const GeneratedLog& log = GeneratedLog::Get();
  for (auto _ : state) {
    if (GrepCount(log.Path()) <= 0) state.SkipWithError("grep failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Both goals in one run: rounds of each, in this process (the viewer reading a day again) and as
// fresh processes, reported as the best round and as the median one (the machine's other load
// moves single rounds a lot); and the peak memory of a child that does only the read, beside that
// of a child that does nothing.
struct Rounds {
  std::vector<double> seconds;
  double Best() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double Median() const {
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }
};

template <typename Step>
void TimeRound(Rounds& rounds, Step&& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  rounds.seconds.push_back(Seconds(std::chrono::steady_clock::now() - start));
}

void BM_GoalRatios(benchmark::State& state) {
  const GeneratedLog& log = GeneratedLog::Get();
  constexpr int kRounds = 7;
  Rounds read, grep, coldRead, coldGrep;
  long long readPeak = -1;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      TimeRound(read, [&] { benchmark::DoNotOptimize(ReadDay(log.InstallDirectory())); });
      TimeRound(grep, [&] { GrepCount(log.Path()); });
    }
    // A fresh process pays for its first touch of every page; these rounds start one each time,
    // the reader and grep alike.
    for (int round = 0; round < kRounds; ++round) {
      TimeRound(coldRead,
                [&] { readPeak = ChildPeakBytes(kReadChildOption, log.InstallDirectory()); });
      TimeRound(coldGrep, [&] { GrepCount(log.Path()); });
    }
  }
  const long long idlePeak = ChildPeakBytes(kIdleChildOption, log.InstallDirectory());
  const double fileBytes = static_cast<double>(log.Size());
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["read_ms"] = read.Best() * 1e3;
  state.counters["grep_ms"] = grep.Best() * 1e3;
  state.counters["time_ratio"] = read.Best() / grep.Best();
  state.counters["time_ratio_median"] = read.Median() / grep.Median();
  state.counters["cold_read_ms"] = coldRead.Best() * 1e3;
  state.counters["cold_grep_ms"] = coldGrep.Best() * 1e3;
  state.counters["cold_time_ratio"] = coldRead.Best() / coldGrep.Best();
  state.counters["cold_time_ratio_median"] = coldRead.Median() / coldGrep.Median();
  state.counters["peak_MB"] = static_cast<double>(readPeak) / 1e6;
  state.counters["idle_peak_MB"] = static_cast<double>(idlePeak) / 1e6;
  state.counters["memory_ratio"] = static_cast<double>(readPeak) / fileBytes;
  state.counters["memory_ratio_over_idle"] = static_cast<double>(readPeak - idlePeak) / fileBytes;
}
BENCHMARK(BM_GoalRatios)->Unit(benchmark::kMillisecond)->Iterations(1);

// VmHWM belongs to the process's own address space; ru_maxrss would carry over what the spawning
// process had before the exec.
long long OwnPeakKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long long kilobytes = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes;
}

}  // namespace

int main(int argc, char** argv) {
  // The measuring children: read the day and report the peak, or report the peak of doing nothing.
  if (argc == 3 && std::strcmp(argv[1], kReadChildOption) == 0) {
    const std::size_t kept = ReadDay(argv[2]);
    std::printf("%lld\n", OwnPeakKilobytes());
    return kept > 0 ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], kIdleChildOption) == 0) {
    std::printf("%lld\n", OwnPeakKilobytes());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
