#pragma once
// Test peers of the viewer's core: a display that keeps what it was told and a log of the calls,
// settings with fixed answers, and file helpers over a test's temporary directory.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_display.h"
#include "alarm_viewer/core/alarm_log_settings.h"
#include "testing/temp_directory.h"

class RecordingDisplay : public AlarmDisplay {
 public:
  struct Row {
    std::string time, unit, text, element, line;
  };

  void SelectDayEntry(int weekday) override {
    day = weekday;
    Log("day " + std::to_string(weekday));
  }
  void ClearList() override {
    rows.clear();
    Log("clear");
  }
  void AddRow(std::int64_t row, const AlarmRecord& record) override {
    EXPECT_EQ(row, static_cast<std::int64_t>(rows.size()));
    rows.push_back({std::string(record.time), std::string(record.unit), std::string(record.text),
                    std::string(record.element), std::string(record.line)});
  }
  std::int64_t RowsPerPage() override { return rowsPerPage; }
  void ShowScrollBar(bool visible) override {
    scrollBarVisible = visible;
    Log(visible ? "scroll bar shown" : "scroll bar hidden");
  }
  void SetScrollRange(std::int64_t maximum) override { scrollMaximum = maximum; }
  void SetScrollThumb(std::int64_t position) override { thumb = position; }
  void ShowCountLabel(std::string_view text) override {
    countLabel = text;
    Log("count " + countLabel);
  }
  void ShowDateLabel(std::string_view text) override {
    dateLabel = text;
    Log("date " + dateLabel);
  }
  void ShowCaption(std::string_view text) override { caption = text; }
  void BeginWaitCursor() override {
    ++waitDepth;
    Log("wait on");
  }
  void EndWaitCursor() override {
    --waitDepth;
    Log("wait off");
  }

  void ShowReadStatus(std::string_view text) override { status = text; }

  std::vector<std::string> RowLines() const {
    std::vector<std::string> lines;
    for (const Row& row : rows) lines.push_back(row.line);
    return lines;
  }

  std::int64_t rowsPerPage = 20;
  int day = -1;
  std::vector<Row> rows;
  bool scrollBarVisible = false;
  std::int64_t scrollMaximum = -1;
  std::int64_t thumb = -1;
  std::string countLabel;
  std::string dateLabel = "unset";
  std::string caption;
  int waitDepth = 0;
  std::string status;
  std::vector<std::string> calls;

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
};

// Settings with fixed answers; a hook runs inside the installation-directory request, where the
// real request would run the message loop.
class FixedSettings : public AlarmLogSettings {
 public:
  std::string InstallDirectory() override {
    ++requests;
    order += "dir ";
    if (duringRequest) duringRequest();
    return installDirectory;
  }
  std::string BaseName() override {
    ++requests;
    order += "base ";
    return baseName;
  }

  std::string installDirectory;
  std::string baseName = "Kestrix";
  std::function<void()> duringRequest;
  int requests = 0;
  std::string order;
};

// A test's temporary directory with a trailing "/", as the installation directory comes.
inline std::string Slashed(const kt_testing::TempDirectory& directory) {
  return directory.Path() + "/";
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An alarm line in the logger's layout: date, time, unit padded to 8, text, TAB, element.
inline std::string AlarmLine(const std::string& time, const std::string& unit,
                             const std::string& text, const std::string& element = "FRAD1") {
  std::string line = "05/04/98 " + time + " " + unit;
  line.resize(26, ' ');
  return line + text + "\t" + element;
}
