// The six pages over the program's model and store, against a real ktnmd on a temporary store:
// what ktnmd holds shows in the controls, the operator's work on the widgets (a clamp by focus
// loss, a spin on a disabled field, a radio click, check boxes, a text kept as typed) is saved,
// and ktnmd then holds it, read back by another process.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/nm_client.h"
#include "settings_editor/core/nm_settings_store.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/gui/settings_pages.h"
#include "settings_editor/gui/testing/editor_daemons.h"
#include "settings_editor/gui/testing/page_fixture.h"
#include "settings_editor/gui/testing/up_down_buttons.h"

namespace {

using editor_testing::EditorDaemons;
using pages_testing::ClickArrow;
using pages_testing::ShowActive;
using pages_testing::StandInSheet;

// Keeps each error code reported through the NM handler, so that the test can require that none
// arrived up to the end of the save.
class ErrorCounter : public NmErrorHandler {
 public:
  void OnNmError(int code) override { m_codes.push_back(code); }
  std::vector<int> m_codes;
};

class PagesDaemonTest : public ::testing::Test {
 protected:
  // Skips when the process already has a shared NM client. Otherwise it starts ktnmd on the seeded
  // settings, then walks through the pages in tab order. No load or fill is called directly: the
  // values the test reads in the controls arrive through the bookkeeping calls.
  void SetUp() override {
    if (NmSharedClient() != nullptr) GTEST_SKIP() << "needs a process of its own";
    NmSetErrorHandler(&m_errors);
    ASSERT_TRUE(m_daemons.StartNm(
        "[SNMP]\nPollInterval=300\nFrapDelay=2500\n[NetServe]\nNetLLC=0\nBroadcastType=2\n"
        "MaxSessions1=10\n[AutoInstall]\nRetries=3\n[KTAlarms]\nLogAlarms=0\n"))
        << m_daemons.StartErrors();
    m_pages = MakeSettingsPages(m_sheet);
    // Every page shown once, as the operator's tab changes show them.
    m_pages[0]->EnsureControlsCreated();
    // Each page is registered before the bookkeeping is told of it, here and in the loop.
    m_sheet.m_model.SetPage(0, m_pages[0]);
    m_sheet.m_bookkeeping.StartWindow(0);
    for (int number = 1; number < kPageCount; ++number) {
      m_pages[number]->EnsureControlsCreated();
      m_sheet.m_model.SetPage(number, m_pages[number]);
      // The page being left is announced before the one being entered: for number 1,
      // TabChanging(0) and then TabChanged(1).
      m_sheet.m_bookkeeping.TabChanging(number - 1);
      m_sheet.m_bookkeeping.TabChanged(number);
    }
  }
  void TearDown() override {
    // The pages are held by raw pointers and deleted here, while m_sheet, on which they were made,
    // still exists.
    for (CPropertyPage* page : m_pages) delete page;
    // m_errors is destroyed with the fixture, so the handler must not stay registered after it.
    NmSetErrorHandler(nullptr);
  }

  // Works by real focus: the page must be active for the field to take it, selectAll makes the
  // typed text replace the old one, and Tab causes the focus loss that clamps.
  void TypeAndLeave(int number, int id, const char* typed) {
    CPropertyPage& page = *m_pages[number];
    ASSERT_TRUE(ShowActive(page));
    auto* field = qobject_cast<QLineEdit*>(page.Control(id));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    page.hide();
  }
  // Does not show the page; the caller makes it active first.
  void Click(int number, int id) {
    QTest::mouseClick(qobject_cast<QAbstractButton*>(m_pages[number]->Control(id)), Qt::LeftButton);
  }

  // Declared first and so destroyed last: the daemons outlive the store and the sheet that use
  // them.
  EditorDaemons m_daemons;
  ErrorCounter m_errors;
  NmSettingsStore m_store;
  StandInSheet m_sheet{m_store};
  // Starts as null pointers, so TearDown's deletes do nothing when SetUp skips or fails before the
  // pages are made.
  std::array<CPropertyPage*, kPageCount> m_pages{};
};

TEST_F(PagesDaemonTest, TheControlsShowWhatKtnmdHoldsAndTheOperatorsWorkIsStored) {
  EXPECT_EQ(m_pages[0]->ControlText(frad_snmp_control::kPollInterval), "300");
  EXPECT_EQ(m_pages[1]->ControlText(frap_snmp_control::kGroupDelay), "2500");
  EXPECT_EQ(m_pages[2]->Check(llc2_control::kLlcEnabled), 0);
  EXPECT_FALSE(m_pages[2]->Control(llc2_control::kMonitorSessions)->isEnabled());
  EXPECT_EQ(m_pages[2]->Check(llc2_control::kSingleRouteSingleReturn), 1);
  EXPECT_EQ(m_pages[4]->ControlText(scheduler_control::kRetries), "3");
  EXPECT_EQ(m_pages[5]->Check(misc_control::kLogAlarms), 0);
  // Bootp is not in the seeded text, so the checked box shows the default.
  EXPECT_EQ(m_pages[5]->Check(misc_control::kBootpServer), 1);

  // Three outcomes of leaving a field: 0 is raised to 5, 99999 is lowered to 32767, and 007 is in
  // range and keeps its text, to be stored as 7.
  TypeAndLeave(0, frad_snmp_control::kPollInterval, "0");
  TypeAndLeave(1, frap_snmp_control::kGroupDelay, "99999");
  TypeAndLeave(4, scheduler_control::kRetries, "007");
  ASSERT_TRUE(ShowActive(*m_pages[2]));
  // Comes before the click on LLC Enabled, so the spin works on a field that is still disabled.
  ClickArrow(m_pages[2]->Control(llc2_control::kMonitorSessionsSpin), Qt::UpArrow);
  Click(2, llc2_control::kAlternateAdapter);
  // Must precede the click on All Routes: NetLLC was seeded as 0, and a disabled button ignores
  // the mouse.
  Click(2, llc2_control::kLlcEnabled);
  Click(2, llc2_control::kAllRoutes);
  ASSERT_TRUE(ShowActive(*m_pages[5]));
  Click(5, misc_control::kBootpServer);
  EXPECT_EQ(m_pages[0]->ControlText(frad_snmp_control::kPollInterval), "5");
  EXPECT_EQ(m_pages[1]->ControlText(frap_snmp_control::kGroupDelay), "32767");
  EXPECT_EQ(m_pages[4]->ControlText(scheduler_control::kRetries), "007");
  EXPECT_EQ(m_pages[2]->ControlText(llc2_control::kMonitorSessions), "11");

  // The edits reach the model only when the pages are collected, so this comes before Modified and
  // the save.
  for (int number = 0; number < kPageCount; ++number) m_sheet.m_model.CollectPage(number);
  ASSERT_TRUE(m_sheet.m_model.Modified());
  m_sheet.m_model.SaveAllSettings();
  EXPECT_TRUE(m_errors.m_codes.empty());

  // Besides the edited values, the list holds LogAlarms, left at its seeded 0, and QueryTimeOut,
  // neither seeded nor edited, which is expected to be stored as 6.
  const struct {
    const char* section;
    const char* key;
    int value;
  } stored[] = {
      {"SNMP", "PollInterval", 5},      {"SNMP", "FrapDelay", 32767}, {"AutoInstall", "Retries", 7},
      {"NetServe", "MaxSessions1", 11}, {"NetServe", "NetLLC", 1},    {"DRELNetL", "Alternate", 1},
      {"NetServe", "BroadcastType", 0}, {"Bootp", "AutoStart", 0},    {"KTAlarms", "LogAlarms", 0},
      {"SNMP", "QueryTimeOut", 6},
  };
  for (const auto& s : stored) {
    // Compared as an optional, so a key with no value fails even where 0 is expected.
    EXPECT_EQ(m_daemons.StoredInt(s.section, s.key), std::optional<int>(s.value)) << s.key;
  }
}

}  // namespace
