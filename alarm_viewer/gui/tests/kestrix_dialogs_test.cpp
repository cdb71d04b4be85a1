// The two filter dialogs over a real ktnmd: the level dialog's OK and Cancel, the unit dialog's
// list from the daemon, its selection of the current filter and its OK, double-click and Cancel.

#include <signal.h>

#include <QCheckBox>
#include <QListWidget>

#include "alarm_viewer/gui/c_unit_filter_dlg.h"
#include "alarm_viewer/gui/simple_combo_box.h"
#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"

namespace kestrix_testing {
namespace {

using DialogsTest = KestrixWindowTest;

QAbstractButton* DialogButton(QDialog* dialog, int id) {
  return dialog->findChild<QAbstractButton*>(QString::number(id));
}

SimpleComboBox* Names(QDialog* dialog) {
  return dialog->findChild<SimpleComboBox*>("1015");
}

std::vector<std::string> Entries(QDialog* dialog) {
  std::vector<std::string> entries;
  for (int i = 0; i < Names(dialog)->EntryCount(); ++i)
    entries.push_back(Names(dialog)->EntryText(i).toStdString());
  return entries;
}

// The unit dialog is ready once its list has come from the daemon.
bool UnitListFilled(QDialog* dialog) {
  return qobject_cast<CUnitFilterDlg*>(dialog)->Filled();
}

TEST_F(DialogsTest, LevelDialogOkShowsTheChosenLevelsWithoutReading) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("");
  bool portWasChecked = true;
  WhenDialogOpens("132", [&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Filter All Alarm Types Except");
    auto* port = dialog->findChild<QCheckBox*>("1013");
    portWasChecked = port->isChecked();
    QTest::mouseClick(port, Qt::LeftButton);
    DialogButton(dialog, 1)->click();
  });
  // No file is read: the day written after the start stays unseen.
  WriteLog(kWednesday, NumberedAlarms(3));
  Button(6)->click();
  EXPECT_FALSE(portWasChecked);
  EXPECT_TRUE(m_frame->State().flags.port);
  EXPECT_EQ(Label("1008"), "Port Alarms Only\nShow All Units");
  EXPECT_EQ(Label("65535"), "10  Alarms");
  for (const std::string& text : RowTexts()) EXPECT_EQ(text.substr(0, 4), "Port");
}

TEST_F(DialogsTest, LevelDialogCancelKeepsThePageAndTheNextPageDownUsesTheNewLevel) {
  WriteLog(kWednesday, NumberedAlarms(100));
  Start("", 20);
  WhenDialogOpens("132", [&](QDialog* dialog) {
    QTest::mouseClick(dialog->findChild<QCheckBox*>("1013"), Qt::LeftButton);
    DialogButton(dialog, 2)->click();
  });
  Button(6)->click();
  EXPECT_EQ(Label("1008"), "Show All Alarms\nShow All Units");
  EXPECT_EQ(Label("65535"), "100  Alarms");
  EXPECT_EQ(FirstRowText(), "Alarm 080");

  Key(Qt::Key_PageDown);
  // 34 port alarms, 20 a page: the last page of the port alarms.
  const std::vector<std::string> texts = RowTexts();
  ASSERT_EQ(texts.size(), 20u);
  EXPECT_EQ(texts.front(), "Port 042");
  EXPECT_EQ(texts.back(), "Port 099");
  // The refilled page's rows tell the scroll bar the count of the category it now pages.
  EXPECT_EQ(Pager()->maximum(), 14);
  EXPECT_EQ(Pager()->value(), 14);
  // The opening after the cancel shows the flags as the clicks left them; unchecked and cancelled
  // again, the scroll bar pages through all 100 and its thumb can reach them.
  WhenDialogOpens("132", [&](QDialog* dialog) {
    auto* port = dialog->findChild<QCheckBox*>("1013");
    EXPECT_TRUE(port->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("1014")->isChecked());
    QTest::mouseClick(port, Qt::LeftButton);
    DialogButton(dialog, 2)->click();
  });
  Button(6)->click();
  Pager()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(FirstRowText(), "Alarm 034");
  EXPECT_EQ(Pager()->maximum(), 80);
  EXPECT_EQ(Pager()->value(), 34);
}

TEST_F(DialogsTest, UnitDialogListsTheDaemonsUnitsSortedAndSelectsTheFilterCaseBlind) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("node1");
  std::vector<std::string> entries;
  int selected = -2;
  WhenDialogOpens(
      "133",
      [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Filter Alarms For All Units Except");
        entries = Entries(dialog);
        selected = Names(dialog)->SelectedEntry();
        // Another unit, chosen with a double-click.
        QListWidget* list = Names(dialog)->List();
        const QRect node2 = list->visualItemRect(list->item(3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, node2.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, node2.center());
      },
      UnitListFilled);
  Button(5)->click();
  EXPECT_EQ(entries, (std::vector<std::string>{"BRANCH7", "hq", "NODE1", "NODE2"}));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(m_frame->State().unitFilter, "NODE2");
  EXPECT_EQ(Label("1008"), "Show All Alarms\nShow NODE2 Only");
  EXPECT_EQ(Label("65535"), "10  Alarms");
}

TEST_F(DialogsTest, UnitDialogOkWithNothingSelectedClearsTheFilterAndReadsAgain) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("GONE");
  EXPECT_EQ(Label("65535"), "0  Alarms");
  int selected = -2;
  WhenDialogOpens(
      "133",
      [&](QDialog* dialog) {
        selected = Names(dialog)->SelectedEntry();
        DialogButton(dialog, 1)->click();
      },
      UnitListFilled);
  Button(5)->click();
  EXPECT_EQ(selected, -1);
  EXPECT_EQ(m_frame->State().unitFilter, "");
  EXPECT_EQ(Label("1008"), "Show All Alarms\nShow All Units");
  EXPECT_EQ(Label("65535"), "30  Alarms");
}

TEST_F(DialogsTest, UnitDialogCancelChangesNothing) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("NODE1");
  WriteLog(kWednesday, NumberedAlarms(3));
  WhenDialogOpens(
      "133",
      [&](QDialog* dialog) {
        Names(dialog)->SelectEntry(0);
        DialogButton(dialog, 2)->click();
      },
      UnitListFilled);
  Button(5)->click();
  EXPECT_EQ(m_frame->State().unitFilter, "NODE1");
  EXPECT_EQ(Label("65535"), "20  Alarms");
}

TEST_F(DialogsTest, UnitDialogOpenedWhileAReadWaitsListsTheUnitsAfterTheRead) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("NODE1");
  // The network manager holds the read's first request until it is let go.
  ASSERT_TRUE(s_nmd->Process().Signal(SIGSTOP));
  std::unique_ptr<CUnitFilterDlg> dialog;
  bool filledDuringRead = true;
  QTimer::singleShot(100, m_frame.get(), [&] {
    // As when an event starts a read just as the dialog opens.
    dialog = std::make_unique<CUnitFilterDlg>(View(), m_frame->Session());
    dialog->show();
    // Time passes on purpose: a dialog that filled itself during the held read would do so now.
    QTest::qWait(200);
    filledDuringRead = dialog->Filled();
    s_nmd->Process().Signal(SIGCONT);
  });
  Button(1009)->click();
  s_nmd->Process().Signal(SIGCONT);
  EXPECT_FALSE(filledDuringRead);
  QTRY_VERIFY(dialog->Filled());
  EXPECT_EQ(Entries(dialog.get()), (std::vector<std::string>{"BRANCH7", "hq", "NODE1", "NODE2"}));
  EXPECT_EQ(Label("65535"), "20  Alarms");
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
}  // namespace kestrix_testing
