// Every request, reply and event of both daemons through its encoder and its decoder, both ways,
// against wire bytes spelled out here field by field: encoding the message gives the bytes,
// decoding the bytes gives the message and reads them to the end, and a body cut before its last
// field does not decode (an event, which the receiver reads leniently, decodes with the missing
// fields left 0 or none).

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "protocol/nm_protocol.h"
#include "protocol/pm_events.h"
#include "protocol/pm_protocol.h"
#include "protocol/wire.h"

namespace {

using namespace protocol;
using Bytes = std::vector<unsigned char>;

// ---- The oracle: the wire's fields written out byte by byte. ----

Bytes Int(std::int32_t value) {
  const auto word = static_cast<std::uint32_t>(value);
  return {static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
          static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
}

Bytes Word16(std::uint16_t value) {
  return {0, 0, static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

Bytes Flag(bool value) {
  return {static_cast<unsigned char>(value ? 1 : 0)};
}

Bytes Str(const std::string& text) {
  Bytes bytes = {static_cast<unsigned char>(text.size() >> 8),
                 static_cast<unsigned char>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

Bytes Identification(std::int32_t number, const std::string& name, std::int32_t extra1,
                     std::int32_t extra2) {
  return Cat({Int(number), Str(name), Int(extra1), Int(extra2)});
}

// ---- The checks. ----

Bytes Body(const MessageWriter& writer) {
  Bytes body(static_cast<std::size_t>(writer.Size()));
  writer.CopyTo(body.data());
  return body;
}

void Load(MessageReader& reader, const Bytes& bytes, std::size_t from, std::size_t to) {
  auto* block = new unsigned char[to - from + 1];
  if (to > from) std::memcpy(block, bytes.data() + from, to - from);
  reader.Adopt(block, static_cast<std::int32_t>(to - from));
}

// Decodes bytes[from, to) as a Message; true when Decode said all fields were there.
template <class Message>
bool DecodesWhole(const Bytes& bytes, std::size_t from, std::size_t to, Message& decoded,
                  std::int32_t* left = nullptr) {
  MessageReader reader;
  Load(reader, bytes, from, to);
  const bool whole = Decode(reader, decoded);
  if (left != nullptr) *left = reader.Remaining();
  return whole;
}

// `fixedEnd`: where the fields end that a cut must not reach into; a request whose last field
// runs to the end of the body still decodes when cut within that field.
template <class Request>
void CheckRequest(const char* name, const Request& request, const Bytes& wire,
                  std::size_t fixedEnd = 0) {
  SCOPED_TRACE(name);
  MessageWriter writer;
  EXPECT_TRUE(EncodeRequest(writer, request));
  EXPECT_EQ(Body(writer), wire);

  ASSERT_GE(wire.size(), 4u);
  EXPECT_EQ(wire, Cat({Int(Request::kProcedure), Bytes(wire.begin() + 4, wire.end())}))
      << "the body must open with the procedure number";
  Request decoded;
  std::int32_t left = -1;
  EXPECT_TRUE(DecodesWhole(wire, 4, wire.size(), decoded, &left));
  EXPECT_EQ(decoded, request);
  EXPECT_EQ(left, 0);

  const std::size_t mustFailBefore = fixedEnd == 0 ? wire.size() : fixedEnd;
  for (std::size_t cut = 4; cut < mustFailBefore; ++cut) {
    Request partial;
    EXPECT_FALSE(DecodesWhole(wire, 4, cut, partial)) << "cut after " << cut << " bytes";
  }
}

template <class Reply>
void CheckReply(const char* name, const Reply& reply, const Bytes& wire) {
  SCOPED_TRACE(name);
  MessageWriter writer;
  EXPECT_TRUE(EncodeReply(writer, reply));
  EXPECT_EQ(Body(writer), wire);

  Reply decoded;
  std::int32_t left = -1;
  EXPECT_TRUE(DecodesWhole(wire, 0, wire.size(), decoded, &left));
  EXPECT_EQ(decoded, reply);
  EXPECT_EQ(left, 0);
  for (std::size_t cut = 0; cut < wire.size(); ++cut) {
    Reply partial;
    EXPECT_FALSE(DecodesWhole(wire, 0, cut, partial)) << "cut after " << cut << " bytes";
  }
}

// Walks the entry's field kinds over the fields' bytes: they must account for every byte.
void ExpectKindsCover(int entry, const Bytes& fields) {
  MessageReader reader;
  Load(reader, fields, 0, fields.size());
  for (const EventFieldKind kind : EventFieldKinds(entry)) {
    std::int32_t number = 0;
    std::uint16_t word = 0;
    std::string text;
    switch (kind) {
      case EventFieldKind::Int32:
        EXPECT_TRUE(reader.GetInt32(number));
        break;
      case EventFieldKind::Int16:
        EXPECT_TRUE(reader.GetUInt16(word));
        break;
      case EventFieldKind::String:
        EXPECT_TRUE(reader.GetString(text));
        break;
      case EventFieldKind::PackedName:
        EXPECT_TRUE(reader.GetInt32(number) && reader.GetInt32(number));
        break;
    }
  }
  EXPECT_EQ(reader.Remaining(), 0) << "the field kinds of " << EventName(entry);
}

template <class Event>
void CheckEvent(int entry, const Event& event, const Bytes& fields) {
  SCOPED_TRACE(EventName(entry));
  MessageWriter writer;
  EXPECT_TRUE(EncodeEvent(writer, event));
  EXPECT_EQ(Body(writer), fields);
  ExpectKindsCover(entry, fields);

  MessageReader reader;
  Load(reader, fields, 0, fields.size());
  Event decoded;
  DecodeEvent(reader, decoded);
  EXPECT_EQ(decoded, event);
  EXPECT_EQ(reader.Remaining(), 0);

  MessageReader empty;
  Load(empty, fields, 0, 0);
  Event missing;
  DecodeEvent(empty, missing);
  EXPECT_EQ(missing, Event{}) << "fields that are not there are 0 or none";
}

const std::string kWithNul("a\0b", 3);

TEST(MessageRoundTrip, NetworkManagerRequests) {
  CheckRequest("get int", NmGetIntSettingRequest{"SNMP", "PollInterval", -7},
               Cat({Int(701), Str("SNMP"), Str("PollInterval"), Int(-7)}));
  CheckRequest("get string", NmGetStringSettingRequest{"S", "", kWithNul},
               Cat({Int(702), Str("S"), Str(""), Str(kWithNul)}));
  CheckRequest("query path", NmQueryPathRequest{kNmHelpDocumentSelector, "index.html"},
               Cat({Int(710), Int(4), Str("index.html")}));
  CheckRequest("set int", NmSetIntSettingRequest{"A", "B", 2147483647},
               Cat({Int(711), Str("A"), Str("B"), Int(2147483647)}));
  CheckRequest("set string", NmSetStringSettingRequest{"A", "Community", "\x01\xff"},
               Cat({Int(712), Str("A"), Str("Community"), Str("\x01\xff")}));
  CheckRequest("install dir", NmGetInstallDirRequest{}, Int(713));
  CheckRequest("list units", NmListUnitsRequest{-1}, Cat({Int(803), Int(-1)}));
}

TEST(MessageRoundTrip, NetworkManagerReplies) {
  CheckReply("int", NmIntReply{-60}, Int(-60));
  CheckReply("text", NmTextReply{"/opt/kt/"}, Str("/opt/kt/"));
  CheckReply("empty text", NmTextReply{}, Str(""));
  CheckReply("stored", NmStoredReply{true}, Flag(true));
  CheckReply("not stored", NmStoredReply{false}, Flag(false));
  CheckReply("no unit", NmListUnitsReply{}, Flag(false));
  const NmListUnitsReply unit{
      true, NmUnitEntry{3, "NODE1", "10.0.0.1", "FRAD", "GW", 2, {16, 17, 18, 19, -1}, 1}};
  CheckReply("a unit", unit,
             Cat({Flag(true), Int(3), Str("NODE1"), Str("10.0.0.1"), Str("FRAD"), Str("GW"), Int(2),
                  Int(16), Int(17), Int(18), Int(19), Int(-1), Int(1)}));
}

TEST(MessageRoundTrip, UnitNameAloneLeavesTheAttributesUnread) {
  const Bytes wire = Cat({Flag(true), Int(3), Str("NODE1"), Str("10.0.0.1")});
  MessageReader reader;
  Load(reader, wire, 0, wire.size());
  NmListUnitsReply reply;
  EXPECT_TRUE(DecodeUnitName(reader, reply));
  EXPECT_EQ(reply.unit.nextCursor, 3);
  EXPECT_EQ(reply.unit.name, "NODE1");
  EXPECT_EQ(reader.Remaining(), static_cast<std::int32_t>(Str("10.0.0.1").size()));

  for (const Bytes& notListed : {Flag(false), Cat({Flag(true), Int(3)}), Bytes{}}) {
    MessageReader cut;
    Load(cut, notListed, 0, notListed.size());
    NmListUnitsReply partial;
    EXPECT_FALSE(DecodeUnitName(cut, partial)) << notListed.size() << " bytes";
  }
}

TEST(MessageRoundTrip, ProcessManagerRequests) {
  const ProgramIdentification viewer{26, "kestrix", -1, 2};
  const Bytes viewerBytes = Identification(26, "kestrix", -1, 2);
  CheckRequest("procedure 2", PmProcedure2Request{}, Int(2));
  CheckRequest("register", PmRegisterRequest{65535, "Windows", viewer},
               Cat({Int(3), Word16(65535), Str("Windows"), viewerBytes}));
  CheckRequest("procedure 4", PmProcedure4Request{5001}, Cat({Int(4), Word16(5001)}));
  CheckRequest("start", PmStartProgramRequest{"Windows", viewer, "-u NODE1"},
               Cat({Int(7), Str("Windows"), viewerBytes, Str("-u NODE1")}));
  CheckRequest("event id", PmGetEventIdRequest{"wm_CloseNow"}, Cat({Int(12), Str("wm_CloseNow")}));
  CheckRequest("procedure 13", PmProcedure13Request{-3}, Cat({Int(13), Int(-3)}));
  CheckRequest("find window", PmFindWindowRequest{26, "kestrix"},
               Cat({Int(14), Int(26), Str("kestrix")}));
  CheckRequest("procedure 15", PmProcedure15Request{viewer, ""},
               Cat({Int(15), viewerBytes, Str("")}));
  const Bytes fields = Cat({Int(1), Str("x")});
  const Bytes sendHead = Cat({Int(1000), Int(26), Str("wm_Launch32")});
  CheckRequest("send event", PmSendEventRequest{26, "wm_Launch32", fields}, Cat({sendHead, fields}),
               sendHead.size());
  CheckRequest("send event without fields", PmSendEventRequest{26, "wm_CloseNow", {}},
               Cat({Int(1000), Int(26), Str("wm_CloseNow")}));
  CheckRequest("registered count", PmRegisteredCountRequest{26}, Cat({Int(1001), Int(26)}));
}

TEST(MessageRoundTrip, ProcessManagerReplies) {
  CheckReply("nothing", PmEmptyReply{}, Bytes{});
  CheckReply("flag", PmFlagReply{true}, Flag(true));
  CheckReply("start", PmStartProgramReply{false, "/bin/kestrix -u NODE1"},
             Cat({Flag(false), Str("/bin/kestrix -u NODE1")}));
  CheckReply("number", PmNumberReply{0x5001}, Int(0x5001));
  CheckReply("window", PmFindWindowReply{65535}, Word16(65535));
  CheckReply("none registered", PmRegisteredCountReply{}, Int(0));
  CheckReply("two registered", PmRegisteredCountReply{{5001, 65535}},
             Cat({Int(2), Word16(5001), Word16(65535)}));
}

TEST(MessageRoundTrip, RegisteredCountRefusesACountThePortsDoNotBackUp) {
  for (const Bytes& wire : {Int(-1), Cat({Int(2), Word16(5001)}), Int(0x7FFFFFFF)}) {
    PmRegisteredCountReply reply;
    EXPECT_FALSE(DecodesWhole(wire, 0, wire.size(), reply)) << wire.size() << " bytes";
  }
}

TEST(MessageRoundTrip, Events) {
  CheckEvent(kEventChildStarted, ChildStartedEvent{1, kWithNul, -2, 3, 65535},
             Cat({Int(1), Str(kWithNul), Int(-2), Int(3), Word16(65535)}));
  CheckEvent(kEventChildEnded, ChildEndedEvent{1, "kestrix", 2, 3},
             Cat({Int(1), Str("kestrix"), Int(2), Int(3)}));
  CheckEvent(kEventShowUnit, ShowUnitEvent{"NODE1"}, Str("NODE1"));
  CheckEvent(kEventLaunch32, Launch32Event{7, ""}, Cat({Int(7), Str("")}));
  CheckEvent(kEventNmOvMapStatus, NmOvMapStatusEvent{-1}, Int(-1));
  CheckEvent(kEventScheduleChange, TwoNumberEvent{4, 5}, Cat({Int(4), Int(5)}));
  CheckEvent(kEventUpdateDest, TwoNumberEvent{6, 7}, Cat({Int(6), Int(7)}));
  // The packed words of "NODE1": N O D, E 1, and nothing in the third (wParam first on the wire).
  const std::int32_t nod = (14 * 40 + 15) * 40 + 4;
  const std::int32_t e1 = 5 * 40 + 28;
  for (const int entry : {kEventCfgDbChange, kEventAgentConsStatus, kEventNoAgentConsStatus}) {
    const PackedNameEvent event = PackedNameEvent::OfName("NODE1");
    CheckEvent(entry, event, Cat({Int(0), Int(e1 << 16 | nod)}));
    char name[kPackedNameCapacity];
    event.Name(name);
    EXPECT_STREQ(name, "NODE1");
  }
  for (const int entry : {kEventCloseNow, kEventPmActivate}) {
    EXPECT_TRUE(EventFieldKinds(entry).empty()) << EventName(entry);
  }
}

TEST(MessageRoundTrip, EventDatagramIsTheIdThenTheFields) {
  EXPECT_EQ(EventDatagram(0x5005, Str("NODE1")), Cat({Int(0x5005), Str("NODE1")}));
  EXPECT_EQ(EventDatagram(-1, {}), Int(-1));
}

TEST(MessageRoundTrip, EventNamesAndEntries) {
  for (int entry = 1; entry <= kEventEntryCount; ++entry) {
    ASSERT_NE(EventName(entry), nullptr);
    EXPECT_EQ(EntryOfName(EventName(entry)), entry);
  }
  EXPECT_STREQ(EventName(kEventCloseNow), "wm_CloseNow");
  EXPECT_STREQ(EventName(kEventNoAgentConsStatus), "wm_NoAgentConsStatus");
  EXPECT_EQ(EventName(0), nullptr);
  EXPECT_EQ(EventName(kEventEntryCount + 1), nullptr);
  EXPECT_EQ(EntryOfName("wm_Other"), 0);
  EXPECT_EQ(EntryOfName(nullptr), 0);
  EXPECT_TRUE(EventFieldKinds(0).empty());
}

}  // namespace
