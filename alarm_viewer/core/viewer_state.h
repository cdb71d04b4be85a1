#pragma once
// Everything the viewer knows between two user actions: what the frame keeps (read state, unit
// filter, store, page) and what the view keeps (level flags). Owned by the window for the whole
// run; the core's operations take it by reference.

#include <optional>
#include <string>

#include "alarm_viewer/core/alarm_category_store.h"
#include "alarm_viewer/core/level_flags.h"
#include "alarm_viewer/core/match_set.h"
#include "alarm_viewer/core/page_state.h"
#include "platform/regular_file.h"

struct ReadState {
  int currentDay = 0;        // weekday index of the file shown
  std::string dateText;      // changed only when a first line is parsed
  int referenceYear = 1970;  // completes two-digit years; the last parsed year
  std::string fileName;      // the path built by the last read, whether or not it existed
  // How the last read's open of fileName ended: refusal kNone when the file was read, otherwise
  // why not (missing, not a regular file, cannot be read) and the reason with the path in words,
  // for the operator's status line.
  platform::FileOpenOutcome fileOutcome;
};

struct ViewerState {
  ReadState read;
  std::string unitFilter;  // empty: all units
  LevelFlags flags;
  AlarmCategoryStore store;
  PageState page;
  // With a text filter on, which of the shown category's alarms the list shows (one bit each);
  // nothing lists the whole category. Whoever changes the store or the category drops it first.
  std::optional<MatchSet> listedMatches;
  // A read waits for the network manager with the message loop running, so a second request for
  // a read can arrive meanwhile; it is run once the current one has finished.
  bool reading = false;
  bool readAgain = false;
};
