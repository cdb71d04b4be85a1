// The spin controls on a shown page: a click on an arrow steps from the text of the field and
// writes a plain integer into it, within the range that filling the page set; the arrow keys in a
// field step it too, except in Poll Interval and Status Query Timeout.

#include "settings_editor/gui/up_down_control.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/testing/recording_store.h"
#include "settings_editor/gui/c_fradsnmp_page.h"
#include "settings_editor/gui/testing/page_fixture.h"
#include "settings_editor/gui/testing/up_down_buttons.h"

namespace {

using pages_testing::ClickArrow;
using pages_testing::ShowActive;
using pages_testing::StandInSheet;

class UpDownControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_store.Set("SNMP", "PollInterval", 7000);
    m_page->EnsureControlsCreated();
    m_sheet.m_model.SetPage(0, m_page.get());
    m_sheet.m_model.LoadAllSettings();
    m_sheet.m_model.FillPage(0);
    ASSERT_TRUE(ShowActive(*m_page));
  }

  RecordingStore m_store;
  StandInSheet m_sheet{m_store};
  std::unique_ptr<CPropertyPage> m_page = std::make_unique<CFradSnmp>(m_sheet);
};

TEST_F(UpDownControlTest, FillingSetsTheRangesOfTheCatalogue) {
  for (const SettingRow& row : PageRows(0)) {
    if (row.kind != SettingKind::Number) continue;
    const auto* spin = qobject_cast<UpDownControl*>(m_page->Control(row.controls[1]));
    EXPECT_EQ(spin->Range().minimum, row.minimum) << row.key;
    EXPECT_EQ(spin->Range().maximum, row.maximum) << row.key;
  }
}

TEST_F(UpDownControlTest, AnArrowStepsFromTheFieldsText) {
  QWidget* spin =
      m_page->Control(frad_snmp_control::kQueryRetriesSpin);  // Number of Query Retries, 1 .. 5
  const struct {
    const char* text;
    Qt::ArrowType arrow;
    const char* after;
  } cases[] = {
      {"3", Qt::UpArrow, "4"},
      {"3", Qt::DownArrow, "2"},
      {"5", Qt::UpArrow, "5"},
      {"1", Qt::DownArrow, "1"},
      {"007", Qt::DownArrow, "4"},
      {"02", Qt::UpArrow, "3"},
      // Not a number: the step starts from the position the last step left (3).
      {"x", Qt::UpArrow, "4"},
  };
  for (const auto& c : cases) {
    m_page->SetControlText(frad_snmp_control::kQueryRetries, c.text);
    ClickArrow(spin, c.arrow);
    EXPECT_EQ(m_page->ControlText(frad_snmp_control::kQueryRetries), c.after) << c.text;
  }
  m_page->SetControlText(frad_snmp_control::kPollInterval, "7000");
  ClickArrow(m_page->Control(frad_snmp_control::kPollIntervalSpin), Qt::UpArrow);
  EXPECT_EQ(m_page->ControlText(frad_snmp_control::kPollInterval), "7001");
}

TEST_F(UpDownControlTest, ArrowKeysStepAllButTheFirstTwoFields) {
  const struct {
    int field;
    const char* before;
    int key;
    const char* after;
  } cases[] = {
      {frad_snmp_control::kQueryRetries, "3", Qt::Key_Up, "4"},
      {frad_snmp_control::kQueryRetries, "3", Qt::Key_Down, "2"},
      {frad_snmp_control::kPollInterval, "60", Qt::Key_Up, "60"},
      {frad_snmp_control::kQueryTimeout, "10", Qt::Key_Down, "10"},
  };
  for (const auto& c : cases) {
    auto* field = qobject_cast<QLineEdit*>(m_page->Control(c.field));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
    m_page->SetControlText(c.field, c.before);
    QTest::keyClick(field, static_cast<Qt::Key>(c.key));
    EXPECT_EQ(m_page->ControlText(c.field), c.after) << c.field << " " << c.before;
  }
}

TEST_F(UpDownControlTest, AStepIsTakenWhenThePageIsCollected) {
  ClickArrow(m_page->Control(frad_snmp_control::kPollIntervalSpin), Qt::DownArrow);
  m_sheet.m_model.CollectPage(0);
  EXPECT_TRUE(m_sheet.m_model.Modified());
  m_sheet.m_model.SaveAllSettings();
  EXPECT_EQ(m_store.Value("SNMP", "PollInterval"), 6999);
}

}  // namespace
