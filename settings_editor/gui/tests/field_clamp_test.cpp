// The range clamp of the number fields, run by real focus loss: the operator types into a field of
// a shown, active page and leaves it with Tab. Texts that the program sets are never clamped, and
// a text still in its field when the page is collected is taken as typed.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <array>
#include <memory>
#include <string>

#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/testing/recording_store.h"
#include "settings_editor/gui/settings_pages.h"
#include "settings_editor/gui/testing/page_fixture.h"

namespace {

using pages_testing::ShowActive;
using pages_testing::StandInSheet;

class FieldClampTest : public ::testing::Test {
 protected:
  // LLC enabled, so that the LLC2 page's fields take the focus.
  void SetUp() override { m_store.Set("NetServe", "NetLLC", 1); }
  // Shows page `number` filled from the store.
  CPropertyPage& Page(int number) {
    for (int other = 0; other < kPageCount; ++other) m_sheet.m_model.SetPage(other, nullptr);
    const std::array<CPropertyPage*, kPageCount> pages = MakeSettingsPages(m_sheet);
    for (int other = 0; other < kPageCount; ++other) {
      if (other != number) delete pages[other];
    }
    m_page.reset(pages[number]);
    m_page->EnsureControlsCreated();
    m_sheet.m_model.SetPage(number, m_page.get());
    m_sheet.m_model.LoadAllSettings();
    m_sheet.m_model.FillPage(number);
    EXPECT_TRUE(ShowActive(*m_page));
    return *m_page;
  }
  QLineEdit* Field(int id) { return qobject_cast<QLineEdit*>(m_page->Control(id)); }
  // Replaces the field's text with `typed` from the keyboard, then leaves it with Tab.
  void TypeAndLeave(int id, const std::string& typed) {
    QLineEdit* field = Field(id);
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromStdString(typed));
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_FALSE(field->hasFocus());
  }

  RecordingStore m_store;
  StandInSheet m_sheet{m_store};
  std::unique_ptr<CPropertyPage> m_page;
};

TEST_F(FieldClampTest, LeavingAFieldClampsItsNumberToTheRange) {
  const struct {
    int page;
    int field;
    const char* typed;
    const char* shown;
  } cases[] = {
      {0, frad_snmp_control::kPollInterval, "0", "5"},       // Poll Interval, 5 .. 7200
      {0, frad_snmp_control::kQueryTimeout, "12345", "60"},  // Status Query Timeout, 6 .. 60
      {1, frap_snmp_control::kGroupDelay, "abc", "1"},       // the delay is not digits only
      {0, frad_snmp_control::kQueryRetries, "", "1"},        // empty: the minimum
      {1, frap_snmp_control::kQueryRetries, "1234567890", "32767"},  // only nine digits are read
      {4, scheduler_control::kRetries, "007", "007"},  // Number of Retries, 1 .. 256: kept as typed
      {0, frad_snmp_control::kQueryRetries, "007", "5"},  // Number of Query Retries is 1 .. 5
      {2, llc2_control::kT1, "12abc", "12abc"},           // T1: trailing letters kept in range
      {1, frap_snmp_control::kGroupDelay, " 3", " 3"},
      {3, connect_control::kRetryTimer, "9",
       "10"},  // Unsuccessful Connection Retry Timer, 10 .. 60
      {3, connect_control::kMaxRetryTimer, "601", "600"},
      {0, frad_snmp_control::kPollInterval, "4a2", "42"},  // a digits-only field takes no letters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.field));
    Page(c.page);
    TypeAndLeave(c.field, c.typed);
    EXPECT_EQ(m_page->ControlText(c.field), c.shown);
  }
}

TEST_F(FieldClampTest, AKeptTextIsSavedAsAtoiReadsIt) {
  CPropertyPage& page = Page(4);
  TypeAndLeave(scheduler_control::kRetries, "007");
  m_sheet.m_model.CollectPage(4);
  m_sheet.m_model.SaveAllSettings();
  EXPECT_EQ(page.ControlText(scheduler_control::kRetries), "007");
  EXPECT_EQ(m_store.Value("AutoInstall", "Retries"), 7);
}

TEST_F(FieldClampTest, LeavingThePageForAnotherOneLeavesTheField) {
  QTabWidget tabs;
  CPropertyPage& page = Page(0);
  tabs.addTab(&page, page.TabTitle());
  tabs.addTab(new QLineEdit, QStringLiteral("other"));
  ASSERT_TRUE(ShowActive(tabs));
  QLineEdit* field = Field(frad_snmp_control::kPollInterval);
  field->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
  field->selectAll();
  QTest::keyClicks(field, "1");
  tabs.setCurrentIndex(1);
  EXPECT_EQ(page.ControlText(frad_snmp_control::kPollInterval), "5");
  tabs.removeTab(0);
  page.setParent(nullptr);
}

TEST_F(FieldClampTest, OnlyTheOperatorLeavingTheFieldClampsIt) {
  CPropertyPage& page = Page(0);
  // Set by the program: no clamp.
  page.SetControlText(frad_snmp_control::kPollInterval, "0");
  EXPECT_EQ(page.ControlText(frad_snmp_control::kPollInterval), "0");

  // Typed but never left: collected and saved as typed.
  QLineEdit* field = Field(frad_snmp_control::kQueryTimeout);
  field->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
  field->selectAll();
  QTest::keyClicks(field, "99999");
  m_sheet.m_model.CollectPage(0);
  m_sheet.m_model.SaveAllSettings();
  EXPECT_EQ(m_store.Value("SNMP", "QueryTimeOut"), 99999);
  EXPECT_EQ(m_store.Value("SNMP", "PollInterval"), 0);
}

}  // namespace
