/*
 * Checks how the texts given for an event on the command line become the bytes of its fields, and
 * how unfit texts are refused. One table pairs texts with the exact bytes WriteEventFields must
 * produce, another pairs bad input with the exact error message. A last test walks the
 * dispatcher's own event list, so that an event known there but not to EventFieldKinds is noticed.
 */
#include "tools/ktctl/pm_event_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/name_packing.h"
#include "runtime/event_dispatcher.h"

namespace ktctl {
namespace {

// CopyTo gets only a pointer, so the vector must have its full size before the call.
std::vector<unsigned char> Bytes(const MessageWriter& writer) {
  std::vector<unsigned char> bytes(writer.Size());
  writer.CopyTo(bytes.data());
  return bytes;
}

struct FieldsCase {
  const char* event;
  std::vector<std::string> texts;
  std::vector<unsigned char> bytes;
};

class WriteEventFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(WriteEventFieldsTest, EncodesTheFieldsAsTheDispatcherReadsThem) {
  const FieldsCase& c = GetParam();
  MessageWriter request;
  std::string error;
  // Stops at a refusal and prints its message, as comparing the bytes of a failed request would
  // say nothing.
  ASSERT_TRUE(WriteEventFields(c.event, c.texts, request, &error)) << error;
  EXPECT_EQ(Bytes(request), c.bytes) << c.event;
}

// Numbers are four bytes, high byte first: -2 is FF FF FF FE. A string has a two-byte length in
// front, so NODE1 starts with 0, 5. The name ABC has no characters 7-9, which leaves its first
// four bytes zero.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteEventFieldsTest,
    ::testing::Values(
        FieldsCase{"wm_CloseNow", {}, {}},
        FieldsCase{"wm_ShowUnit", {"NODE1"}, {0, 5, 'N', 'O', 'D', 'E', '1'}},
        FieldsCase{"wm_ChildStarted",
                   {"1", "p", "-2", "3", "65535"},
                   {0, 0, 0, 1, 0, 1, 'p', 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 3, 0, 0, 0xFF, 0xFF}},
        // Fewer texts: the datagram ends early.
        FieldsCase{"wm_Launch32", {"7"}, {0, 0, 0, 7}},
        // wParam (characters 7-9) first, then lParam.
        FieldsCase{"wm_CfgDBChange", {"ABC"}, {0, 0, 0, 0, 0, 0, 0x06, 0x93}},
        FieldsCase{
            "wm_NoAgentConsStatus", {"ABCDEFGHI"}, {0, 0, 0x2D, 0x09, 0x19, 0xCE, 0x06, 0x93}}));

TEST(WriteEventFields, RefusesUnknownEventsBadTextsAndTooManyFields) {
  // The message lists the events in this order, so a new or moved event changes this text too.
  const std::string events =
      "wm_CloseNow, wm_PMActivate, wm_ChildStarted, wm_ChildEnded, wm_ShowUnit, wm_Launch32, "
      "wm_NMOVMapStatus, wm_CfgDBChange, wm_ScheduleChange, wm_UpdateDest, wm_AgentConsStatus, "
      "wm_NoAgentConsStatus";
  const std::string kUnknownOther = "unknown event wm_Other; the events are: " + events;
  const std::string kUnknownCloseNow = "unknown event wm_closenow; the events are: " + events;
  // The limits are tried just past their ends: 4294967296 is 2 to the power 32, and 65536 follows
  // the 65535 that the table above accepts.
  const struct {
    const char* event;
    std::vector<std::string> texts;
    std::string error;
  } cases[] = {
      {"wm_NMOVMapStatus", {"x"}, "field 1 of wm_NMOVMapStatus is not a 32-bit integer: x"},
      {"wm_NMOVMapStatus",
       {"4294967296"},
       "field 1 of wm_NMOVMapStatus is not a 32-bit integer: 4294967296"},
      {"wm_NMOVMapStatus", {"1", "2"}, "wm_NMOVMapStatus takes 1 field(s), not 2"},
      {"wm_ChildStarted",
       {"1", "p", "2", "3", "65536"},
       "field 5 of wm_ChildStarted is not a number from 0 to 65535: 65536"},
      {"wm_Other", {}, kUnknownOther},
      {"wm_Other", {"1"}, kUnknownOther},
      // Event names are matched as the dispatcher matches them.
      {"wm_closenow", {}, kUnknownCloseNow},
  };
  for (const auto& c : cases) {
    MessageWriter request;
    std::string error;
    EXPECT_FALSE(WriteEventFields(c.event, c.texts, request, &error)) << c.event;
    EXPECT_EQ(error, c.error);
  }
}

TEST(EventFieldKinds, KnowsEveryEventOfTheDispatcher) {
  std::vector<EventFieldKind> kinds;
  // Entries count from 1, so the last one is kEventEntryCount itself.
  for (int entry = 1; entry <= kEventEntryCount; ++entry) {
    EXPECT_TRUE(EventFieldKinds(EventDispatcher::EventName(entry), kinds))
        << EventDispatcher::EventName(entry);
  }
  EXPECT_FALSE(EventFieldKinds("wm_Other", kinds));
}

}  // namespace
}  // namespace ktctl
