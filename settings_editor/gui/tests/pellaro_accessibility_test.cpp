// The settings sheet and its six pages as a screen reader, a keyboard and a scaled screen meet
// them, against real ktnmd and ktpmd: every operable control named by the caption that labels it
// (the group's title as its description), radio buttons with the radio-button role and number
// fields with the edit role, the arrow keys within the broadcast buttons, no caption cut, nothing
// outside the sheet, and a sheet that keeps the size its pages need. The program runs at the
// default scale and again under QT_SCALE_FACTOR=1.5 and 2 and QT_FONT_DPI=144.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include "platform/qt/screenshot.h"
#include "platform/qt/testing/accessibility_audit.h"
#include "platform/qt/testing/test_application.h"
#include "platform/testing/recorded_message_boxes.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/gui/c_customization.h"
#include "settings_editor/gui/testing/editor_daemons.h"
#include "settings_editor/gui/up_down_control.h"

namespace {

using platform::testing::AccessibilityAudit;
using platform::testing::AuditAccessibility;

std::string Faults(const AccessibilityAudit& audit) {
  std::string all;
  for (const std::string& fault : audit.faults) all += fault + "\n";
  return all;
}

QAccessibleInterface* Accessible(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

std::string NameOf(QWidget* widget) {
  return Accessible(widget)->text(QAccessible::Name).toStdString();
}

std::string DescriptionOf(QWidget* widget) {
  return Accessible(widget)->text(QAccessible::Description).toStdString();
}

class PellaroAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::ProgramTestApplication();
    ASSERT_TRUE(m_daemons.StartNm()) << m_daemons.StartErrors();
    ASSERT_TRUE(m_daemons.StartPm()) << m_daemons.StartErrors();
    m_sheet = std::make_unique<CCustomization>();
    m_sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_sheet.get()));
    m_sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_sheet.get()));
  }
  void TearDown() override { m_sheet.reset(); }

  CPropertyPage* ShowPage(int page) {
    m_sheet->Tabs()->setCurrentIndex(page);
    CPropertyPage* shown = m_sheet->Page(page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown->isVisible(); }));
    return shown;
  }
  QWidget* Control(int page, int id) const { return m_sheet->Page(page)->Control(id); }
  // The LLC2 page with "LLC Enabled" checked, as the operator checks it: its controls enabled.
  void ShowLlcEnabled() {
    ShowPage(2);
    auto* enabled = qobject_cast<QAbstractButton*>(Control(2, llc2_control::kLlcEnabled));
    if (!enabled->isChecked()) enabled->click();
    ASSERT_TRUE(Control(2, llc2_control::kAllRoutes)->isEnabled());
  }

  editor_testing::EditorDaemons m_daemons;
  platform::testing::RecordedMessageBoxes m_boxes;
  std::unique_ptr<CCustomization> m_sheet;
};

TEST_F(PellaroAccessibilityTest, EveryControlOfEveryPageIsNamedAndNothingIsCutOrOutside) {
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    ShowPage(page);
    const AccessibilityAudit audit = AuditAccessibility(m_sheet.get());
    EXPECT_TRUE(audit.faults.empty()) << Faults(audit);
    EXPECT_EQ(audit.named, audit.operable);
    EXPECT_TRUE(audit.mnemonics.empty());
    // Every page lies whole within the sheet's page area.
    CPropertyPage* shown = m_sheet->Page(page);
    EXPECT_GE(shown->width(), shown->sizeHint().width());
    EXPECT_GE(shown->height(), shown->sizeHint().height());
    platform::WriteScreenshotIfAsked(m_sheet.get(), "pellaro-accessibility",
                                     "page" + std::to_string(page));
  }
}

TEST_F(PellaroAccessibilityTest, ControlsAreNamedByTheCaptionsThatLabelThem) {
  for (int page = 0; page < kPageCount; ++page) m_sheet->Page(page)->EnsureControlsCreated();
  namespace frad = frad_snmp_control;
  namespace frap = frap_snmp_control;
  namespace llc = llc2_control;
  struct Expected {
    int page;
    int id;
    const char* name;
    const char* description;
  };
  const Expected expected[] = {
      // Beside it on its row, before or after it in the template.
      {0, frad::kPollInterval, "Poll Interval (Seconds)", "SNMP"},
      {0, frad::kConsolidatedStatus, "Use Agent Consolidated Status", "SNMP"},
      // Just above it, for both entries of the community.
      {0, frad::kCommunityFirst, "Community Name for FRADS (please type twice to verify)", ""},
      {0, frad::kCommunitySecond, "Community Name for FRADS (please type twice to verify)", ""},
      // "&&" is one ampersand.
      {1, frap::kQueryRetries, "Installation & Retrieval Query Retries", "SNMP"},
      {2, llc::kAlternateAdapter, "Use Alternate Adapter", ""},
      {2, llc::kLocalTestTimeout, "Local Test Timeout", "Local Test"},
      {2, llc::kAllRoutes, "All Routes", "Broadcast Test"},
      {2, llc::kSingleRouteAllReturn, "Single Route, all return", "Broadcast Test"},
      {2, llc::kBroadcastTimeout, "Timeout", "Broadcast Test"},
      {2, llc::kT1, "T1", "Broadcast Test"},
      {5, misc_control::kNauNames, "Use NAU Names", ""},
  };
  for (const Expected& control : expected) {
    QWidget* widget = Control(control.page, control.id);
    ASSERT_NE(widget, nullptr) << control.id;
    EXPECT_EQ(QString::fromStdString(NameOf(widget)).trimmed().toStdString(), control.name)
        << control.id;
    EXPECT_EQ(DescriptionOf(widget), control.description) << control.id;
  }
  // The label is the buddy of the control it names.
  auto* caption = qobject_cast<QLabel*>(Control(2, llc::kAllRoutesCaption));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->buddy(), Control(2, llc::kAllRoutes));

  // A number field keeps the edit role; its arrows are named.
  EXPECT_EQ(Accessible(Control(2, llc::kT1))->role(), QAccessible::EditableText);
  auto* spin = qobject_cast<UpDownControl*>(Control(2, llc::kT1Spin));
  ASSERT_NE(spin, nullptr);
  QStringList arrows;
  for (QToolButton* arrow : spin->findChildren<QToolButton*>()) arrows << NameOf(arrow).c_str();
  arrows.sort();
  EXPECT_EQ(arrows, (QStringList{"Decrease", "Increase"}));
}

TEST_F(PellaroAccessibilityTest, RadioButtonsHaveTheRadioButtonRoleAndTheirState) {
  ShowLlcEnabled();
  for (int id : {llc2_control::kAllRoutes, llc2_control::kSingleRouteAllReturn,
                 llc2_control::kSingleRouteSingleReturn}) {
    auto* button = qobject_cast<QRadioButton*>(Control(2, id));
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* accessible = Accessible(button);
    EXPECT_EQ(accessible->role(), QAccessible::RadioButton) << id;
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_EQ(static_cast<bool>(accessible->state().checked), button->isChecked());
  }
  // Its press action is the operator's click: the page checks the button.
  QAccessibleInterface* single = Accessible(Control(2, llc2_control::kSingleRouteSingleReturn));
  single->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(single->state().checked);
  EXPECT_FALSE(Accessible(Control(2, llc2_control::kAllRoutes))->state().checked);
}

TEST_F(PellaroAccessibilityTest, ArrowKeysMoveWithinTheBroadcastButtons) {
  ShowLlcEnabled();
  QWidget* first = Control(2, llc2_control::kAllRoutes);
  first->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
  QTest::keyClick(first, Qt::Key_Down);
  QWidget* second = Control(2, llc2_control::kSingleRouteAllReturn);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_TRUE(qobject_cast<QRadioButton*>(second)->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(first)->isChecked());
  platform::WriteScreenshotIfAsked(m_sheet.get(), "pellaro-accessibility", "llc2-keyboard");
  QTest::keyClick(second, Qt::Key_Down);
  QWidget* third = Control(2, llc2_control::kSingleRouteSingleReturn);
  EXPECT_TRUE(third->hasFocus());
  // From the last, down wraps round to the first; up goes back.
  QTest::keyClick(third, Qt::Key_Down);
  EXPECT_TRUE(first->hasFocus());
  QTest::keyClick(first, Qt::Key_Up);
  EXPECT_TRUE(third->hasFocus());
  // Space on a radio button checks it as a click does.
  qobject_cast<QRadioButton*>(first)->setFocus();
  QTest::keyClick(first, Qt::Key_Space);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(first)->isChecked());
}

TEST_F(PellaroAccessibilityTest, TheFocusedControlIsAlwaysVisiblyMarked) {
  ShowLlcEnabled();
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    ShowPage(page);
    std::string all;
    for (const std::string& fault : platform::testing::UnmarkedFocus(m_sheet.get()))
      all += fault + "\n";
    EXPECT_TRUE(all.empty()) << all;
  }
}

TEST_F(PellaroAccessibilityTest, TheSheetKeepsTheSizeItsPagesNeed) {
  const QSize before = m_sheet->size();
  m_sheet->resize(350, 250);
  // What the resize posts (the layout's requests among it) is handled before the sizes are read.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_GE(m_sheet->width(), before.width());
  EXPECT_GE(m_sheet->height(), before.height());
  for (int page = 0; page < kPageCount; ++page) {
    CPropertyPage* shown = ShowPage(page);
    EXPECT_TRUE(QRect(QPoint(0, 0), m_sheet->size())
                    .contains(QRect(shown->mapTo(m_sheet.get(), QPoint(0, 0)), shown->sizeHint())))
        << page;
  }
}

}  // namespace
