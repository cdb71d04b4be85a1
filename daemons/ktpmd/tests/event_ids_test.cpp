/*
 * Checks both ranges of ids: the fixed ones by table position and the hashed ones by stability,
 * range and distinctness.
 */
#include "daemons/ktpmd/event_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ktpmd {
namespace {

TEST(EventIdOf, GivesTheDispatchersNamesFixedDistinctIdsInTableOrder) {
  // Repeats the table's order by hand, so that moving or removing a name there fails the test.
  const char* names[] = {"wm_CloseNow",      "wm_PMActivate",      "wm_ChildStarted",
                         "wm_ChildEnded",    "wm_ShowUnit",        "wm_Launch32",
                         "wm_NMOVMapStatus", "wm_CfgDBChange",     "wm_ScheduleChange",
                         "wm_UpdateDest",    "wm_AgentConsStatus", "wm_NoAgentConsStatus"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(EventIdOf(names[i]), kFirstFixedEventId + i) << names[i];
}

TEST(EventIdOf, GivesOtherNamesStableNonzeroIdsApartFromTheFixedOnes) {
  // The lower-case and trailing-blank variants of wm_CloseNow show that only an exact match gets a
  // fixed id.
  const char* others[] = {"", "wm_Other", "wm_closenow", "wm_CloseNow ", "x", "wm_NMStartTelnet"};
  std::set<std::int32_t> seen;
  for (const char* name : others) {
    const std::int32_t id = EventIdOf(name);
    EXPECT_EQ(id, EventIdOf(std::string(name))) << name;
    EXPECT_GE(id, 0x10000) << name;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), std::size(others));
}

}  // namespace
}  // namespace ktpmd
