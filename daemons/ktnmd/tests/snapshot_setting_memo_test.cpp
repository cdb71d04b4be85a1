/*
 * Checks the memo that keeps answers to setting reads. Remember files an answer under section and
 * key, Find returns a pointer to it or null, and Clear drops everything. Names have to match
 * exactly as the store matches them, or the memo would answer differently from the store. At its
 * limits the memo refuses new answers and keeps the old ones.
 */
#include "daemons/ktnmd/snapshot_setting_memo.h"

#include <gtest/gtest.h>

namespace ktnmd {
namespace {

TEST(SnapshotSettingMemoTest, NamesMatchAsTheStoreMatchesThem) {
  SnapshotSettingMemo memo;
  memo.Remember("SNMP", "PollInterval", SettingValue(std::int64_t{75}));
  memo.Remember("ab", "c", SettingValue(std::string("first")));
  memo.Remember("NetMgr", "Absent", std::nullopt);
  // 0xc9 and 0xe9 differ by 0x20, just as ASCII upper and lower case do, so careless folding would
  // match them.
  memo.Remember("K\xc9", "x", SettingValue(std::int64_t{1}));

  struct Case {
    const char* section;
    const char* key;
    bool found;
  };
  const Case cases[] = {
      {"snmp", "POLLINTERVAL", true},
      {"SNMP", "PollIntervaL", true},
      {"SNMP", "PollInterva", false},
      // The boundary between section and key is part of the name.
      {"a", "bc", false},
      {"abc", "", false},
      {"AB", "C", true},
      // Only ASCII letters fold, as in the store's comparison.
      {"k\xc9", "X", true},
      {"K\xe9", "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(memo.Find(c.section, c.key) != nullptr, c.found) << c.section << "/" << c.key;
  }
  // Two kinds of nothing: a null pointer means not remembered, while an empty optional means the
  // setting is known to be absent.
  const std::optional<SettingValue>* absent = memo.Find("netmgr", "absent");
  ASSERT_NE(absent, nullptr);
  EXPECT_FALSE(absent->has_value());
  EXPECT_EQ(*memo.Find("Ab", "C"), SettingValue(std::string("first")));

  memo.Clear();
  EXPECT_EQ(memo.Find("SNMP", "PollInterval"), nullptr);
}

TEST(SnapshotSettingMemoTest, StopsRememberingAtItsCapacity) {
  SnapshotSettingMemo memo;
  for (std::size_t i = 0; i < SnapshotSettingMemo::kCapacity + 10; ++i)
    memo.Remember("S", "K" + std::to_string(i), SettingValue(static_cast<std::int64_t>(i)));
  EXPECT_EQ(memo.Size(), SnapshotSettingMemo::kCapacity);
  EXPECT_NE(memo.Find("S", "K0"), nullptr);
  // Indexes 0 to kCapacity - 1 fit, so this is the first key refused.
  EXPECT_EQ(memo.Find("S", "K" + std::to_string(SnapshotSettingMemo::kCapacity)), nullptr);

  memo.Clear();
  // With each text taking half the byte limit, a third cannot fit.
  const std::string text(SnapshotSettingMemo::kByteCapacity / 2, 't');
  for (const char* key : {"A", "B", "C"}) memo.Remember("S", key, SettingValue(text));
  EXPECT_NE(memo.Find("S", "A"), nullptr);
  EXPECT_EQ(memo.Find("S", "C"), nullptr);
  // A refused large value does not close the memo: a small one is still taken.
  memo.Remember("S", "D", SettingValue(std::int64_t{4}));
  EXPECT_NE(memo.Find("S", "D"), nullptr);
}

}  // namespace
}  // namespace ktnmd
