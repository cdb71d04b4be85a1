#include "settings_editor/core/customization_model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/community_key.h"
#include "settings_editor/core/llc_enable_rule.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/testing/expected_requests.h"
#include "settings_editor/core/testing/fake_settings_page.h"
#include "settings_editor/core/testing/recording_store.h"
#include "testing/temp_directory.h"

namespace {

class CustomizationModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_profileDir = m_directory.Path();
    // The community key is looked up in this directory, so a profile on the machine cannot change
    // the results.
    setenv("KT_PROFILE_DIR", m_profileDir.c_str(), 1);
    for (int page = 0; page < kPageCount; ++page) m_model.SetPage(page, &m_pages[page]);
  }
  void TearDown() override {
    // The main model is a global pointer and m_model dies with the fixture; without the reset the
    // pointer would dangle into the next test.
    SetMainCustomizationModel(nullptr);
    unsetenv("KT_PROFILE_DIR");
  }

  // As the sheet runs: load, then every page filled on its first showing.
  void LoadAndShowAll() {
    m_model.LoadAllSettings();
    for (int page = 0; page < kPageCount; ++page) m_model.FillPage(page);
  }
  void CollectAll() {
    for (int page = 0; page < kPageCount; ++page) m_model.CollectPage(page);
  }
  std::vector<Request> Writes() const {
    std::vector<Request> writes;
    for (const Request& r : m_store.m_requests)
      if (r.kind != "read") writes.push_back(r);
    return writes;
  }
  void Save() {
    // Drops the reads and earlier writes, so that Writes() then returns this save alone.
    m_store.m_requests.clear();
    m_model.SaveAllSettings();
  }

  kt_testing::TempDirectory m_directory;
  std::string m_profileDir;
  // Declared before m_model, which is built on it; members are initialised in the order of their
  // declaration.
  RecordingStore m_store;
  CustomizationModel m_model{m_store};
  std::array<FakeSettingsPage, kPageCount> m_pages;
};

// Twenty-nine of the thirty rows are read; the community is the one left out.
TEST_F(CustomizationModelTest, LoadReadsTwentyNineSettingsInItsOrderWithTheirDefaults) {
  m_model.LoadAllSettings();
  std::vector<Request> expected;
  for (const ExpectedRead& row : kExpectedLoad)
    expected.push_back({"read", row.section, row.key, row.defaultValue, {}});
  EXPECT_EQ(m_store.m_requests, expected);
  EXPECT_FALSE(m_model.Modified());
}

// The two flags LogAlarms and SendLocalTest are held in 16 signed bits: 0x10001 keeps 0x0001,
// which is 1, and 0x18000 keeps 0x8000, which is -32768. UseConsolidatedStatus keeps the full
// integer. Rows that were not set, such as QueryRetry, hold their default.
TEST_F(CustomizationModelTest, LoadHoldsNumbersAsTextAndFlagsInTheirWidths) {
  m_store.Set("SNMP", "PollInterval", -5);
  m_store.Set("SNMP", "FrapTimeout", 4000);
  m_store.Set("KTAlarms", "LogAlarms", 0x10001);
  m_store.Set("NetServe", "SendLocalTest", 0x18000);
  m_store.Set("NetMgr", "UseConsolidatedStatus", 0x10001);
  m_store.Set("NetServe", "NetLLC", 7);
  m_model.LoadAllSettings();
  EXPECT_EQ(m_model.HeldText(Setting::PollInterval), "-5");
  EXPECT_EQ(m_model.HeldText(Setting::FrapTimeout), "4000");
  EXPECT_EQ(m_model.HeldText(Setting::QueryRetry), "3");
  EXPECT_EQ(m_model.HeldValue(Setting::LogAlarms), 1);
  EXPECT_EQ(m_model.HeldValue(Setting::SendLocalTest), -32768);
  EXPECT_EQ(m_model.HeldValue(Setting::UseConsolidatedStatus), 0x10001);
  EXPECT_EQ(m_model.HeldValue(Setting::NetLLC), 7);
  EXPECT_EQ(m_model.HeldValue(Setting::AutoStart), 1);
  EXPECT_TRUE(m_model.HeldText(Setting::FradCommunity).empty());
}

TEST_F(CustomizationModelTest, FillPageSetsRangesTextsAndChecksAndLeavesTheCommunity) {
  m_store.Set("SNMP", "PollInterval", 120);
  m_store.Set("NetMgr", "UseConsolidatedStatus", 1);
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "typed");
  m_pages[0].SetControlText(frad_snmp_control::kCommunitySecond, "typed too");
  LoadAndShowAll();
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kPollInterval), "120");
  EXPECT_EQ(m_pages[0].Range(frad_snmp_control::kPollIntervalSpin), (std::pair{5, 7200}));
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kQueryRetries), "3");
  EXPECT_EQ(m_pages[0].Range(frad_snmp_control::kQueryRetriesSpin), (std::pair{1, 5}));
  EXPECT_EQ(m_pages[0].Check(frad_snmp_control::kConsolidatedStatus), 1);
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kCommunityFirst), "typed");
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kCommunitySecond), "typed too");
  // Control ids repeat across pages: each page gets its own row.
  EXPECT_EQ(m_pages[3].ControlText(connect_control::kOutstandingRequests), "100");
  EXPECT_EQ(m_pages[3].Range(connect_control::kOutstandingRequestsSpin), (std::pair{1, 1000}));
  EXPECT_EQ(m_pages[4].ControlText(scheduler_control::kConcurrentInstallations), "2");
  EXPECT_EQ(m_pages[4].Range(scheduler_control::kConcurrentInstallationsSpin), (std::pair{1, 256}));
  EXPECT_EQ(m_pages[5].Check(misc_control::kLogAlarms), 1);
  EXPECT_EQ(m_pages[5].Check(misc_control::kNauNames), 0);
  EXPECT_FALSE(m_model.Modified());
}

// The controls of kLlcControls follow the NetLLC value that was read, and the controls listed as
// untouched stay enabled for both values.
TEST_F(CustomizationModelTest, FillingTheLlcPageAppliesTheLlcEnableRule) {
  for (int netLlc : {0, 1}) {
    RecordingStore store;
    store.Set("NetServe", "NetLLC", netLlc);
    CustomizationModel model(store);
    FakeSettingsPage page;
    model.SetPage(2, &page);
    model.LoadAllSettings();
    model.FillPage(2);
    for (int control : kLlcControls) EXPECT_EQ(page.Enabled(control), netLlc == 1) << control;
    for (int untouched : {1071, 1053, 1035, 1045, 1008})
      EXPECT_TRUE(page.Enabled(untouched)) << untouched;
  }
}

// The button is chosen from the low 16 bits of the value, so 0x10002 checks the button of 2 and is
// saved as 2. Values without a button, such as 7 and -1, check none and are saved as they were
// read.
TEST_F(CustomizationModelTest, BroadcastTypeChecksItsButtonAndIsSavedFromTheSelection) {
  const struct {
    int read;
    // No button has the id 0, so a row with 0 expects all three to be unchecked.
    int checkedButton;  // 0 for none
    int saved;
  } cases[] = {
      {0, 1072, 0}, {1, 1073, 1}, {2, 1074, 2}, {7, 0, 7}, {-1, 0, -1}, {0x10002, 1074, 2},
  };
  for (const auto& c : cases) {
    RecordingStore store;
    store.Set("NetServe", "BroadcastType", c.read);
    CustomizationModel model(store);
    FakeSettingsPage page;
    model.SetPage(2, &page);
    model.LoadAllSettings();
    model.FillPage(2);
    for (int button : {1072, 1073, 1074})
      EXPECT_EQ(page.Check(button), button == c.checkedButton ? 1 : 0) << c.read << " " << button;
    model.CollectPage(2);
    // Collecting untouched buttons is no change, even when none of them is checked.
    EXPECT_FALSE(model.Modified()) << c.read;
    model.SaveAllSettings();
    EXPECT_EQ(store.Value("NetServe", "BroadcastType"), c.saved) << c.read;
  }
}

TEST_F(CustomizationModelTest, ChosenBroadcastButtonDecidesWhatIsSaved) {
  m_store.Set("NetServe", "BroadcastType", 9);
  LoadAndShowAll();
  m_pages[2].SetCheck(llc2_control::kSingleRouteAllReturn, 1);
  m_model.CollectPage(2);
  EXPECT_TRUE(m_model.Modified());
  EXPECT_EQ(m_model.BroadcastSelection(1), 1);
  m_model.SaveAllSettings();
  EXPECT_EQ(m_store.Value("NetServe", "BroadcastType"), 1);
}

// Both stored values differ from their defaults (3 and 1), so the comparison must be with what was
// read and not with the default.
TEST_F(CustomizationModelTest, NothingChangedIsNoChange) {
  m_store.Set("SNMP", "QueryRetry", 5);
  m_store.Set("KTAlarms", "LogAlarms", 0);
  LoadAndShowAll();
  CollectAll();
  EXPECT_FALSE(m_model.Modified());
}

TEST_F(CustomizationModelTest, ChangedAndChangedBackStaysModifiedAndEveryRowIsWritten) {
  m_store.Set("SNMP", "PollInterval", 300);
  m_store.Set("NetServe", "MaxSessions2", 4);
  LoadAndShowAll();
  m_pages[0].SetControlText(frad_snmp_control::kPollInterval, "301");
  m_model.CollectPage(0);
  m_pages[0].SetControlText(frad_snmp_control::kPollInterval, "300");
  m_model.CollectPage(0);
  CollectAll();
  EXPECT_TRUE(m_model.Modified());
  Save();
  const auto writes = Writes();
  ASSERT_EQ(writes.size(), std::size(kExpectedSaveOrder));
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].kind, "int");
    EXPECT_EQ(writes[i].section, kExpectedSaveOrder[i].section) << i;
    EXPECT_EQ(writes[i].key, kExpectedSaveOrder[i].key) << i;
  }
  EXPECT_EQ(writes[0].value, 300);
  EXPECT_EQ(writes[12].value, 4);
  EXPECT_EQ(writes[6].value, 3000);
}

// Changes are found by comparing texts, so "007" differs from the "3" that was loaded. The model
// applies no range: 99999 is saved although the spin control ends at 5. Text without leading
// digits gives 0, and the value too large for an int is saved as INT_MAX.
TEST_F(CustomizationModelTest, NumbersAreHeldAsTypedAndSavedAsAtoiReadsThem) {
  const struct {
    const char* typed;
    bool changed;
    int saved;
  } cases[] = {
      {"3", false, 3},        {"007", true, 7}, {" 4", true, 4},
      {"12abc", true, 12},    {"abc", true, 0}, {"", true, 0},
      {"99999", true, 99999}, {"-2", true, -2}, {"99999999999", true, INT_MAX},
  };
  for (const auto& c : cases) {
    RecordingStore store;
    CustomizationModel model(store);
    FakeSettingsPage page;
    model.SetPage(0, &page);
    model.LoadAllSettings();
    model.FillPage(0);
    page.SetControlText(1005, c.typed);
    model.CollectPage(0);
    EXPECT_EQ(model.Modified(), c.changed) << c.typed;
    EXPECT_EQ(model.HeldText(Setting::QueryRetry), c.typed);
    model.SaveAllSettings();
    EXPECT_EQ(store.Value("SNMP", "QueryRetry"), c.saved) << c.typed;
  }
}

TEST_F(CustomizationModelTest, LeadingZeroIsKeptUntilRetypedWithoutIt) {
  LoadAndShowAll();
  m_pages[0].SetControlText(frad_snmp_control::kQueryRetries, "007");
  m_model.CollectPage(0);
  m_model.CollectPage(0);
  EXPECT_EQ(m_model.HeldText(Setting::QueryRetry), "007");
  m_model.SaveAllSettings();
  EXPECT_EQ(m_store.Value("SNMP", "QueryRetry"), 7);
  m_pages[0].SetControlText(frad_snmp_control::kQueryRetries, "7");
  m_model.CollectPage(0);
  EXPECT_EQ(m_model.HeldText(Setting::QueryRetry), "7");
  m_model.SaveAllSettings();
  EXPECT_EQ(m_store.Value("SNMP", "QueryRetry"), 7);
}

TEST_F(CustomizationModelTest, CollectedFlagReplacesTheValueRead) {
  m_store.Set("KTAlarms", "LogAlarms", 5);
  m_store.Set("NetMgr", "UseNAUNames", 1);
  LoadAndShowAll();
  EXPECT_EQ(m_pages[5].Check(misc_control::kLogAlarms), 1);
  m_model.CollectPage(5);
  // The box shows 5 as checked, which collects as 1.
  EXPECT_TRUE(m_model.Modified());
  EXPECT_EQ(m_model.HeldValue(Setting::LogAlarms), 1);
  m_pages[5].SetCheck(misc_control::kNauNames, 0);
  m_model.CollectPage(5);
  m_model.SaveAllSettings();
  EXPECT_EQ(m_store.Value("KTAlarms", "LogAlarms"), 1);
  EXPECT_EQ(m_store.Value("NetMgr", "UseNAUNames"), 0);
}

TEST_F(CustomizationModelTest, TypedCommunityIsHeldScrambledAndWrittenFirst) {
  LoadAndShowAll();
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "Secret1");
  m_pages[0].SetControlText(frad_snmp_control::kCommunitySecond,
                            "differs");  // the second entry is only compared by the page
  m_model.CollectPage(0);
  EXPECT_TRUE(m_model.Modified());
  char expected[] = "Secret1";
  ScrambleCommunityText(expected, kDefaultCommunityKey);
  EXPECT_EQ(m_model.HeldText(Setting::FradCommunity), expected);
  Save();
  const auto writes = Writes();
  ASSERT_EQ(writes.size(), 30u);
  EXPECT_EQ(writes[0], (Request{"string", "NetMgr", "FradCommunity", 0, expected}));
  std::string stored = m_store.m_texts.at("NetMgr/FradCommunity");
  ScrambleCommunity(stored.data());
  EXPECT_EQ(stored, "Secret1");
}

TEST_F(CustomizationModelTest, CommunityKeyComesFromTheProfile) {
  std::ofstream(m_profileDir + "/drelman.ini") << "[KTUtilL]\r\nCommunityKey=17\r\n";
  LoadAndShowAll();
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "ab");
  m_model.CollectPage(0);
  const std::string held = m_model.HeldText(Setting::FradCommunity);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(held[0]), (256 - 17 - 'a') % 256);
  EXPECT_EQ(static_cast<unsigned char>(held[1]), (256 - 17 - 'b') % 256);
}

TEST_F(CustomizationModelTest, CommunityTypedAndErasedIsAChangeButNotWritten) {
  LoadAndShowAll();
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "public");
  m_model.CollectPage(0);
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "");
  m_model.CollectPage(0);
  EXPECT_TRUE(m_model.Modified());
  EXPECT_TRUE(m_model.HeldText(Setting::FradCommunity).empty());
  Save();
  EXPECT_EQ(Writes().size(), 29u);
  for (const Request& r : Writes()) EXPECT_EQ(r.kind, "int") << r;
}

// Saving takes its values from the model and not from the pages, so rows of a page without a
// window keep what was read: Retries stays 9 and AutoStart stays 0.
TEST_F(CustomizationModelTest, PageNeverShownIsWrittenWithTheValuesRead) {
  m_store.Set("AutoInstall", "Retries", 9);
  m_store.Set("Bootp", "AutoStart", 0);
  CustomizationModel model(m_store);
  FakeSettingsPage first;
  model.SetPage(0, &first);
  model.LoadAllSettings();
  model.FillPage(0);
  // Pages 1 to 5 have no window: filling and collecting them does nothing.
  model.FillPage(4);
  model.CollectPage(4);
  first.SetControlText(1001, "61");
  model.CollectPage(0);
  m_store.m_requests.clear();
  model.SaveAllSettings();
  EXPECT_EQ(Writes().size(), 29u);
  EXPECT_EQ(m_store.Value("SNMP", "PollInterval"), 61);
  EXPECT_EQ(m_store.Value("AutoInstall", "Retries"), 9);
  EXPECT_EQ(m_store.Value("Bootp", "AutoStart"), 0);
  EXPECT_EQ(m_store.Value("SNMP", "FrapTimeout"), 3000);
}

TEST_F(CustomizationModelTest, UnreachableAtLoadGivesEveryDefault) {
  m_store.m_reachable = false;
  m_store.Set("SNMP", "PollInterval", 999);
  LoadAndShowAll();
  EXPECT_EQ(m_store.m_requests.size(), 29u);
  for (const SettingRow& row : kCatalogue) {
    EXPECT_FALSE(m_model.ReadFromStore(row.setting)) << row.key;
    if (row.kind == SettingKind::Number) {
      EXPECT_EQ(m_model.HeldText(row.setting), std::to_string(row.defaultValue)) << row.key;
    } else if (row.kind == SettingKind::Flag) {
      EXPECT_EQ(m_model.HeldValue(row.setting), row.defaultValue) << row.key;
    }
  }
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kPollInterval), "60");
  EXPECT_EQ(m_pages[2].Check(llc2_control::kAllRoutes), 1);
}

TEST_F(CustomizationModelTest, RowsWhoseReadFailedAreWrittenOnlyWhenTheOperatorChangedThem) {
  m_store.Set("SNMP", "PollInterval", 300);
  m_store.Set("SNMP", "QueryRetry", 4);
  m_store.Set("NetServe", "BroadcastType", 2);
  m_store.Set("KTAlarms", "LogAlarms", 0);
  m_store.m_reachable = false;
  LoadAndShowAll();
  m_store.m_reachable = true;
  m_pages[0].SetControlText(frad_snmp_control::kQueryRetries, "5");
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "pub");
  m_pages[2].SetCheck(llc2_control::kAllRoutes, 0);
  m_pages[2].SetCheck(llc2_control::kSingleRouteAllReturn, 1);
  // Changed and changed back: the operator has set this value.
  m_pages[1].SetControlText(frap_snmp_control::kQueryTimeout, "1");
  m_model.CollectPage(1);
  m_pages[1].SetControlText(frap_snmp_control::kQueryTimeout, "3000");
  CollectAll();
  Save();
  std::vector<std::string> written;
  for (const Request& r : Writes()) written.push_back(r.key);
  EXPECT_EQ(written, (std::vector<std::string>{"FradCommunity", "QueryRetry", "FrapTimeout",
                                               "BroadcastType"}));
  EXPECT_EQ(m_store.Value("SNMP", "PollInterval"), 300);
  EXPECT_EQ(m_store.Value("SNMP", "QueryRetry"), 5);
  EXPECT_EQ(m_store.Value("NetServe", "BroadcastType"), 1);
  EXPECT_EQ(m_store.Value("KTAlarms", "LogAlarms"), 0);
}

TEST_F(CustomizationModelTest, FillPageOutsideThePagesLoads) {
  m_model.FillPage(-1);
  EXPECT_EQ(m_store.m_requests.size(), 29u);
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kPollInterval), "");
}

TEST_F(CustomizationModelTest, ClearEmptiesTheModel) {
  m_store.Set("SNMP", "PollInterval", 300);
  LoadAndShowAll();
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "x");
  CollectAll();
  m_model.Clear();
  EXPECT_FALSE(m_model.Modified());
  for (const SettingRow& row : kCatalogue) {
    EXPECT_EQ(m_model.HeldText(row.setting), "") << row.key;
    EXPECT_EQ(m_model.HeldValue(row.setting), 0) << row.key;
    EXPECT_FALSE(m_model.ReadFromStore(row.setting)) << row.key;
  }
  for (int value = 0; value < 3; ++value) EXPECT_EQ(m_model.BroadcastSelection(value), 0);
}

// MarkModified reaches the model through the global pointer, which is null at the start because
// each TearDown resets it.
TEST_F(CustomizationModelTest, MarkModifiedMarksTheMainSheet) {
  MarkModified();  // no main sheet yet: nothing happens
  SetMainCustomizationModel(&m_model);
  EXPECT_FALSE(m_model.Modified());
  MarkModified();
  EXPECT_TRUE(m_model.Modified());
}

}  // namespace
