#pragma once
// What the benchmarks put around the viewer's ReadLog: a display that shows nothing (each record
// handed to it is still read, so that the work of filling a page is not optimised away), and the
// installation directory given directly instead of asked from the network manager. Also the peak
// resident memory of a process as /proc reports it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/alarm_log_settings.h"

namespace bench_viewer {

class NoDisplay : public AlarmDisplay {
 public:
  explicit NoDisplay(std::int64_t rowsPerPage) : m_rowsPerPage(rowsPerPage) {}

  void SelectDayEntry(int) override {}
  void ClearList() override {}
  void AddRow(std::int64_t, const AlarmRecord& record) override { m_lastText = record.text.data(); }
  std::int64_t RowsPerPage() override { return m_rowsPerPage; }
  void ShowScrollBar(bool) override {}
  void SetScrollRange(std::int64_t) override {}
  void SetScrollThumb(std::int64_t) override {}
  void ShowCountLabel(std::string_view) override {}
  void ShowDateLabel(std::string_view) override {}
  void ShowCaption(std::string_view) override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

 private:
  std::int64_t m_rowsPerPage;
  const char* volatile m_lastText = nullptr;
};

class GivenDirectory : public AlarmLogSettings {
 public:
  explicit GivenDirectory(std::string directory) : m_directory(std::move(directory)) {}
  std::string InstallDirectory() override { return m_directory; }
  std::string BaseName() override { return kDefaultBaseName; }

 private:
  std::string m_directory;
};

// VmHWM of "/proc/<pid>/status" ("self" for this process), in kilobytes; -1 when it cannot be
// read. VmHWM belongs to the process's own address space; ru_maxrss would carry over what the
// spawning process had before an exec.
inline long long PeakKilobytes(const std::string& pid) {
  std::FILE* status = std::fopen(("/proc/" + pid + "/status").c_str(), "r");
  if (!status) return -1;
  char line[256];
  long long kilobytes = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes;
}

}  // namespace bench_viewer
