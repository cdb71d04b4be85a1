// The viewer's form and its two dialogs as a screen reader, a keyboard and a scaled screen meet
// them: every operable control named by its caption (or by the name a reader hears where the
// screen shows none), no caption cut, nothing outside its window, the controls where their
// templates put them, the three mnemonics from every control, Tab out of the list. The program
// runs at the default scale and again under QT_SCALE_FACTOR=1.5 and 2 and QT_FONT_DPI=144.

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableWidget>
#include <map>

#include "alarm_viewer/gui/c_level_filter_dlg.h"
#include "alarm_viewer/gui/c_unit_filter_dlg.h"
#include "alarm_viewer/gui/simple_combo_box.h"
#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"
#include "alarm_viewer/gui/viewer_templates.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/template_control.h"
#include "platform/qt/testing/accessibility_audit.h"

namespace kestrix_testing {
namespace {

using platform::testing::AccessibilityAudit;
using platform::testing::AuditAccessibility;

class AccessibilityTest : public KestrixWindowTest {
 protected:
  QWidget* Form() const { return View()->widget(); }
  QString AccessibleName(QWidget* widget) const {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
  }
  QString Description(QWidget* widget) const {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
  }
};

std::string Faults(const AccessibilityAudit& audit) {
  std::string all;
  for (const std::string& fault : audit.faults) all += fault + "\n";
  return all;
}

bool ScaledScreen() {
  return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qEnvironmentVariableIsSet("QT_FONT_DPI");
}

TEST_F(AccessibilityTest, EveryControlOfTheFormIsNamedAndNothingIsCutOrOutOfReach) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("");
  const AccessibilityAudit audit = AuditAccessibility(m_frame.get(), Form());
  platform::WriteScreenshotIfAsked(m_frame.get(), "kestrix-accessibility", "form");
  EXPECT_TRUE(audit.faults.empty()) << Faults(audit);
  EXPECT_EQ(audit.named, audit.operable);
  EXPECT_EQ(audit.mnemonics, (std::set<std::string>{"E", "P", "R"}));

  namespace id = form_control;
  const std::map<int, QString> names = {
      {id::kDayBox, "Day"},
      {id::kClearFilters, "Clear Filters"},
      {id::kSetAlarmFilter, "Set Alarm Filter"},
      {id::kSetUnitFilter, "Set Unit Filter"},
      {id::kList, "Alarms"},
      {id::kPager, "Page"},
      {id::kPrint, "Print"},
      {id::kRefresh, "Refresh"},
      {id::kExit, "Exit"},
  };
  for (const auto& [control, name] : names)
    EXPECT_EQ(AccessibleName(platform::FindControl(Form(), control)), name) << control;
  // The names are heard, not shown: no caption is added to the screen.
  EXPECT_TRUE(Form()->findChildren<QLabel*>().size() == 3);

  // The whole form can be reached: where the frame shows less of it, it scrolls.
  const QScrollArea* view = View();
  EXPECT_GE(view->viewport()->width() + view->horizontalScrollBar()->maximum(), Form()->width());
  EXPECT_GE(view->viewport()->height() + view->verticalScrollBar()->maximum(), Form()->height());
  if (!ScaledScreen()) {
    EXPECT_EQ(m_frame->size(), QSize(630, 500));
  }
}

// Every control of `window` where its row of `dialog` puts it, and the window at the template's
// size; a drop-down list is as high as its font makes it.
void ExpectTemplatePlaces(const QWidget* window, const platform::DialogTemplate& dialog) {
  const platform::DialogBaseUnits units = platform::MeasureDialogBaseUnits(window->font());
  EXPECT_EQ(window->size(), platform::TemplatePixelSize(units, dialog)) << dialog.id;
  for (const platform::DialogControl& control : dialog.controls) {
    if (control.id == platform::kStaticId) continue;
    const QWidget* widget = platform::FindControl(window, control.id);
    ASSERT_NE(widget, nullptr) << dialog.id << " " << control.id;
    const QRect expected = platform::DialogRectToPixels(units, control.rect.x, control.rect.y,
                                                        control.rect.width, control.rect.height);
    if (control.kind == platform::ControlKind::ComboBox) {
      EXPECT_EQ(widget->pos(), expected.topLeft()) << control.id;
      EXPECT_EQ(widget->width(), expected.width()) << control.id;
    } else {
      EXPECT_EQ(widget->geometry(), expected) << dialog.id << " " << control.id;
    }
  }
}

TEST_F(AccessibilityTest, TheFormAndTheDialogsStandWhereTheirTemplatesPutThem) {
  Start("");
  ExpectTemplatePlaces(Form(), kFormTemplate);
  LevelFlags flags;
  CLevelFilterDlg level(m_frame.get(), flags);
  ExpectTemplatePlaces(&level, kLevelFilterTemplate);
  CUnitFilterDlg unit(m_frame.get(), m_frame->Session());
  ExpectTemplatePlaces(&unit, kUnitFilterTemplate);
}

TEST_F(AccessibilityTest, TheListsRowsReadAsTheirFourFields) {
  WriteLog(kWednesday, {AlarmLine("10:00:01", "NODE1", "Port down", "P1")});
  Start("");
  ASSERT_EQ(List()->rowCount(), 1);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
  QAccessibleTableInterface* table = list->tableInterface();
  ASSERT_NE(table, nullptr);
  QAccessibleInterface* first = table->cellAt(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(QAccessible::Name).toStdString(),
            "Time 10:00:01, Unit NODE1, Alarm Port down, Element P1");
}

TEST_F(AccessibilityTest, TheThreeMnemonicsWorkFromEveryControlOfTheForm) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("");
  m_frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
  auto* dayBox = platform::FindControlAs<QComboBox>(Form(), form_control::kDayBox);
  const int day = dayBox->currentIndex();
  const std::map<Qt::Key, int> mnemonics = {{Qt::Key_P, form_control::kPrint},
                                            {Qt::Key_R, form_control::kRefresh},
                                            {Qt::Key_E, form_control::kExit}};
  // What the buttons do is not in question here: only that the keys reach them.
  for (const auto& [key, button] : mnemonics)
    QObject::disconnect(Button(button), &QAbstractButton::clicked, nullptr, nullptr);
  std::vector<QWidget*> focusable;
  for (QWidget* widget : Form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (widget->focusPolicy() & Qt::TabFocus) focusable.push_back(widget);
  }
  ASSERT_GE(focusable.size(), 8u);
  for (QWidget* control : focusable) {
    for (const auto& [key, button] : mnemonics) {
      control->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }))
          << control->objectName().toStdString();
      QSignalSpy clicked(Button(button), &QAbstractButton::clicked);
      QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
      EXPECT_TRUE(clicked.wait(1000)) << "Alt+" << QKeySequence(key).toString().toStdString()
                                      << " from " << control->objectName().toStdString();
    }
  }
  EXPECT_EQ(dayBox->currentIndex(), day);
  // Alt and a letter is a mnemonic, never a search for a day in the box.
  dayBox->setFocus();
  for (Qt::Key letter : {Qt::Key_S, Qt::Key_M, Qt::Key_T, Qt::Key_F, Qt::Key_W}) {
    QTest::keyClick(dayBox, letter, Qt::AltModifier);
    EXPECT_EQ(dayBox->currentIndex(), day) << QKeySequence(letter).toString().toStdString();
  }
  // Without Alt the letter still chooses a day, as the box's keyboard search does.
  QTest::keyClick(dayBox, Qt::Key_S);
  EXPECT_NE(dayBox->currentIndex(), day);
}

TEST_F(AccessibilityTest, TheFocusedControlIsAlwaysVisiblyMarked) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("");
  m_frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
  const std::vector<std::string> faults = platform::testing::UnmarkedFocus(Form());
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST_F(AccessibilityTest, TabMovesOnFromTheList) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("");
  m_frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
  List()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return List()->hasFocus(); }));
  QTest::keyClick(List(), Qt::Key_Tab);
  EXPECT_FALSE(List()->hasFocus());
  EXPECT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(List()->hasFocus());
}

TEST_F(AccessibilityTest, TheLevelDialogIsNamedAndWhole) {
  Start("");
  LevelFlags flags;
  CLevelFilterDlg dialog(m_frame.get(), flags);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const AccessibilityAudit audit = AuditAccessibility(&dialog);
  EXPECT_TRUE(audit.faults.empty()) << Faults(audit);
  EXPECT_EQ(audit.named, audit.operable);
  EXPECT_TRUE(audit.mnemonics.empty());
  EXPECT_EQ(AccessibleName(platform::FindControl(&dialog, level_filter_control::kPuAlarms)),
            "PU ALarms");
  EXPECT_EQ(AccessibleName(platform::FindControl(&dialog, level_filter_control::kOk)), "OK");
}

TEST_F(AccessibilityTest, TheUnitDialogsControlsAreNamedByTheirGroups) {
  Start("");
  CUnitFilterDlg dialog(m_frame.get(), m_frame->Session());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Filled(); }));
  const AccessibilityAudit audit = AuditAccessibility(&dialog);
  EXPECT_TRUE(audit.faults.empty()) << Faults(audit);
  EXPECT_EQ(audit.named, audit.operable);
  EXPECT_GE(audit.operable, 5);
  SimpleComboBox* names = dialog.Names();
  EXPECT_EQ(AccessibleName(names->List()), "Name");
  EXPECT_EQ(AccessibleName(names->findChild<QLineEdit*>()), "Name");
  auto* description =
      platform::FindControlAs<QLineEdit>(&dialog, unit_filter_control::kDescription);
  EXPECT_EQ(AccessibleName(description), "Description");
  dialog.reject();
}

}  // namespace
}  // namespace kestrix_testing
