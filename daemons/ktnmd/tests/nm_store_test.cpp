/*
 * Exercises the settings and unit store on a real database file: what survives closing, which
 * names count as equal, and when a reader sees a write. The fixture holds one open store, and some
 * tests open a second one on the same file to stand for another process. Reads share a snapshot
 * that lasts until EndReads, a write by the same store, or its age limit, so the order of reads
 * and writes in a test matters. A lookup that finds nothing still succeeds and leaves its optional
 * empty; false means the call failed.
 */
#include "daemons/ktnmd/nm_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "daemons/ktnmd/tests/store_fixture.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace ktnmd {
namespace {

// Within namespace ktnmd, testing:: names ktnmd::testing and not gtest's ::testing.
class NmStoreTest : public testing::StoreFixture {};

// The kind is part of the value: 120 must come back as an integer, and an empty text as a text,
// not as a missing setting. Reopening makes the reads come from the file.
TEST_F(NmStoreTest, SettingsKeepTheirKindAndOutliveTheStore) {
  EXPECT_FALSE(Get("SNMP", "PollInterval").has_value());
  ASSERT_TRUE(m_store->SetInteger("SNMP", "PollInterval", 120));
  ASSERT_TRUE(m_store->SetInteger("SNMP", "Negative", -7));
  ASSERT_TRUE(m_store->SetText("KTAlarms", "KestrixFileName", "Alarms"));
  ASSERT_TRUE(m_store->SetText("KTAlarms", "Empty", ""));
  Reopen();
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{120}));
  EXPECT_EQ(Get("SNMP", "Negative"), SettingValue(std::int64_t{-7}));
  EXPECT_EQ(Get("KTAlarms", "KestrixFileName"), SettingValue(std::string("Alarms")));
  EXPECT_EQ(Get("KTAlarms", "Empty"), SettingValue(std::string()));
}

// A write with such a name fails, while a read with one succeeds and finds nothing. "S"/"a" is
// stored so that a name cut at its NUL byte would have something to find.
TEST_F(NmStoreTest, NamesHoldingANulByteAreNoSettings) {
  const std::string withNul("a\0b", 3);
  EXPECT_FALSE(m_store->SetInteger("S", withNul, 1));
  EXPECT_FALSE(m_store->SetText(withNul, "K", "x"));
  ASSERT_TRUE(m_store->SetInteger("S", "a", 5));
  EXPECT_EQ(Get("S", "a"), SettingValue(std::int64_t{5}));
  // Without the guard "a\0c" would find the setting "a".
  std::optional<SettingValue> value;
  ASSERT_TRUE(m_store->GetSetting("S", std::string("a\0c", 3), value));
  EXPECT_FALSE(value.has_value());
}

TEST_F(NmStoreTest, ReadsShareATransactionUntilEndReadsAndAWriteEndsIt) {
  ASSERT_TRUE(m_store->SetInteger("SNMP", "PollInterval", 1));
  std::string error;
  const std::unique_ptr<NmStore> other = NmStore::Open(m_dir.File("store.db"), &error);
  ASSERT_NE(other, nullptr) << error;

  // The first read opens the snapshot. It has to come before the other store's write, or the later
  // read of 1 would prove nothing.
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{1}));
  // Another process may write while the reads of a round share their snapshot.
  ASSERT_TRUE(other->SetInteger("SNMP", "PollInterval", 2));
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{1}));
  m_store->EndReads();
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{2}));

  // The store's own write, in the middle of a round, is committed at once and read back.
  ASSERT_TRUE(m_store->SetInteger("SNMP", "PollInterval", 3));
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{3}));
  // The other store sees 3 without any further call on m_store, so the write did not wait for
  // EndReads.
  std::optional<SettingValue> seen;
  ASSERT_TRUE(other->GetSetting("SNMP", "PollInterval", seen));
  EXPECT_EQ(seen, SettingValue(std::int64_t{3}));
  m_store->EndReads();
  // Ending reads when none are open has to be harmless.
  m_store->EndReads();
}

TEST_F(NmStoreTest, RepeatedReadsOfASnapshotAnswerAsTheStoreDoes) {
  std::string error;
  const std::unique_ptr<NmStore> other = NmStore::Open(m_dir.File("store.db"), &error);
  ASSERT_NE(other, nullptr) << error;
  ASSERT_TRUE(m_store->SetInteger("SNMP", "PollInterval", 1));

  // This miss and the read below it share one snapshot, which the write of QueryRetry ends. A
  // remembered miss that outlived the write would hide the 4.
  EXPECT_FALSE(Get("SNMP", "QueryRetry").has_value());
  EXPECT_EQ(Get("snmp", "POLLINTERVAL"), SettingValue(std::int64_t{1}));
  // Nothing found is an answer of the snapshot too, until the store's own write ends it.
  ASSERT_TRUE(m_store->SetInteger("SNMP", "QueryRetry", 4));
  EXPECT_EQ(Get("Snmp", "queryretry"), SettingValue(std::int64_t{4}));

  // A busy daemon never calls EndReads: the snapshot still ages out.
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{1}));
  ASSERT_TRUE(other->SetText("SNMP", "PollInterval", "2"));
  other->EndReads();
  // The clock is the fixture's m_now, so no real time passes. The snapshot was opened before this
  // step: one millisecond short of kReadsShareFor it still answers 1, and at exactly
  // kReadsShareFor it is over and the text "2" is read.
  m_now += kReadsShareFor - std::chrono::milliseconds(1);
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{1}));
  m_now += std::chrono::milliseconds(1);
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::string("2")));
}

// A name holds one value of one kind. Integer 2 and text "2" compare unequal, so a write that kept
// the old kind would fail here.
TEST_F(NmStoreTest, WriteReplacesValueAndKind) {
  ASSERT_TRUE(m_store->SetText("CP", "LogFile", "two"));
  ASSERT_TRUE(m_store->SetInteger("CP", "LogFile", 2));
  EXPECT_EQ(Get("CP", "LogFile"), SettingValue(std::int64_t{2}));
  ASSERT_TRUE(m_store->SetText("CP", "LogFile", "2"));
  EXPECT_EQ(Get("CP", "LogFile"), SettingValue(std::string("2")));
}

TEST_F(NmStoreTest, SectionsAndKeysIgnoreCaseAsProfileFilesDo) {
  ASSERT_TRUE(m_store->SetInteger("NetServe", "MaxSessions1", 10));
  ASSERT_TRUE(m_store->SetInteger("NETSERVE", "maxsessions1", 11));
  EXPECT_EQ(Get("netserve", "MAXSESSIONS1"), SettingValue(std::int64_t{11}));
  // Names match as a whole: a different last digit or a missing last letter finds nothing.
  EXPECT_FALSE(Get("NetServe", "MaxSessions2").has_value());
  EXPECT_FALSE(Get("NetServ", "MaxSessions1").has_value());
}

TEST_F(NmStoreTest, TextsKeepEveryByteAndQuotesAreJustBytes) {
  // A scrambled community name can hold any byte, NUL and high bytes included.
  const char bytes[] = "\x9d\xa0\x00\xff'; DROP TABLE settings; --";
  // The size is taken from the array, less the literal's own terminator, because the NUL among the
  // bytes would otherwise end the text after two of them.
  const std::string scrambled(bytes, sizeof bytes - 1);
  ASSERT_TRUE(m_store->SetText("NetMgr", "FradCommunity", scrambled));
  // Section and key hold quotes too, so names have to reach the database as data just as values
  // do.
  ASSERT_TRUE(m_store->SetText("a'b", "\"k\"", "v"));
  Reopen();
  EXPECT_EQ(Get("NetMgr", "FradCommunity"), SettingValue(scrambled));
  EXPECT_EQ(Get("a'b", "\"k\""), SettingValue(std::string("v")));
}

TEST_F(NmStoreTest, UnitsComeInNameOrderByPosition) {
  UnitRecord node2{"NODE2", "10.0.0.2", "F100", "HOSTA", 1, {16, 17, 0, 0, 0}, 1};
  UnitRecord alpha{"ALPHA", "", "", "", 0, {}, 0};
  UnitRecord node10{"NODE10", "10.0.0.10", "F220", "HOSTB", 255, {1, 2, 3, 4, 65535}, 255};
  for (const UnitRecord& unit : {node2, alpha, node10}) ASSERT_TRUE(m_store->PutUnit(unit));
  // Putting a unit whose name exists replaces it: the walk below must give three units, not four,
  // with the new status.
  node2.status = 2;
  ASSERT_TRUE(m_store->PutUnit(node2));
  Reopen();
  std::vector<UnitRecord> walked;
  for (std::int64_t position = 0;; ++position) {
    std::optional<UnitRecord> unit;
    ASSERT_TRUE(m_store->UnitAt(position, unit));
    if (!unit) break;
    walked.push_back(*unit);
  }
  // Names are ordered as text, not by number: NODE10 comes before NODE2 because '1' sorts before
  // '2'.
  EXPECT_EQ(walked, (std::vector<UnitRecord>{alpha, node10, node2}));
  std::optional<UnitRecord> none;
  ASSERT_TRUE(m_store->UnitAt(-1, none));
  EXPECT_FALSE(none.has_value());
}

// Between Begin and Rollback a write is not committed at once, as it is on its own. The read
// afterwards must not find the 5 in the file or in anything remembered.
TEST_F(NmStoreTest, RolledBackWritesLeaveNothing) {
  ASSERT_TRUE(m_store->Begin());
  ASSERT_TRUE(m_store->SetInteger("SNMP", "QueryRetry", 5));
  m_store->Rollback();
  EXPECT_FALSE(Get("SNMP", "QueryRetry").has_value());
}

TEST_F(NmStoreTest, StoreAndJournalAreForTheOwnerAlone) {
  // The write puts the text into the journal, and the store stays open because SQLite removes the
  // -wal file when the last connection closes.
  ASSERT_TRUE(m_store->SetText("NetMgr", "FradCommunity", "\xb4\xb1"));
  for (const char* name : {"store.db", "store.db-wal"}) {
    struct stat status {};
    ASSERT_EQ(stat(m_dir.File(name).c_str(), &status), 0) << name;
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
  }
}

// Open reports failure by returning null and filling the error text, which has to name the path
// for a missing directory. The second case is a file that exists but holds no database.
TEST(NmStoreOpenTest, StoreThatCannotBeOpenedIsAClearError) {
  kt_testing::TempDirectory dir;
  std::string error;
  EXPECT_EQ(NmStore::Open(dir.File("no/such/dir/store.db"), &error), nullptr);
  EXPECT_NE(error.find("no/such/dir/store.db"), std::string::npos) << error;

  ASSERT_TRUE(kt_testing::WriteTextFile(dir.File("text.db"), "this is not a database\n"));
  EXPECT_EQ(NmStore::Open(dir.File("text.db"), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ktnmd
