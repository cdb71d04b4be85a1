/*
 * Checks the text that PmEventPrinter writes for each event. One test calls the handler methods in
 * turn with temporary files as the two streams, then reads both files back and compares them
 * whole, so order, spacing and stray output all count.
 */
#include "tools/ktctl/pm_event_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ktctl {
namespace {

// The rewind is needed between writing a stream and reading it. c is an int so that EOF stays
// distinct from a byte of 0xFF.
std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(PmEventPrinter, WritesOneLinePerCallAndErrorsToTheErrorStream) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    PmEventPrinter printer(out, err);
    // Calls go through the base class, as a dispatcher would make them, so they reach the
    // overrides.
    PmEventHandler& handler = printer;
    handler.OnShowUnit("NODE1");
    handler.OnChildStarted(1, "prog", 2, 3, 4);
    // A null text must print as (null), while the empty text in the next call leaves just the
    // trailing space.
    handler.OnChildEnded(-1, nullptr, 0, 9);
    handler.OnLaunch32(5, "");
    handler.OnCfgDbChange("ABC");
    handler.OnPmActivate();
    handler.OnNmOvMapStatus(-7);
    handler.OnScheduleChange(1, 2);
    handler.OnUpdateDest(3, 4);
    handler.OnAgentConsStatus("...");
    handler.OnNoAgentConsStatus(nullptr);
    handler.OnPmError(2);
    EXPECT_FALSE(printer.CloseNowReceived());
    handler.OnCloseNow();
    EXPECT_TRUE(printer.CloseNowReceived());
  }
  EXPECT_EQ(Contents(out),
            "OnShowUnit NODE1\n"
            "OnChildStarted 1 prog 2 3 4\n"
            "OnChildEnded -1 (null) 0 9\n"
            "OnLaunch32 5 \n"
            "OnCfgDbChange ABC\n"
            "OnPmActivate\n"
            "OnNmOvMapStatus -7\n"
            "OnScheduleChange 1 2\n"
            "OnUpdateDest 3 4\n"
            "OnAgentConsStatus ...\n"
            "OnNoAgentConsStatus (null)\n"
            "OnCloseNow\n");
  EXPECT_EQ(Contents(err), "Pm Error: error = 2\n");
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace ktctl
