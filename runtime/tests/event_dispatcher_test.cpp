/*
 * Checks that a datagram, an Int32 event id followed by the event's fields, leads to the right log
 * line and the right handler call. Fill encodes id and fields into a MessageReader, the dispatcher
 * reads them back, and the outcome is taken from RecordingHandler and LogCapture. The dispatcher
 * finds its handler through a registration shared by the whole process, so the fixture registers
 * its own in SetUp and withdraws it in TearDown, before the handler is destroyed.
 */
#include "runtime/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/wire.h"
#include "runtime/testing/log_capture.h"

namespace {

// Records every handler call as its name and arguments, a null string as "(null)".
class RecordingHandler : public PmEventHandler {
 public:
  std::vector<std::string> calls;

  void OnPmError(std::int32_t code) override { Add("OnPmError", {N(code)}); }
  void OnCloseNow() override { Add("OnCloseNow", {}); }
  void OnPmActivate() override { Add("OnPmActivate", {}); }
  void OnChildStarted(std::int32_t i1, const char* s, std::int32_t i2, std::int32_t i3,
                      std::uint16_t h) override {
    Add("OnChildStarted", {N(i1), S(s), N(i2), N(i3), N(h)});
  }
  void OnChildEnded(std::int32_t i1, const char* s, std::int32_t i2, std::int32_t i3) override {
    Add("OnChildEnded", {N(i1), S(s), N(i2), N(i3)});
  }
  void OnLaunch32(std::int32_t i1, const char* s) override { Add("OnLaunch32", {N(i1), S(s)}); }
  void OnShowUnit(const char* s) override { Add("OnShowUnit", {S(s)}); }
  void OnNmOvMapStatus(std::int32_t i1) override { Add("OnNmOvMapStatus", {N(i1)}); }
  void OnCfgDbChange(const char* name) override { Add("OnCfgDbChange", {S(name)}); }
  void OnScheduleChange(std::int32_t i1, std::int32_t i2) override {
    Add("OnScheduleChange", {N(i1), N(i2)});
  }
  void OnUpdateDest(std::int32_t i1, std::int32_t i2) override {
    Add("OnUpdateDest", {N(i1), N(i2)});
  }
  void OnAgentConsStatus(const char* name) override { Add("OnAgentConsStatus", {S(name)}); }
  void OnNoAgentConsStatus(const char* name) override { Add("OnNoAgentConsStatus", {S(name)}); }

 private:
  // Takes a long, which holds both the 32-bit and the unsigned 16-bit arguments unchanged.
  static std::string N(long value) { return std::to_string(value); }
  // Keeps a null string apart from an empty one, and avoids building a std::string from a null
  // pointer, which is not allowed.
  static std::string S(const char* text) { return text ? text : "(null)"; }
  // Each argument follows a blank, so an empty string shows as two blanks in a row, as in
  // "OnChildStarted -1  0 7 0". The text is copied, so the record stays valid after the reader is
  // gone.
  void Add(const char* name, const std::vector<std::string>& arguments) {
    std::string call = name;
    for (const auto& a : arguments) call += " " + a;
    calls.push_back(call);
  }
};

// One field of a datagram after the id.
struct Field {
  enum Kind { Int32, Int16, String, Raw } kind;
  std::int32_t number = 0;  // Raw: the byte count
  // Only the pointer is kept, so the text must outlive the Field; the tests pass string literals.
  const char* text = nullptr;
};
Field I(std::int32_t v) {
  return {Field::Int32, v, nullptr};
}
Field H(std::int32_t v) {
  return {Field::Int16, v, nullptr};
}
Field S(const char* t) {
  return {Field::String, 0, t};
}
// Bytes that end a datagram in the middle of a field; NUL bytes count, the literal's end does not.
template <std::size_t N>
Field Cut(const char (&bytes)[N]) {
  // N counts the literal's closing NUL, so a literal of two bytes has N = 3 and gives a count of
  // 2.
  return {Field::Raw, static_cast<std::int32_t>(N - 1), bytes};
}

// Writes the id first and then the fields in the order given, without checking that they suit the
// event. That lets a test send too few fields or fields of another width.
void Fill(MessageReader& reader, std::int32_t id, const std::vector<Field>& fields) {
  MessageWriter writer;
  writer.PutInt32(id);
  for (const Field& f : fields) {
    switch (f.kind) {
      case Field::Int32:
        writer.PutInt32(f.number);
        break;
      case Field::Int16:
        writer.PutUInt16(f.number);
        break;
      case Field::String:
        writer.PutString(f.text);
        break;
      case Field::Raw:
        writer.PutBytes(f.text, f.number);
        break;
    }
  }
  // Allocated with new[] and handed to the reader by Adopt; the tests do not free it themselves.
  auto* block = new unsigned char[writer.Size()];
  writer.CopyTo(block);
  reader.Adopt(block, writer.Size());
}

class EventDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegisteredHandler(&m_handler);
    // Ids 101 ... 112 for entries 1 ... 12.
    for (int entry = 1; entry <= kEventEntryCount; ++entry)
      m_dispatcher.SetEventId(entry, 100 + entry);
  }
  void TearDown() override { SetRegisteredHandler(nullptr); }

  // The reader ends with this call, so a test can check only what the handler and the log have
  // copied.
  void Dispatch(std::int32_t id, const std::vector<Field>& fields) {
    MessageReader reader;
    Fill(reader, id, fields);
    m_dispatcher.Dispatch(reader);
  }

  LogCapture m_log;
  RecordingHandler m_handler;
  EventDispatcher m_dispatcher;
};

// One row of the table. The label becomes the test's name, so it must be unique and made of
// letters and digits. The log lists all the messages expected, so an extra one fails the case.
struct DispatchCase {
  const char* label;
  int entry;
  std::vector<Field> fields;
  const char* call;  // null: no handler call
  std::vector<std::string> log;
};

class DispatchTableTest : public EventDispatcherTest,
                          public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTableTest, ReadsTheFieldsLogsAndCallsTheHandler) {
  const DispatchCase& c = GetParam();
  // Follows the numbering of SetUp: entry 3 is sent as id 103.
  Dispatch(100 + c.entry, c.fields);
  if (c.call != nullptr) {
    EXPECT_EQ(m_handler.calls, std::vector<std::string>{c.call});
  } else {
    EXPECT_TRUE(m_handler.calls.empty());
  }
  EXPECT_EQ(m_log.Messages(), c.log);
}

// Missing or cut-off fields reach the handler as 0 or a null string, and 70000, too large for 16
// bits, arrives as 0. Three of the events carry a name packed three characters to a 16-bit word in
// base 40, with A as 1: 1 * 1600 + 2 * 40 + 3 = 1683 is "ABC", and 37 to 39 come out as dots. The
// first field is wParam, the second lParam. The name is read from lParam's low word, its high word
// and then wParam: 1683, 6606 and 11529 give "ABC", "DEF" and "GHI".
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchTableTest,
    ::testing::Values(
        DispatchCase{"CloseNow", 1, {}, "OnCloseNow", {"Received event wm_CloseNow"}},
        DispatchCase{"PmActivate", 2, {}, "OnPmActivate", {"Received event wm_PMActivate"}},
        DispatchCase{"ChildStarted",
                     3,
                     {I(1), S("prog"), I(2), I(3), H(4)},
                     "OnChildStarted 1 prog 2 3 4",
                     {"Received event wm_ChildStarted: 1, prog, 2, 3, 4"}},
        DispatchCase{"ChildStartedInt16OutOfRange",
                     3,
                     {I(-1), S(""), I(0), I(7), I(70000)},
                     "OnChildStarted -1  0 7 0",
                     {"Received event wm_ChildStarted: -1, , 0, 7, 0"}},
        DispatchCase{"ChildStartedShort",
                     3,
                     {I(5), Cut("\x00\x09"
                                "ab")},
                     "OnChildStarted 5 (null) 0 0 0",
                     {"Received event wm_ChildStarted: 5, (null), 0, 0, 0"}},
        DispatchCase{"ChildEnded",
                     4,
                     {I(9), S("x"), I(-2), I(3)},
                     "OnChildEnded 9 x -2 3",
                     {"Received event wm_ChildEnded: 9, x, -2, 3"}},
        DispatchCase{
            "ShowUnit", 5, {S("NODE1")}, "OnShowUnit NODE1", {"Received event wm_ShowUnit"}},
        DispatchCase{
            "ShowUnitWithoutName", 5, {}, "OnShowUnit (null)", {"Received event wm_ShowUnit"}},
        DispatchCase{
            "Launch32", 6, {I(32), S("cmd")}, "OnLaunch32 32 cmd", {"Received event wm_Launch32"}},
        DispatchCase{"Launch32HalfAnInteger",
                     6,
                     {Cut("\x01\x02")},
                     "OnLaunch32 0 (null)",
                     {"Received event wm_Launch32"}},
        DispatchCase{
            "NmOvMapStatus", 7, {I(3)}, "OnNmOvMapStatus 3", {"Received event wm_NMOVMapStatus"}},
        DispatchCase{"CfgDbChangeInLParam",
                     8,
                     {I(0), I(1683)},
                     "OnCfgDbChange ABC",
                     {"Received event wm_CfgDBChange: ABC"}},
        DispatchCase{"CfgDbChangeInWParam",
                     8,
                     {I(1683), I(0)},
                     "OnCfgDbChange ABC",
                     {"Received event wm_CfgDBChange: ABC"}},
        DispatchCase{
            "CfgDbChangeNoFields", 8, {}, "OnCfgDbChange ", {"Received event wm_CfgDBChange: "}},
        DispatchCase{"ScheduleChange",
                     9,
                     {I(4), I(-5)},
                     "OnScheduleChange 4 -5",
                     {"Received event wm_ScheduleChange: 4, -5"}},
        DispatchCase{"UpdateDest",
                     10,
                     {I(1), I(2)},
                     "OnUpdateDest 1 2",
                     {"Received event wm_UpdateDest: 1, 2"}},
        DispatchCase{"AgentConsStatusDots",
                     11,
                     {I(0), I(37 * 1600 + 38 * 40 + 39)},
                     "OnAgentConsStatus ...",
                     {"Received event wm_AgentConsStatus: ...(lparm=0xed57, wParm=0"}},
        DispatchCase{
            "NoAgentConsStatus",
            12,
            {I(11529), I((6606 << 16) | 1683)},
            "OnNoAgentConsStatus ABCDEFGHI",
            {"Received event wm_NoAgentConsStatus: ABCDEFGHI(lparm=0x19ce0693, wParm=0x2d09"}}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.label; });

// Both entries now hold id 7. Exactly one handler call is expected, from the entry that comes
// earlier in the table.
TEST_F(EventDispatcherTest, TheFirstEntryWithTheIdDecidesWhenAnIdWasGivenTwice) {
  m_dispatcher.SetEventId(kEventCloseNow, 7);
  m_dispatcher.SetEventId(kEventPmActivate, 7);
  Dispatch(7, {});
  EXPECT_EQ(m_handler.calls, std::vector<std::string>{"OnCloseNow"});
}

// Once it has been set, 0 is an id like any other. An entry that was not set must therefore be
// told apart from one set to 0, which the test with a fresh dispatcher checks from the other side.
TEST_F(EventDispatcherTest, AnIdStoredAsZeroMatchesEventZero) {
  m_dispatcher.SetEventId(kEventCloseNow, 0);
  Dispatch(0, {});
  EXPECT_EQ(m_handler.calls, std::vector<std::string>{"OnCloseNow"});
}

// The fields that follow an unknown id are not logged; the message holds only the id, in
// hexadecimal.
TEST_F(EventDispatcherTest, AnUnknownIdIsLoggedAndCallsNothing) {
  Dispatch(0x1234, {I(1), I(2)});
  EXPECT_TRUE(m_handler.calls.empty());
  EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"Received unknown event (0x1234)"});
}

TEST_F(EventDispatcherTest, EntriesThatRegistrationDidNotFillMatchNothing) {
  // The fixture's dispatcher has all its entries filled, so an empty one is needed. The handler
  // registered in SetUp would still receive a call if an entry matched.
  EventDispatcher fresh;
  MessageReader reader;
  Fill(reader, 0, {});
  fresh.Dispatch(reader);
  EXPECT_TRUE(m_handler.calls.empty());
  // Zero appears without "0x", as printf writes it for "%#x".
  EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"Received unknown event (0)"});
}

TEST_F(EventDispatcherTest, ADatagramTooShortForAnIdDoesNothing) {
  for (int size : {0, 1, 3}) {
    MessageReader reader;
    // The block holds a whole id, 101 in big-endian order, but Adopt is told of at most 3 bytes. A
    // dispatcher that ignored the size would find the CloseNow event and call the handler.
    auto* block = new unsigned char[4]{0, 0, 0, 101};
    reader.Adopt(block, size);
    m_dispatcher.Dispatch(reader);
  }
  EXPECT_TRUE(m_handler.calls.empty());
  EXPECT_TRUE(m_log.Messages().empty());
}

// The values in the wm_ChildEnded line show that the fields are read even though no handler
// receives them. m_handler stays empty because it is no longer registered.
TEST_F(EventDispatcherTest, WithoutAHandlerTheEventIsStillReadAndLogged) {
  SetRegisteredHandler(nullptr);
  Dispatch(100 + kEventShowUnit, {S("NODE1")});
  Dispatch(100 + kEventChildEnded, {I(1), S("p"), I(2), I(3)});
  EXPECT_TRUE(m_handler.calls.empty());
  EXPECT_EQ(m_log.Messages(),
            (std::vector<std::string>{"Received event wm_ShowUnit",
                                      "Received event wm_ChildEnded: 1, p, 2, 3"}));
}

// Entry numbers start at 1, hence expected[entry - 1]. The array needs one name for each of the
// kEventEntryCount entries, in table order. Checking both directions shows that EventName and
// EntryOfName undo each other.
TEST(EventDispatcherNames, EntriesNameTheEventsInTableOrder) {
  const char* expected[] = {"wm_CloseNow",      "wm_PMActivate",      "wm_ChildStarted",
                            "wm_ChildEnded",    "wm_ShowUnit",        "wm_Launch32",
                            "wm_NMOVMapStatus", "wm_CfgDBChange",     "wm_ScheduleChange",
                            "wm_UpdateDest",    "wm_AgentConsStatus", "wm_NoAgentConsStatus"};
  for (int entry = 1; entry <= kEventEntryCount; ++entry) {
    EXPECT_STREQ(EventDispatcher::EventName(entry), expected[entry - 1]);
    EXPECT_EQ(EventDispatcher::EntryOfName(expected[entry - 1]), entry);
  }
  // 0 and 13 lie just outside the twelve entries and have no name. An unknown name gives 0, which
  // is not the number of any entry.
  EXPECT_EQ(EventDispatcher::EventName(0), nullptr);
  EXPECT_EQ(EventDispatcher::EventName(13), nullptr);
  EXPECT_EQ(EventDispatcher::EntryOfName("wm_Other"), 0);
}

}  // namespace
