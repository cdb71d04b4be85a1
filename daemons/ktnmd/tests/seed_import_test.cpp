/*
 * Checks how seed text is split into sections of key=value entries and how those entries land in
 * the store. The first two tests call ParseSeed on text alone, while the others import a seed file
 * into the fixture's open store and read it back with Get or UnitAt. Refusals are checked by their
 * message, which carries the file name and the line.
 */
#include "daemons/ktnmd/seed_import.h"

#include <gtest/gtest.h>

#include "daemons/ktnmd/tests/store_fixture.h"
#include "testing/text_files.h"

namespace ktnmd {
namespace {

// The text mixes CRLF and LF endings and its last line has no line break, so the values also show
// that no '\r' stays behind.
TEST(SeedFileTest, SectionsAndEntriesAreReadInOrderWithBlanksDropped) {
  const std::string text =
      "; comment\r\n"
      "# another\n"
      "\n"
      "[ SNMP ]\r\n"
      "PollInterval = 90\r\n"
      "Path=c:\\tavrin\\\n"
      "Empty=\n"
      "[Unit:NODE1]\n"
      "Address=10.0.0.1";
  std::vector<SeedSection> sections;
  std::string error;
  ASSERT_TRUE(ParseSeed(text, "seed.ini", sections, &error)) << error;
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].name, "SNMP");
  ASSERT_EQ(sections[0].entries.size(), 3u);
  EXPECT_EQ(sections[0].entries[0].key, "PollInterval");
  EXPECT_EQ(sections[0].entries[0].value, "90");
  EXPECT_EQ(sections[0].entries[0].line, 5);
  // A backslash at the end of a line belongs to the value and joins nothing, so Empty below is
  // still an entry of its own.
  EXPECT_EQ(sections[0].entries[1].value, "c:\\tavrin\\");
  EXPECT_EQ(sections[0].entries[2].value, "");
  EXPECT_EQ(sections[1].name, "Unit:NODE1");
  EXPECT_EQ(sections[1].entries[0].value, "10.0.0.1");
}

TEST(SeedFileTest, MalformedLinesAreNamedByLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"Key=1\n", "seed.ini:1: a key=value line outside any section"},
      {"[SNMP]\nno equals sign\n", "seed.ini:2: expected [section] or key=value"},
      {"[SNMP\n", "seed.ini:1: a section line must end with ']'"},
      {"\n[]\n", "seed.ini:2: a section needs a name"},
      {"[SNMP]\n=5\n", "seed.ini:2: a key=value line needs a key"},
  };
  for (const Case& c : cases) {
    std::vector<SeedSection> sections;
    std::string error;
    EXPECT_FALSE(ParseSeed(c.text, "seed.ini", sections, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

class SeedImportTest : public testing::StoreFixture {
 protected:
  bool Import(const std::string& text, std::string* error) {
    const std::string path = m_dir.File("seed.ini");
    EXPECT_TRUE(kt_testing::WriteTextFile(path, text));
    return ImportSeedFile(*m_store, path, error);
  }
};

// A value is a number only when all of it is one: 12abc starts with digits yet stays text.
TEST_F(SeedImportTest, NumbersBecomeIntegersOtherValuesTexts) {
  std::string error;
  ASSERT_TRUE(Import("[SNMP]\nPollInterval=90\nName=poller 2\nNum=12abc\n", &error)) << error;
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{90}));
  EXPECT_EQ(Get("SNMP", "Name"), SettingValue(std::string("poller 2")));
  EXPECT_EQ(Get("SNMP", "Num"), SettingValue(std::string("12abc")));
}

// The seed spells "unit:" and "address" in lower case to show that case does not matter there.
// Units come back by name, not in file order, so B is at 0 and NODE1 at 1.
TEST_F(SeedImportTest, UnitSectionsStoreUnitsWithTheirAttributes) {
  std::string error;
  ASSERT_TRUE(
      Import("[unit:NODE1]\naddress=10.0.0.1\nModel=F100\nGateway=HOSTA\nType=3\n"
             "Dlci1=16\nDlci5=1007\nStatus=255\n[Unit:B]\n",
             &error))
      << error;
  std::optional<UnitRecord> unit;
  ASSERT_TRUE(m_store->UnitAt(0, unit));
  // A section without entries still makes a unit, with empty texts and zeros.
  EXPECT_EQ(unit, (UnitRecord{"B", "", "", "", 0, {}, 0}));
  ASSERT_TRUE(m_store->UnitAt(1, unit));
  // DlciN fills element N-1: Dlci1=16 is the first, Dlci5=1007 the fifth, and those not given stay
  // 0.
  EXPECT_EQ(unit, (UnitRecord{"NODE1", "10.0.0.1", "F100", "HOSTA", 3, {16, 0, 0, 0, 1007}, 255}));
  EXPECT_FALSE(Get("Unit:NODE1", "Address").has_value());
}

TEST_F(SeedImportTest, BadSeedIsRefusedWholeWithItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Every seed starts with two good lines, so the bad line is 3 or 4.
  const Case cases[] = {
      {"[Unit:TOOLONGNM]\n", "seed.ini:3: a unit name has 1 to 8 characters"},
      {"[Unit:]\n", "seed.ini:3: a unit name has 1 to 8 characters"},
      {"[Unit:N]\nType=256\n", "seed.ini:4: Type must be a number from 0 to 255"},
      {"[Unit:N]\nDlci3=-1\n", "seed.ini:4: Dlci3 must be a number from 0 to 65535"},
      {"[Unit:N]\nDlci6=1\n", "seed.ini:4: unknown unit attribute Dlci6"},
      {"[Unit:N]\nStatus=x\n", "seed.ini:4: Status must be a number from 0 to 255"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Import(std::string("[SNMP]\nQueryRetry=4\n") + c.text, &error)) << c.text;
    // The import gets the full temporary path, so the expected text, which starts at the bare file
    // name, is searched for within the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(Get("SNMP", "QueryRetry").has_value()) << "nothing of a refused seed stays";
  }
  std::string error;
  // One character over the limit is enough for a refusal.
  EXPECT_FALSE(Import("[SNMP]\nLong=" + std::string(kSeedValueLimit + 1, 'x') + "\n", &error));
  EXPECT_FALSE(ImportSeedFile(*m_store, m_dir.File("missing.ini"), &error));
  EXPECT_NE(error.find("missing.ini"), std::string::npos);
}

TEST_F(SeedImportTest, SampleSeedImports) {
  std::string error;
  ASSERT_TRUE(ImportSeedFile(*m_store, KT_SAMPLE_SEED_PATH, &error)) << error;
  EXPECT_EQ(Get("SNMP", "PollInterval"), SettingValue(std::int64_t{60}));
  EXPECT_EQ(Get("KTAlarms", "KestrixFileName"), SettingValue(std::string("Kestrix")));
  std::optional<UnitRecord> unit;
  ASSERT_TRUE(m_store->UnitAt(0, unit));
  EXPECT_EQ(unit->name, "BRANCH7");
}

}  // namespace
}  // namespace ktnmd
