// Reading what the list cuts, against real daemons: the tooltip of a cut row, the whole-alarm box
// (double click, Return, the menu), Ctrl+C and the menu's Copy as the raw log line, the context
// menu from the right button, Shift+F10 and the Menu key, and the status line with the day's file
// or the reason it could not be read.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "alarm_viewer/core/alarm_detail_text.h"
#include "alarm_viewer/gui/alarm_detail_box.h"
#include "alarm_viewer/gui/alarm_list_actions.h"
#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/testing/wait_until.h"

namespace kestrix_testing {
namespace {

using platform::testing::WaitUntil;

constexpr int kTuesday = 2;

class ListReadingTest : public KestrixWindowTest {
 protected:
  // A short alarm, one cut at the Alarm column's edge, and one beyond what the tooltip shows.
  void StartWithLongAlarms() {
    m_longText = "Port 7 down: " + std::string(300, 'x') + " end";
    m_hugeText = "Port 8 down: " + std::string(70000, 'y');
    WriteLog(kWednesday, {AlarmLine("10:00:00", "NODE1", "Port 1 up", "P1"),
                          AlarmLine("10:00:01", "NODE1", m_longText, "P7"),
                          AlarmLine("10:00:02", "NODE2", m_hugeText, "P8")});
    Start("", 20);
    ASSERT_EQ(List()->rowCount(), 3);
  }
  QRect RowRect(int row) const { return List()->visualItemRect(List()->item(row, 2)); }
  void SelectRow(int row) {
    List()->setFocus();
    List()->setCurrentCell(row, 0);
  }
  // The tooltip the list gives for a point over `row`; empty when it shows none.
  QString ToolTipOver(int row) {
    QToolTip::hideText();
    const QPoint at = RowRect(row).center();
    QHelpEvent event(QEvent::ToolTip, at, List()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(List()->viewport(), &event);
    // The tooltip is rich text, so that it breaks its lines.
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText()
                                 : QString();
  }
  AlarmDetailBox* Box() const { return View()->ListActions()->DetailBox(); }
  bool BoxShown() const { return Box() != nullptr && Box()->isVisible(); }
  // Runs `act` on the list's context menu once it is open, from the menu's own loop; the menu is
  // closed afterwards when `act` left it open.
  void WhenMenuOpens(std::function<void(QMenu*)> act) {
    auto* timer = new QTimer(m_frame.get());
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      timer->stop();
      timer->deleteLater();
      act(menu);
      if (menu->isVisible()) menu->close();
    });
    timer->start(10);
  }
  static QAction* MenuAction(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QString::fromLatin1(name));
  }

  std::string m_longText;
  std::string m_hugeText;
};

TEST_F(ListReadingTest, ACutRowsTooltipIsItsWholeAlarmTextUpTo64KiB) {
  StartWithLongAlarms();
  EXPECT_EQ(ToolTipOver(0), "");
  EXPECT_EQ(ToolTipOver(1).toStdString(), m_longText);
  const QString huge = ToolTipOver(2);
  const std::size_t leftOut =
      AlarmLine("10:00:02", "NODE2", m_hugeText, "P8").size() - kShownLineLimit;
  EXPECT_TRUE(huge.startsWith("Port 8 down: yyy"));
  EXPECT_TRUE(huge.endsWith(QString("\n[%1 characters of the line not shown]").arg(leftOut)));
  EXPECT_EQ(huge.size(),
            static_cast<qsizetype>(kShownLineLimit - 26 + 1) + huge.section('\n', -1).size());
}

TEST_F(ListReadingTest, ADoubleClickOrReturnShowsTheWholeAlarmInAReadOnlyBox) {
  StartWithLongAlarms();
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowRect(1).center());
  QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowRect(1).center());
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }));
  EXPECT_EQ(Box()->Text().toStdString(),
            "Time:    10:00:01\nUnit:    NODE1\nAlarm:   " + m_longText + "\nElement: P7");
  auto* text = Box()->findChild<QPlainTextEdit*>("alarm-detail-text");
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
  Box()->close();

  SelectRow(0);
  QTest::keyClick(List(), Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }));
  EXPECT_TRUE(Box()->Text().contains("Alarm:   Port 1 up"));
}

TEST_F(ListReadingTest, CtrlCCopiesTheSelectedRowAsItsWholeLogLine) {
  StartWithLongAlarms();
  QApplication::clipboard()->setText("before");
  SelectRow(2);
  QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            AlarmLine("10:00:02", "NODE2", m_hugeText, "P8"));
}

TEST_F(ListReadingTest, TheContextMenuOffersCopyShowAlarmAndRefreshWithTheirShortcuts) {
  StartWithLongAlarms();
  SelectRow(1);
  QStringList texts;
  QList<QKeySequence> shortcuts;
  WhenMenuOpens([&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      texts << action->text();
      shortcuts << action->shortcut();
    }
    MenuAction(menu, "copy")->trigger();
  });
  QTest::keyClick(List(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(texts, (QStringList{"&Copy", "&Show Alarm", "Re&fresh"}));
  EXPECT_EQ(shortcuts, (QList<QKeySequence>{QKeySequence::Copy, QKeySequence(Qt::Key_Return),
                                            QKeySequence(Qt::Key_F5)}));
  // The form's buttons keep their mnemonics.
  for (const QKeySequence& shortcut : shortcuts)
    for (const char* taken : {"Alt+P", "Alt+R", "Alt+E"})
      EXPECT_NE(shortcut, QKeySequence(QString::fromLatin1(taken)));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            AlarmLine("10:00:01", "NODE1", m_longText, "P7"));

  // The Menu key and the right button open it as well; its Show Alarm opens the box.
  bool opened = false;
  WhenMenuOpens([&](QMenu*) { opened = true; });
  QTest::keyClick(List(), Qt::Key_Menu);
  EXPECT_TRUE(opened);
  WhenMenuOpens([&](QMenu* menu) { MenuAction(menu, "show-alarm")->trigger(); });
  const QPoint at = RowRect(0).center();
  QContextMenuEvent rightButton(QContextMenuEvent::Mouse, at, List()->viewport()->mapToGlobal(at));
  QApplication::sendEvent(List()->viewport(), &rightButton);
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }));
  EXPECT_TRUE(Box()->Text().contains("Alarm:   " + QString::fromStdString(m_longText)));

  // Refresh from the menu reads the day again.
  WriteLog(kWednesday, NumberedAlarms(4));
  WhenMenuOpens([&](QMenu* menu) { MenuAction(menu, "refresh")->trigger(); });
  QTest::keyClick(List(), Qt::Key_Menu);
  EXPECT_EQ(Label("65535"), "4  Alarms");
  QTest::keyClick(List(), Qt::Key_F5);
  EXPECT_EQ(Label("65535"), "4  Alarms");
}

TEST_F(ListReadingTest, TheStatusLineNamesTheFileTheAlarmsListedAndTheReadsTime) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("NODE2");
  const QString status = m_frame->StatusLine()->toolTip();
  EXPECT_TRUE(status.startsWith(QString::fromStdString(LogPath(kWednesday)) +
                                ": 10 of 10 alarms listed, read in "))
      << status.toStdString();
  EXPECT_TRUE(status.endsWith(" s"));
  EXPECT_TRUE(m_frame->StatusLine()->isVisible());
  // Under the form, in the frame's own size.
  EXPECT_EQ(m_frame->size(), QSize(630, 500));
  EXPECT_GE(m_frame->statusBar()->geometry().top(),
            View()->mapTo(m_frame.get(), View()->widget()->geometry().bottomLeft()).y());
}

TEST_F(ListReadingTest, AMissingDayFileIsNamedOnTheStatusLineWithItsReason) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("");
  auto* dayBox = View()->findChild<QComboBox*>("1001");
  dayBox->setFocus();
  QTest::keyClick(dayBox, Qt::Key_Up);
  ASSERT_EQ(dayBox->currentText(), "Tuesday");
  EXPECT_EQ(m_frame->StatusLine()->toolTip().toStdString(),
            "no alarm log for Tuesday: " + LogPath(kTuesday) + " not found");
  EXPECT_EQ(List()->rowCount(), 0);
  EXPECT_FALSE(Pager()->isVisible());
  EXPECT_EQ(Label("65535"), "0  Alarms");
  EXPECT_EQ(Label("1006"), "May 04,1998");
  EXPECT_TRUE(m_boxes.Boxes().empty());

  std::filesystem::create_directory(LogPath(kTuesday));
  Button(1009)->click();
  EXPECT_EQ(
      m_frame->StatusLine()->toolTip().toStdString(),
      "no alarm log for Tuesday: " + LogPath(kTuesday) + " is not a regular file (a directory)");
  std::filesystem::remove(LogPath(kTuesday));
}

}  // namespace
}  // namespace kestrix_testing
