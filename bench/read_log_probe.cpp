// The viewer's ReadLog alone in a fresh process, over the day's file of an installation directory
// given directly (no network manager), with a display that shows nothing. Prints the records read.
//
//   read_log_probe INSTALL_DIR/ WEEKDAY

#include <cstdio>
#include <cstdlib>
#include <string>

#include "alarm_viewer/core/alarm_log_read.h"

namespace {

class NoDisplay : public AlarmDisplay {
 public:
  void SelectDayEntry(int) override {}
  void ClearList() override {}
  void AddRow(std::int64_t, const AlarmRecord&) override {}
  std::int64_t RowsPerPage() override { return 24; }
  void ShowScrollBar(bool) override {}
  void SetScrollRange(std::int64_t) override {}
  void SetScrollThumb(std::int64_t) override {}
  void ShowCountLabel(std::string_view) override {}
  void ShowDateLabel(std::string_view) override {}
  void ShowCaption(std::string_view) override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
};

class GivenDirectory : public AlarmLogSettings {
 public:
  explicit GivenDirectory(std::string directory) : m_directory(std::move(directory)) {}
  std::string InstallDirectory() override { return m_directory; }
  std::string BaseName() override { return kDefaultBaseName; }

 private:
  std::string m_directory;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  GivenDirectory settings(argv[1]);
  NoDisplay display;
  ViewerState state;
  state.read.currentDay = std::atoi(argv[2]);
  state.read.referenceYear = 2026;
  ReadLog(state, settings, display);
  std::printf("%zu\n", state.store.Count(AlarmCategory::All));
  return state.store.Count(AlarmCategory::All) > 0 ? 0 : 1;
}
