/*
 * Exercises the network-manager procedures without a process or a socket: request bytes go
 * straight into a dispatcher, and the reply is read back field by field. The procedures work on a
 * real store in a temporary directory, so a test can prepare or inspect that store directly and
 * tell what a request did from what it answered. A reply starts with a result code, 0 for success,
 * and in the refusals tested here nothing follows it. Reading a field moves on to the next one, so
 * the order of the reads in a test is the wire format it checks.
 */
#include "daemons/ktnmd/nm_procedures.h"

#include <gtest/gtest.h>

#include "daemons/testing/nm_requests.h"
#include "testing/temp_directory.h"

namespace ktnmd {
namespace {

using daemons::testing::Bytes;
using Reply = daemons::testing::ReplyFields;
namespace requests = daemons::testing;

class NmProceduresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    m_store = NmStore::Open(m_dir.File("store.db"), &error);
    // A fatal failure leaves SetUp before the null store is dereferenced, and gtest then skips the
    // test body.
    ASSERT_NE(m_store, nullptr) << error;
    AddNmProcedures(m_dispatcher, *m_store, "/opt/tavrin/", "/opt/tavrin/help/");
  }
  // The reply comes back unread, so a caller has to take the result code with Int() first even
  // when it only wants the value behind it.
  Reply Call(const Bytes& request) { return Reply(m_dispatcher.Dispatch(1, request)); }
  Reply GetInt(const std::string& section, const std::string& key, std::int32_t fallback) {
    return Call(requests::GetIntRequest(section, key, fallback));
  }
  Reply GetString(const std::string& section, const std::string& key, const std::string& fallback) {
    return Call(requests::GetStringRequest(section, key, fallback));
  }
  Reply SetInt(const std::string& section, const std::string& key, std::int32_t value) {
    return Call(requests::SetIntRequest(section, key, value));
  }
  Reply SetString(const std::string& section, const std::string& key, const std::string& value) {
    return Call(requests::SetStringRequest(section, key, value));
  }
  Reply QueryPath(std::int32_t selector, const std::string& fileName) {
    return Call(requests::QueryPathRequest(selector, fileName));
  }
  Reply ListUnits(std::int32_t cursor) { return Call(requests::ListUnitsRequest(cursor)); }

  // Members are destroyed in reverse order: the dispatcher with its procedures, then the store
  // they work on, then the directory that holds the store's file.
  kt_testing::TempDirectory m_dir;
  std::unique_ptr<NmStore> m_store;
  daemons::ProcedureDispatcher m_dispatcher;
};

TEST_F(NmProceduresTest, IntegerSettingIsStoredAndReadBack) {
  Reply set = SetInt("SNMP", "PollInterval", 120);
  EXPECT_EQ(set.Int(), 0);
  EXPECT_TRUE(set.Bool());
  EXPECT_EQ(set.Left(), 0);
  Reply get = GetInt("SNMP", "PollInterval", 60);
  EXPECT_EQ(get.Int(), 0);
  EXPECT_EQ(get.Int(), 120);
  EXPECT_EQ(get.Left(), 0);
}

// The two integer reads pass different defaults: had the first one stored its 3, the second would
// answer 3 instead of 4. For the text the store itself is asked, because a reply of "Kestrix"
// looks the same whether it was stored or is the default.
TEST_F(NmProceduresTest, MissingSettingAnswersTheDefaultWithoutStoringIt) {
  Reply first = GetInt("SNMP", "QueryRetry", 3);
  EXPECT_EQ(first.Int(), 0);
  EXPECT_EQ(first.Int(), 3);
  Reply second = GetInt("SNMP", "QueryRetry", 4);
  second.Int();
  EXPECT_EQ(second.Int(), 4);
  Reply text = GetString("KTAlarms", "KestrixFileName", "Kestrix");
  EXPECT_EQ(text.Int(), 0);
  EXPECT_EQ(text.String(), "Kestrix");
  std::optional<SettingValue> stored;
  ASSERT_TRUE(m_store->GetSetting("KTAlarms", "KestrixFileName", stored));
  EXPECT_FALSE(stored.has_value());
}

TEST_F(NmProceduresTest, ReadsOfTheOtherKindConvertOrFallBack) {
  // 701 on a text: a whole decimal number is that number, anything else the default.
  // 702 on an integer: its decimal text.
  ASSERT_TRUE(m_store->SetText("S", "NumberText", " 42 "));
  ASSERT_TRUE(m_store->SetText("S", "Word", "12abc"));
  ASSERT_TRUE(m_store->SetText("S", "Empty", ""));
  ASSERT_TRUE(m_store->SetInteger("S", "Integer", -15));
  struct Case {
    const char* key;
    std::int32_t asInt;
    const char* asText;
  };
  // The defaults 99 and "fallback" equal no stored value, so they appear only where the default
  // was answered. "12abc" must not be read as 12. The empty text gives 99 as a number but stays ""
  // as a text, because the setting exists.
  const Case cases[] = {
      {"NumberText", 42, " 42 "},
      {"Word", 99, "12abc"},
      {"Empty", 99, ""},
      {"Integer", -15, "-15"},
  };
  for (const Case& c : cases) {
    Reply integer = GetInt("S", c.key, 99);
    EXPECT_EQ(integer.Int(), 0);
    EXPECT_EQ(integer.Int(), c.asInt) << c.key;
    Reply text = GetString("S", c.key, "fallback");
    EXPECT_EQ(text.Int(), 0);
    EXPECT_EQ(text.String(), c.asText) << c.key;
  }
}

TEST_F(NmProceduresTest, ScrambledCommunityIsStoredByteForByte) {
  // The length is given because the third byte is NUL, where a string built from the bare literal
  // would end.
  const std::string scrambled("\xb4\xb1\x00\xad\xc0\x7f", 6);
  Reply set = SetString("NetMgr", "FradCommunity", scrambled);
  EXPECT_EQ(set.Int(), 0);
  EXPECT_TRUE(set.Bool());
  std::optional<SettingValue> stored;
  ASSERT_TRUE(m_store->GetSetting("NetMgr", "FradCommunity", stored));
  EXPECT_EQ(stored, SettingValue(scrambled));
  Reply get = GetString("netmgr", "fradcommunity", "");
  get.Int();
  EXPECT_EQ(get.String(), scrambled);
}

TEST_F(NmProceduresTest, PathsEndWithTheSeparator) {
  Reply directory = Call(requests::InstallDirRequest());
  EXPECT_EQ(directory.Int(), 0);
  EXPECT_EQ(directory.String(), "/opt/tavrin/");

  struct Case {
    std::int32_t selector;
    const char* fileName;
    const char* path;
  };
  // A refused selector or file name is no error on the wire: the result is still 0 and the path is
  // empty. Names that are empty, "..", or hold a slash are refused, so an answered path stays
  // directly inside the help directory.
  const Case cases[] = {
      {4, "FradSNMP.htm", "/opt/tavrin/help/FradSNMP.htm"},
      {1, "FradSNMP.htm", ""},
      {4, "", ""},
      {4, "..", ""},
      {4, "../../etc/passwd", ""},
      {4, "sub/page.htm", ""},
  };
  for (const Case& c : cases) {
    Reply path = QueryPath(c.selector, c.fileName);
    EXPECT_EQ(path.Int(), 0);
    EXPECT_EQ(path.String(), c.path) << c.selector << " " << c.fileName;
  }
  EXPECT_EQ(InstallDirectoryWithSlash("/srv/kt"), "/srv/kt/");
  EXPECT_EQ(InstallDirectoryWithSlash("/srv/kt/"), "/srv/kt/");
}

// NODE2 is stored first, yet HQ has to come first in the walk.
TEST_F(NmProceduresTest, UnitsAreWalkedByCursorInNameOrder) {
  ASSERT_TRUE(m_store->PutUnit({"NODE2", "10.0.0.2", "F100", "HOSTA", 1, {16, 17, 0, 0, 0}, 1}));
  ASSERT_TRUE(m_store->PutUnit({"HQ", "10.0.0.1", "F400", "HOSTB", 4, {500, 0, 0, 0, 65535}, 2}));
  Reply first = ListUnits(0);
  EXPECT_EQ(first.Int(), 0);
  EXPECT_TRUE(first.Bool());
  // The cursor for the next request stands before the unit's own fields. It is sent back as
  // received, so the test does not depend on its value.
  const std::int32_t next = first.Int();
  EXPECT_EQ(first.String(), "HQ");
  EXPECT_EQ(first.String(), "10.0.0.1");
  EXPECT_EQ(first.String(), "F400");
  EXPECT_EQ(first.String(), "HOSTB");
  EXPECT_EQ(first.Int(), 4);
  // All five numbers travel, zeros included, and 65535 must not come back as -1.
  for (std::int32_t dlci : {500, 0, 0, 0, 65535}) EXPECT_EQ(first.Int(), dlci);
  EXPECT_EQ(first.Int(), 2);
  EXPECT_EQ(first.Left(), 0);

  Reply second = ListUnits(next);
  second.Int();
  EXPECT_TRUE(second.Bool());
  const std::int32_t afterLast = second.Int();
  EXPECT_EQ(second.String(), "NODE2");

  // Past the last unit, below zero and far out of range all end the walk in the same way: result
  // 0, false, and no further field.
  for (std::int32_t cursor : {afterLast, -1, 1000}) {
    Reply end = ListUnits(cursor);
    EXPECT_EQ(end.Int(), 0);
    EXPECT_FALSE(end.Bool());
    EXPECT_EQ(end.Left(), 0) << cursor;
  }
}

// Bytes 2 and 3 hold the procedure number, high byte first: 0x02bd is 2 * 256 + 189 = 701. The
// whole reply is compared as raw bytes, so the four bytes of -2 must stand alone.
TEST_F(NmProceduresTest, RequestsEndingEarlyAreAnsweredWithMinusTwoOnly) {
  const std::vector<Bytes> bodies = {
      {0, 0, 0x02, 0xbd},                                 // 701, nothing more
      {0, 0, 0x02, 0xbd, 0, 4, 'S', 'N', 'M', 'P'},       // 701, no key
      {0, 0, 0x02, 0xbd, 0, 1, 'S', 0, 1, 'K', 0, 0},     // 701, default cut short
      {0, 0, 0x02, 0xbe, 0, 9, 'S'},                      // 702, section shorter than announced
      {0, 0, 0x02, 0xc6, 0, 0, 0},                        // 710, selector cut short
      {0, 0, 0x02, 0xc7, 0, 1, 'S', 0, 1, 'K'},           // 711, no value
      {0, 0, 0x02, 0xc8, 0, 1, 'S', 0, 1, 'K', 0xff, 0},  // 712, negative length
      {0, 0, 0x03, 0x23, 0, 0},                           // 803, cursor cut short
  };
  for (const Bytes& body : bodies) {
    const Bytes reply = m_dispatcher.Dispatch(1, body);
    EXPECT_EQ(reply, Bytes({0xff, 0xff, 0xff, 0xfe}))
        << "procedure " << int{body[2]} * 256 + body[3];
  }
  // Both incomplete writes, 711 and 712, name the setting S/K, so a write made before the value
  // was fully read would show here.
  std::optional<SettingValue> stored;
  ASSERT_TRUE(m_store->GetSetting("S", "K", stored));
  EXPECT_FALSE(stored.has_value());
}

TEST_F(NmProceduresTest, NamesHoldingANulByteAreRefusedAndStoreNothing) {
  const std::string withNul("a\0b", 3);
  const std::string otherWithNul("a\0c", 3);
  // Lookup of a name before :: ignores variables, so requests:: still means the namespace although
  // the array of that name is already declared.
  const Bytes requests[] = {requests::SetIntRequest("S", withNul, 1),
                            requests::SetStringRequest(withNul, "K", "x"),
                            requests::GetIntRequest("S", otherWithNul, 7),
                            requests::GetStringRequest(otherWithNul, "K", "d")};
  for (const Bytes& request : requests) {
    // The two reads are refused as well: their defaults 7 and "d" are not sent back.
    Reply reply = Call(request);
    EXPECT_EQ(reply.Int(), kNmResultBadSettingName);
    EXPECT_EQ(reply.Left(), 0);
  }
  // The names before the NUL byte are settings of their own, untouched.
  std::optional<SettingValue> stored;
  ASSERT_TRUE(m_store->GetSetting("S", "a", stored));
  EXPECT_FALSE(stored.has_value());
  ASSERT_TRUE(m_store->GetSetting("a", "K", stored));
  EXPECT_FALSE(stored.has_value());
}

}  // namespace
}  // namespace ktnmd
