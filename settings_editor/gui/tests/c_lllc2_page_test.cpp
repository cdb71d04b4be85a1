// The LLC2 page: "LLC Enabled" enables the eleven LLC controls (never the spins, "Use Alternate
// Adapter" or the texts) when clicked, when the page starts and after it is filled; the broadcast
// radio buttons are checked by the page, one at a time, on the operator's clicks only.

#include "settings_editor/gui/c_lllc2_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <array>
#include <memory>

#include "settings_editor/core/broadcast_selection.h"
#include "settings_editor/core/llc_enable_rule.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/testing/recording_store.h"
#include "settings_editor/gui/testing/page_fixture.h"
#include "settings_editor/gui/testing/up_down_buttons.h"

namespace {

namespace llc = llc2_control;

using pages_testing::ClickArrow;
using pages_testing::ShowActive;
using pages_testing::StandInSheet;

// The number under which the page is registered in the model; FillPage and CollectPage reach this
// page only through the same number.
constexpr int kPage = 2;
constexpr std::array<int, 7> kSpins = {llc::kMonitorSessionsSpin,
                                       llc::kConfigurationSessionsSpin,
                                       llc::kPendingConnectionsSpin,
                                       llc::kNmsSessionsSpin,
                                       llc::kLocalTestTimeoutSpin,
                                       llc::kBroadcastTimeoutSpin,
                                       llc::kT1Spin};

class CLlLc2Test : public ::testing::Test {
 protected:
  // The controls are created before SetPage and FillPage so that there are widgets to fill.
  // LoadAllSettings reads the store here, so a test puts its values in m_store before calling
  // Fill. The failed ASSERT leaves only this helper, not the test that called it.
  void Fill() {
    m_page->EnsureControlsCreated();
    m_sheet.m_model.SetPage(kPage, m_page.get());
    m_sheet.m_model.LoadAllSettings();
    m_sheet.m_model.FillPage(kPage);
    ASSERT_TRUE(ShowActive(*m_page));
  }
  void Click(int id) {
    QTest::mouseClick(qobject_cast<QAbstractButton*>(m_page->Control(id)), Qt::LeftButton);
  }
  bool Enabled(int id) const { return m_page->Control(id)->isEnabled(); }
  // The position in the array is the stored BroadcastType: 2 shows as {0, 0, 1}, and 0 would be
  // {1, 0, 0}.
  std::array<int, 3> Broadcast() const {
    return {m_page->Check(llc::kAllRoutes), m_page->Check(llc::kSingleRouteAllReturn),
            m_page->Check(llc::kSingleRouteSingleReturn)};
  }
  // Only the kLlcControls follow `enabled`; the spins, the adapter box and the labels are expected
  // enabled in both cases, so a rule that disables too much fails here too.
  void ExpectLlcControlsEnabled(bool enabled) {
    for (int id : kLlcControls) EXPECT_EQ(Enabled(id), enabled) << id;
    for (int id : kSpins) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(llc::kAlternateAdapter));
    for (QLabel* label : m_page->findChildren<QLabel*>()) EXPECT_TRUE(label->isEnabled());
  }

  // The order matters: the sheet is built on the store and the page on the sheet, and destruction
  // runs in reverse, the page first.
  RecordingStore m_store;
  StandInSheet m_sheet{m_store};
  std::unique_ptr<CPropertyPage> m_page = std::make_unique<CLlLc2>(m_sheet);
};

TEST_F(CLlLc2Test, StartsWithLlcEnabledAndTheFillSetsTheBoxFromTheModel) {
  // Nothing is loaded yet, so the checked box and the enabled controls come from the page's own
  // start.
  m_page->EnsureControlsCreated();
  EXPECT_EQ(m_page->Check(kLlcEnabledCheckBox), 1);
  ExpectLlcControlsEnabled(true);
  Fill();  // NetLLC not stored: its default 0
  EXPECT_EQ(m_page->Check(kLlcEnabledCheckBox), 0);
  ExpectLlcControlsEnabled(false);
}

TEST_F(CLlLc2Test, ClickingLlcEnabledSwitchesTheElevenControls) {
  m_store.Set("NetServe", "NetLLC", 1);
  Fill();
  ExpectLlcControlsEnabled(true);
  Click(kLlcEnabledCheckBox);
  EXPECT_EQ(m_page->Check(kLlcEnabledCheckBox), 0);
  ExpectLlcControlsEnabled(false);
  Click(kLlcEnabledCheckBox);
  ExpectLlcControlsEnabled(true);
  // The program setting the box runs no handler.
  m_page->SetCheck(kLlcEnabledCheckBox, 0);
  // The box now reads 0 while the controls stay enabled: the switch follows a click, not the state
  // of the box.
  ExpectLlcControlsEnabled(true);
}

TEST_F(CLlLc2Test, ASpinStepsItsDisabledFieldAndTheValueIsSaved) {
  Fill();
  ASSERT_FALSE(Enabled(llc::kMonitorSessions));
  // The field is disabled because NetLLC is not stored and defaults to 0; the spin still writes
  // into it.
  ClickArrow(m_page->Control(llc::kMonitorSessionsSpin), Qt::UpArrow);
  ClickArrow(m_page->Control(llc::kT1Spin), Qt::DownArrow);
  EXPECT_EQ(m_page->ControlText(llc::kMonitorSessions), "11");
  EXPECT_EQ(m_page->ControlText(llc::kT1), "1");
  // CollectPage takes the control values into the model and SaveAllSettings writes the model to
  // the store, so the order cannot be swapped. The disabled field is collected like the others.
  m_sheet.m_model.CollectPage(kPage);
  m_sheet.m_model.SaveAllSettings();
  EXPECT_EQ(m_store.Value("NetServe", "MaxSessions1"), 11);
  EXPECT_EQ(m_store.Value("NetServe", "NetLLC"), 0);
}

TEST_F(CLlLc2Test, ARadioClickChecksThatButtonAlone) {
  m_store.Set("NetServe", "NetLLC", 1);
  m_store.Set("NetServe", "BroadcastType", 2);
  Fill();
  using States = std::array<int, 3>;
  EXPECT_EQ(Broadcast(), (States{0, 0, 1}));
  // A click on the checked button must leave it checked, not toggle it off as a check box would.
  Click(llc::kSingleRouteSingleReturn);
  EXPECT_EQ(Broadcast(), (States{0, 0, 1})) << "the checked button clicked again";
  Click(llc::kAllRoutes);
  EXPECT_EQ(Broadcast(), (States{1, 0, 0}));
  Click(llc::kSingleRouteAllReturn);
  EXPECT_EQ(Broadcast(), (States{0, 1, 0}));
  // The space bar clicks the button that has the focus.
  m_page->Control(llc::kSingleRouteSingleReturn)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(m_page->Control(llc::kSingleRouteSingleReturn), Qt::Key_Space);
  EXPECT_EQ(Broadcast(), (States{0, 0, 1}));

  m_sheet.m_model.CollectPage(kPage);
  m_sheet.m_model.SaveAllSettings();
  // The space bar left the third button checked, index 2, and that is the value saved.
  EXPECT_EQ(m_store.Value("NetServe", "BroadcastType"), 2);
}

TEST_F(CLlLc2Test, NoButtonIsCheckedForAStoredValueOutsideTheChoiceUntilAClick) {
  m_store.Set("NetServe", "NetLLC", 1);
  m_store.Set("NetServe", "BroadcastType", 7);
  Fill();
  using States = std::array<int, 3>;
  // 7 matches none of the indexes 0 to 2, so the fill leaves all three clear instead of falling
  // back to a default.
  EXPECT_EQ(Broadcast(), (States{0, 0, 0}));
  // Set by the program, two buttons may stand checked together.
  m_page->SetCheck(llc::kAllRoutes, 1);
  m_page->SetCheck(llc::kSingleRouteSingleReturn, 1);
  EXPECT_EQ(Broadcast(), (States{1, 0, 1}));
  // The click has to clear both buttons set above, not just one: {1, 0, 1} becomes {0, 1, 0}.
  Click(llc::kSingleRouteAllReturn);
  EXPECT_EQ(Broadcast(), (States{0, 1, 0}));
}

}  // namespace
