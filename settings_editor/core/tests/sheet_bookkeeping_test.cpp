/*
 * Checks how SheetBookkeeping moves settings between the store, the model and the pages, from the
 * start of the window to the save. Start attaches the pages, clears the model and starts the
 * window on page 0; SwitchTo then plays a tab change, which collects the page being left and fills
 * the new one on its first showing. The closing tests go through PageOk and SaveAfterOk, or
 * through SaveChangesAnswered, and judge the result by the requests that the recording store kept.
 */
#include "settings_editor/core/sheet_bookkeeping.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "runtime/diag_log.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/testing/expected_requests.h"
#include "settings_editor/core/testing/fake_settings_page.h"
#include "settings_editor/core/testing/recording_store.h"
#include "testing/temp_directory.h"

namespace {

namespace fs = std::filesystem;

// The bookkeeping over the model, a recording store and six pages held in maps, as the sheet
// drives it. The profile directory names a temporary installation directory for "cp.log".
class SheetBookkeepingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = m_directory.Path();
    fs::create_directories(m_dir / "inst" / "logs");
    setenv("KT_PROFILE_DIR", m_dir.c_str(), 1);
    unsetenv("DISPLAY");
    std::ofstream(m_dir / "drelman.ini", std::ios::binary)
        << "[KTUtilL]\r\nTavrinDir=" << (m_dir / "inst").string() << "/\r\n";
  }
  void TearDown() override {
    // The main model pointer and the log level outlive a single test, so both are reset before the
    // fixture's model is destroyed.
    SetMainCustomizationModel(nullptr);
    LogSetLevel(0);
    unsetenv("KT_PROFILE_DIR");
  }

  // The pages whose windows exist are attached, as the sheet attaches a page at its first showing.
  void Start(std::vector<int> shownPages = {0, 1, 2, 3, 4, 5}) {
    // Clearing the model afterwards drops held values but not these attachments: page 0 is still
    // filled by StartWindow.
    for (int page : shownPages) m_model.SetPage(page, &m_pages[page]);
    m_book.ClearModel();
    m_book.StartWindow(0);
  }
  // The old page must be collected before the new one is shown, the same order in which the window
  // calls the two.
  void SwitchTo(int page) {
    m_book.TabChanging(m_book.CurrentPage());
    m_book.TabChanged(page);
  }
  std::vector<Request> Writes() const {
    std::vector<Request> writes;
    for (const Request& r : m_store.m_requests)
      if (r.kind != "read") writes.push_back(r);
    return writes;
  }
  std::string LogText() const {
    std::ifstream in(m_dir / "inst" / "logs" / "cp.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  kt_testing::TempDirectory m_directory;
  fs::path m_dir;
  // Declaration order matters: the model is built on the store, and the bookkeeping on both.
  RecordingStore m_store;
  CustomizationModel m_model{m_store};
  SheetBookkeeping m_book{m_model, m_store};
  std::array<FakeSettingsPage, kPageCount> m_pages;
};

TEST_F(SheetBookkeepingTest, StartReadsTheLogLevelFirstStartsAnEmptyLogAndFillsOnlyTheStartPage) {
  m_store.Set("CP", "LogFile", 1);
  std::ofstream(m_dir / "inst" / "logs" / "cp.log") << "the previous run\r\n";
  m_model.MarkModified();
  Start();

  ASSERT_EQ(m_store.m_requests.size(), 30u);
  EXPECT_EQ(m_store.m_requests[0], (Request{"read", "CP", "LogFile", 0, {}}));
  // Request 0 is the log level, so entry i of the expected load is request i + 1; with 30 requests
  // that leaves 29 reads for the load.
  for (std::size_t i = 0; i < std::size(kExpectedLoad); ++i) {
    const Request& r = m_store.m_requests[i + 1];
    EXPECT_EQ(r, (Request{"read",
                          kExpectedLoad[i].section,
                          kExpectedLoad[i].key,
                          kExpectedLoad[i].defaultValue,
                          {}}))
        << i;
  }
  // regex_match must cover the whole text, so a leftover line of the previous run would fail here.
  EXPECT_TRUE(std::regex_match(
      LogText(), std::regex("[0-9:]{8} \\| Quillon/Brevmark Customization Program started!\r\n")))
      << LogText();
  EXPECT_FALSE(m_model.Modified());
  EXPECT_EQ(m_book.CurrentPage(), 0);
  EXPECT_EQ(m_book.FilledPages(), std::vector<int>{0});
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kPollInterval), "60");
  // Page 1 is attached too, but attaching alone fills nothing.
  EXPECT_EQ(m_pages[1].ControlText(frap_snmp_control::kFullPoll), "");
}

// The store holds no LogFile here, so the read gives its default, 0. Emptying the log therefore
// does not depend on the level; only the start line does.
TEST_F(SheetBookkeepingTest, LogLevelZeroStillEmptiesTheLogButWritesNoStartLine) {
  std::ofstream(m_dir / "inst" / "logs" / "cp.log") << "the previous run\r\n";
  Start();
  EXPECT_EQ(LogText(), "");
}

TEST_F(SheetBookkeepingTest, ModelClearedBeforeTheStartSoNothingOfAnEarlierRunRemains) {
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "public");
  m_model.SetPage(0, &m_pages[0]);
  m_model.CollectPage(0);
  ASSERT_FALSE(m_model.HeldText(Setting::FradCommunity).empty());
  // The field is emptied after its text was collected, so "public" is left in the model alone and
  // only clearing the model can remove it.
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "");
  Start();
  EXPECT_TRUE(m_model.HeldText(Setting::FradCommunity).empty());
}

TEST_F(SheetBookkeepingTest, EachPageIsFilledOnItsFirstShowingOnlyAndKeepsItsEdits) {
  Start();
  // Page 1 shows 3 below, not 9, because a first showing fills from the model loaded at the start.
  m_store.Set("SNMP", "FrapRetry", 9);  // what ktnmd holds now is not read again
  SwitchTo(1);
  EXPECT_EQ(m_book.CurrentPage(), 1);
  EXPECT_EQ(m_pages[1].ControlText(frap_snmp_control::kQueryRetries), "3");
  m_pages[1].SetControlText(frap_snmp_control::kQueryRetries, "44");
  SwitchTo(3);
  EXPECT_TRUE(m_model.Modified()) << "page 1 was collected when it was left";
  EXPECT_EQ(m_model.HeldText(Setting::FrapRetry), "44");
  SwitchTo(1);
  EXPECT_EQ(m_pages[1].ControlText(frap_snmp_control::kQueryRetries), "44");
  EXPECT_EQ(m_book.FilledPages(), (std::vector<int>{0, 1, 3}));
}

TEST_F(SheetBookkeepingTest, TabChangingCollectsThePageBeingLeftAndMakesItCurrent) {
  Start();
  // TabChanged comes without TabChanging here, so it is the later TabChanging(2) that collects the
  // check box. The result of TabChanged tells whether that call filled the page: the second call
  // for page 2 returns false.
  m_book.TabChanged(2);
  m_pages[2].SetCheck(llc2_control::kLlcEnabled, 1);
  m_book.TabChanging(2);
  EXPECT_EQ(m_book.CurrentPage(), 2);
  EXPECT_EQ(m_model.HeldValue(Setting::NetLLC), 1);
  EXPECT_FALSE(m_book.TabChanged(2)) << "already filled";
}

struct OkCase {
  const char* name;
  bool edit;
  int currentPage;
  std::vector<int> noticeOn;  // pages 0, 1 and 3 have windows
};

class SheetOkTest : public SheetBookkeepingTest, public ::testing::WithParamInterface<OkCase> {};

// PageOk is asked in page order, as the sheet does on OK. With "77" typed on page 3, pages 0 and 1
// answer false and page 3 collects the edit and answers true; without an edit no page shows a
// notice.
TEST_P(SheetOkTest, OkCollectsTheCurrentPageAndOnlyTheCurrentPageShowsTheNotice) {
  const OkCase& c = GetParam();
  Start();
  SwitchTo(1);
  SwitchTo(3);
  SwitchTo(c.currentPage);
  // Drops the reads of the start, so that only requests made from OK onwards are judged.
  m_store.m_requests.clear();
  if (c.edit) m_pages[c.currentPage].SetControlText(c.currentPage == 3 ? 1061 : 1001, "77");
  std::vector<int> noticeOn;
  for (int page : {0, 1, 3})
    if (m_book.PageOk(page)) noticeOn.push_back(page);
  EXPECT_EQ(noticeOn, c.noticeOn);
  EXPECT_TRUE(Writes().empty()) << "nothing is written before the sheet has closed";
  EXPECT_EQ(m_book.SaveAfterOk(), c.edit);
  // A save writes the full set: one edited field gives 29 writes, no edit gives none.
  EXPECT_EQ(Writes().size(), c.edit ? 29u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetOkTest,
                         ::testing::Values(OkCase{"AtOnce", false, 0, {}},
                                           OkCase{"EditedOnPage3", true, 3, {3}},
                                           OkCase{"EditedOnPage0", true, 0, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 50 is already in the model when page 1 is left, so the model is modified before OK. The
// notice still belongs to page 3, the current one, and not to the page that was edited.
TEST_F(SheetBookkeepingTest, ChangesOnAnEarlierPageGiveOneNoticeOnThePageShown) {
  Start();
  SwitchTo(1);
  m_pages[1].SetControlText(frap_snmp_control::kFullPoll, "50");
  SwitchTo(3);
  EXPECT_FALSE(m_book.PageOk(0));
  EXPECT_FALSE(m_book.PageOk(1));
  EXPECT_TRUE(m_book.PageOk(3));
  m_store.m_requests.clear();
  ASSERT_TRUE(m_book.SaveAfterOk());
  EXPECT_EQ(m_store.Value("SNMP", "FrapFullPollInterval"), 50);
}

TEST_F(SheetBookkeepingTest, SaveChangesYesWritesOnlyWhenSomethingChanged) {
  Start();
  m_store.m_requests.clear();
  // Yes collects page 0, finds its fields unchanged and so writes nothing.
  m_book.SaveChangesAnswered(true);
  EXPECT_TRUE(Writes().empty());

  m_pages[0].SetControlText(frad_snmp_control::kQueryTimeout,
                            "12");  // still in its field: Yes collects it
  m_book.SaveChangesAnswered(true);
  EXPECT_EQ(Writes().size(), 29u);
  EXPECT_EQ(m_store.Value("SNMP", "QueryTimeOut"), 12);
}

TEST_F(SheetBookkeepingTest, SaveChangesNoNeitherCollectsNorWrites) {
  Start();
  m_store.m_requests.clear();
  m_pages[0].SetControlText(frad_snmp_control::kQueryTimeout, "12");
  m_book.SaveChangesAnswered(false);
  // Not even a read is allowed after No, and the typed 12 stays in its field without marking the
  // model modified.
  EXPECT_TRUE(m_store.m_requests.empty());
  EXPECT_FALSE(m_model.Modified());
}

}  // namespace
