// Reading and classifying a large alarm log with the viewer's real ReadLog, beside grep counting
// the same keywords in the same file, and the peak memory of a process that does only the read.
//
// The logs, in the logger's column layout: the uniform day, 1,000,000 lines of about 85 bytes
// (about 90 MB) with texts holding "Port", "PU", "DLCI", "CPU", keywords together and none, and
// the same with 4,000,000 lines; and the sample day, 1,000,000 lines from the generator the
// viewer's sample data comes from (kestrix-sample-logs), whose alarm texts run from a few words
// to a long sentence as a logger's do.
//
// BM_Goals prints the goals, from 15 alternating rounds of fresh processes (each read in a
// process of its own, as the viewer's start-up reads, beside grep -c counting the same keywords):
// - the read at most grep's time in every round, for the uniform and the sample day;
// - peak resident memory, minus the process's own before reading, at most 1.2 times the file's
//   size, in every round;
// - reading 4,000,000 lines at most 4.4 times reading 1,000,000 (fresh processes, on the median).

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
#include <iterator>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_log_path.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "bench/goal_check.h"
#include "bench/quiet_viewer.h"
#include "bench/sample_day.h"
#include "bench/seconds_since.h"
#include "testing/temp_directory.h"
#include "tools/sample_logs/alarm_sample_logs.h"

extern char** environ;

namespace {

using bench_viewer::GivenDirectory;
using bench_viewer::NoDisplay;
using bench_viewer::PeakKilobytes;

constexpr int kMonday = 1;
constexpr const char* kReadChildOption = "--read-log-child";

std::size_t ReadDay(const std::string& installDirectory) {
  GivenDirectory settings(installDirectory);
  NoDisplay display(20);
  ViewerState state;
  state.read.currentDay = kMonday;
  state.read.referenceYear = 2024;
  ReadLog(state, settings, display);
  return state.store.Count(AlarmCategory::PortPUDLCI);
}

enum class LineStyle { Uniform, Sample };

// A generated log, made once per process in a directory of its own and removed at exit.
class GeneratedLog {
 public:
  static GeneratedLog& Uniform() {
    static GeneratedLog log(1000000, LineStyle::Uniform);
    return log;
  }
  static GeneratedLog& UniformLarge() {
    static GeneratedLog log(4000000, LineStyle::Uniform);
    return log;
  }
  static GeneratedLog& Sample() {
    static GeneratedLog log(1000000, LineStyle::Sample);
    return log;
  }
  const std::string& InstallDirectory() const { return m_installDirectory; }
  const std::string& Path() const { return m_path; }
  std::uintmax_t Size() const { return std::filesystem::file_size(m_path); }
  int Lines() const { return m_lineCount; }

  GeneratedLog(const GeneratedLog&) = delete;
  GeneratedLog& operator=(const GeneratedLog&) = delete;

 private:
  GeneratedLog(int lineCount, LineStyle style) : m_lineCount(lineCount) {
    m_installDirectory = m_directory.Path() + "/";
    m_path = AlarmLogPath(m_installDirectory, kDefaultBaseName, kMonday);
    if (style == LineStyle::Sample) {
      WriteSample();
      return;
    }
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
    std::FILE* file = std::fopen(m_path.c_str(), "wb");
    std::fputs("05/04/98 00:00:01 Log Opened\r\n", file);
    WriteUniform(file);
    std::fclose(file);
  }

  // The day the viewer's sample data is made of, with a fixed seed and date so that every run
  // reads the same bytes.
  void WriteSample() const {
    std::string error;
    if (bench::WriteSampleDay(AlarmLogDirectory(m_installDirectory), bench::FixedSampleDate(),
                              m_lineCount, error) != m_path) {
      std::fprintf(stderr, "sample day: %s\n", error.empty() ? m_path.c_str() : error.c_str());
      std::exit(1);
    }
  }

  void WriteUniform(std::FILE* file) const {
    static const char* const kTexts[] = {
        "Port %d on FRAD changed state to inoperative",
        "PU LU%03d session lost, recovery scheduled",
        "DLCI %d on link inactive, congestion reported",
        "CPU utilisation at %d percent over threshold",
        "Link %d state changed to operative after retry",
        "Port %d DLCI 16 inactive, switch reports no path",
        "Session with host %d re-established after reset",
    };
    char text[128];
    for (int i = 0; i < m_lineCount; ++i) {
      std::snprintf(text, sizeof text, kTexts[i % 7], i % 997);
      std::fprintf(file, "05/04/98 %02d:%02d:%02d %-8s%s\tFRAD%03d.LINK%d\r\n", (i / 3600) % 24,
                   (i / 60) % 60, i % 60, i % 3 ? "NODE1" : "BRANCH12", text, i % 500, i % 4);
    }
  }

  int m_lineCount;
  kt_testing::TempDirectory m_directory;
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

// The peak resident memory in bytes that a child reading the day added to its own before the
// read (-1 when the child failed), and the read's own milliseconds in the child.
long long ChildReadPeakBytes(const std::string& installDirectory, double* readMilliseconds) {
  std::string output;
  const char* argv[] = {"/proc/self/exe", kReadChildOption, installDirectory.c_str(), nullptr};
  if (Run(argv, &output) != 0) return -1;
  long long before = 0, after = 0;
  if (std::sscanf(output.c_str(), "%lld %lld %lf", &before, &after, readMilliseconds) != 3)
    return -1;
  return (after - before) * 1024;
}

template <typename Step>
double TimeOf(Step&& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return bench::SecondsSince(start);
}

void ReadLogIn(benchmark::State& state, const GeneratedLog& log) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadDay(log.InstallDirectory()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

void GrepIn(benchmark::State& state, const GeneratedLog& log) {
  for (auto _ : state) {
    if (GrepCount(log.Path()) <= 0) state.SkipWithError("grep failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.Size()));
}

void BM_ReadLog(benchmark::State& state) {
  ReadLogIn(state, GeneratedLog::Uniform());
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GrepCount(benchmark::State& state) {
  GrepIn(state, GeneratedLog::Uniform());
}
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ReadLogSample(benchmark::State& state) {
  ReadLogIn(state, GeneratedLog::Sample());
}
BENCHMARK(BM_ReadLogSample)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GrepCountSample(benchmark::State& state) {
  GrepIn(state, GeneratedLog::Sample());
}
BENCHMARK(BM_GrepCountSample)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Fresh processes, alternating: the reader (its time and its memory), then grep.
void FreshRounds(const GeneratedLog& log, int rounds, bench::GoalRatios& time,
                 bench::GoalRatios& memory, std::vector<double>* readSeconds = nullptr) {
  for (int round = 0; round < rounds; ++round) {
    long long peak = -1;
    double inChild = 0;
    const double read =
        TimeOf([&] { peak = ChildReadPeakBytes(log.InstallDirectory(), &inChild); });
    const double grep = TimeOf([&] { GrepCount(log.Path()); });
    time.Add(read / grep);
    memory.Add(static_cast<double>(peak) / static_cast<double>(log.Size()));
    if (readSeconds) readSeconds->push_back(read);
    std::printf(
        "%d lines, round %d: read %.1f ms (%.1f ms of it in the read itself), grep %.1f ms, "
        "memory %.1f MB of a %.1f MB file\n",
        log.Lines(), round + 1, read * 1e3, inChild, grep * 1e3, static_cast<double>(peak) / 1e6,
        static_cast<double>(log.Size()) / 1e6);
  }
}

void BM_Goals(benchmark::State& state) {
  constexpr int kRounds = 15;
  constexpr int kGrowthRounds = 5;
  const GeneratedLog& uniform = GeneratedLog::Uniform();
  const GeneratedLog& sample = GeneratedLog::Sample();
  const GeneratedLog& large = GeneratedLog::UniformLarge();
  bench::GoalRatios uniformTime, uniformMemory, sampleTime, sampleMemory, growth;
  bench::GoalRatios rereadTime;
  for (auto _ : state) {
    // The viewer reading the same day again (Refresh), in this process, beside grep.
    for (int round = 0; round < kRounds; ++round) {
      const double read =
          TimeOf([&] { benchmark::DoNotOptimize(ReadDay(uniform.InstallDirectory())); });
      const double grep = TimeOf([&] { GrepCount(uniform.Path()); });
      rereadTime.Add(read / grep);
    }
    FreshRounds(uniform, kRounds, uniformTime, uniformMemory);
    FreshRounds(sample, kRounds, sampleTime, sampleMemory);
    // Growth: fresh reads of 1,000,000 and of 4,000,000 lines in turn.
    bench::GoalRatios unusedTime, unusedMemory;
    for (int round = 0; round < kGrowthRounds; ++round) {
      std::vector<double> small, big;
      FreshRounds(uniform, 1, unusedTime, unusedMemory, &small);
      FreshRounds(large, 1, unusedTime, unusedMemory, &big);
      growth.Add(big[0] / small[0]);
    }
  }
  bench::ReportGoal("re-read in this process / grep, 1,000,000 lines (no limit of its own)",
                    rereadTime, bench::GoalBound::AtMost, 1.0, bench::GoalJudged::OnMedian);
  bench::ReportGoal("fresh-process read / grep, 1,000,000 uniform lines", uniformTime,
                    bench::GoalBound::AtMost, 1.0, bench::GoalJudged::OnEveryRound);
  bench::ReportGoal("peak memory over the process's own / file size, uniform lines", uniformMemory,
                    bench::GoalBound::AtMost, 1.2, bench::GoalJudged::OnEveryRound);
  bench::ReportGoal("fresh-process read / grep, 1,000,000 lines of the sample day", sampleTime,
                    bench::GoalBound::AtMost, 1.0, bench::GoalJudged::OnEveryRound);
  bench::ReportGoal("peak memory over the process's own / file size, the sample day", sampleMemory,
                    bench::GoalBound::AtMost, 1.2, bench::GoalJudged::OnEveryRound);
  bench::ReportGoal("fresh-process read of 4,000,000 lines / of 1,000,000", growth,
                    bench::GoalBound::AtMost, 4.4, bench::GoalJudged::OnMedian);
  state.counters["fresh_time_ratio_max"] = uniformTime.Highest();
  state.counters["memory_ratio_max"] = uniformMemory.Highest();
  state.counters["growth_median"] = growth.Median();
}
BENCHMARK(BM_Goals)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The measuring child: its own peak before the read, the peak after it, the read's time.
  if (argc == 3 && std::strcmp(argv[1], kReadChildOption) == 0) {
    const long long before = PeakKilobytes("self");
    const auto start = std::chrono::steady_clock::now();
    const std::size_t kept = ReadDay(argv[2]);
    const double ms = bench::SecondsSince(start) * 1e3;
    std::printf("%lld %lld %.1f\n", before, PeakKilobytes("self"), ms);
    return kept > 0 ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
