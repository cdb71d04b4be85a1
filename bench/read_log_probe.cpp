// The viewer's ReadLog alone in a fresh process, over the day's file of an installation directory
// given directly (no network manager), with a display that shows nothing. Prints the records read.
//
//   read_log_probe INSTALL_DIR/ WEEKDAY

#include <cstdio>
#include <cstdlib>
#include <string>

#include "alarm_viewer/core/alarm_log_read.h"
#include "bench/quiet_viewer.h"

using bench_viewer::GivenDirectory;
using bench_viewer::NoDisplay;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  GivenDirectory settings(argv[1]);
  NoDisplay display(24);
  ViewerState state;
  state.read.currentDay = std::atoi(argv[2]);
  state.read.referenceYear = 2026;
  ReadLog(state, settings, display);
  std::printf("%zu\n", state.store.Count(AlarmCategory::All));
  return state.store.Count(AlarmCategory::All) > 0 ? 0 : 1;
}
