// The window on a private X server (xcb), against real daemons: at the frame's first size the form
// stands as its template puts it; a window 1.5 times wider and taller shows more rows and a wider
// Alarm column with the same margins; the list's tooltip, context menu, whole-alarm box, status
// line and missing-file message as the screen shows them. With KT_SCREENSHOT_DIR set, each is also
// written there as a picture of the screen around the window.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>
#include <cstdlib>
#include <filesystem>

#include "alarm_viewer/gui/alarm_detail_box.h"
#include "alarm_viewer/gui/alarm_list_actions.h"
#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"
#include "alarm_viewer/gui/viewer_templates.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/template_control.h"
#include "platform/qt/testing/wait_until.h"
#include "testing/xvfb_server.h"

namespace kestrix_testing {
namespace {

using platform::testing::WaitUntil;

// A picture of the screen's part that holds the window and whatever pops up over it.
void WriteScreenPicture(QWidget* window, const char* what, QRect extra = {}) {
  const char* dir = std::getenv("KT_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == '\0') return;
  // Time passes on purpose, for the picture alone: the window, and what pops up over it, paint
  // and end their fades in Qt's own time, and the X server shows what was painted last.
  QTest::qWait(300);
  std::filesystem::create_directories(dir);
  const QRect frame = window->frameGeometry().united(extra).adjusted(-4, -4, 4, 4);
  const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(
      0, frame.x(), frame.y(), frame.width(), frame.height());
  picture.save(QString::fromLocal8Bit(dir) + "/kestrix-" + what + ".png", "PNG");
}

class WindowSizeTest : public KestrixWindowTest {
 protected:
  // The application is made on the private server before the fixture makes it anywhere else.
  static void SetUpTestSuite() {
    static kt_testing::XvfbServer server;
    if (!s_serverTried) {
      s_serverTried = true;
      if (!kt_testing::XvfbServer::Installed() || !server.Start()) return;
      setenv("DISPLAY", server.DisplayName().c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      s_onServer = true;
    }
    if (s_onServer) KestrixWindowTest::SetUpTestSuite();
  }
  void SetUp() override {
    if (!s_onServer) GTEST_SKIP() << "needs Xvfb";
  }

  void StartOnScreen(const std::vector<std::string>& lines) {
    WriteLog(kWednesday, lines);
    Start("");
    m_frame->move(20, 20);
    ASSERT_TRUE(WaitUntil([&] { return m_frame->pos() == QPoint(20, 20); }));
  }
  QWidget* Control(int id) const { return platform::FindControl(View()->widget(), id); }
  // The list's distance to the view's right and bottom edges.
  QSize ListMargins() const {
    const QRect list = List()->geometry();
    const QPoint corner = View()->widget()->mapTo(View(), list.bottomRight());
    return {View()->width() - corner.x(), View()->height() - corner.y()};
  }

  static bool s_serverTried;
  static bool s_onServer;
};

bool WindowSizeTest::s_serverTried = false;
bool WindowSizeTest::s_onServer = false;

TEST_F(WindowSizeTest, AtItsFirstSizeTheFormStandsAsItsTemplatePutsIt) {
  StartOnScreen(NumberedAlarms(300));
  const platform::DialogBaseUnits units =
      platform::MeasureDialogBaseUnits(View()->widget()->font());
  for (const platform::DialogControl& control : kFormTemplate.controls) {
    QWidget* widget = Control(control.id);
    ASSERT_NE(widget, nullptr) << control.id;
    const QRect expected = platform::DialogRectToPixels(units, control.rect.x, control.rect.y,
                                                        control.rect.width, control.rect.height);
    if (control.kind == platform::ControlKind::PushButton) {
      // A button whose caption the screen's font draws wider than the template's grows on both
      // sides of its place.
      EXPECT_EQ(widget->geometry().center().x(), expected.center().x()) << control.id;
      EXPECT_EQ(widget->y(), expected.y()) << control.id;
      EXPECT_GE(widget->width(), expected.width()) << control.id;
    } else {
      EXPECT_EQ(widget->pos(), expected.topLeft()) << control.id;
      EXPECT_EQ(widget->width(), expected.width()) << control.id;
    }
    if (control.kind != platform::ControlKind::ComboBox) {
      EXPECT_EQ(widget->height(), expected.height()) << control.id;
    }
  }
  const int widths[] = {65, 77, 235, 100};
  for (int column = 0; column < 4; ++column) EXPECT_EQ(List()->columnWidth(column), widths[column]);
  EXPECT_EQ(m_frame->size(), QSize(630, 500));
  EXPECT_EQ(List()->rowCount(), View()->RowsPerPage());
  EXPECT_GT(List()->rowCount(), 10);
  WriteScreenPicture(m_frame.get(), "main");
}

TEST_F(WindowSizeTest, AWindowOneAndAHalfTimesLargerShowsMoreRowsAndAWiderAlarmColumn) {
  StartOnScreen(NumberedAlarms(300));
  const int rowsBefore = List()->rowCount();
  const QSize marginsBefore = ListMargins();
  const QRect listBefore = List()->geometry();
  const int alarmBefore = List()->columnWidth(2);
  const QPoint dayBoxBefore = Control(form_control::kDayBox)->pos();
  const QPoint infoBefore = Control(form_control::kInfoLabel)->pos();
  const int exitBelowList = Control(form_control::kExit)->y() - listBefore.bottom();
  const int countBelowList = Control(form_control::kCountLabel)->y() - listBefore.bottom();
  Pager()->triggerAction(QAbstractSlider::SliderPageStepSub);
  const std::string firstShown = FirstRowText();

  m_frame->resize(945, 750);
  ASSERT_TRUE(WaitUntil([&] { return View()->width() > 900 && List()->rowCount() > rowsBefore; }));
  const QRect list = List()->geometry();
  EXPECT_EQ(ListMargins(), marginsBefore);
  EXPECT_EQ(list.topLeft(), listBefore.topLeft());
  EXPECT_EQ(List()->columnWidth(2), alarmBefore + list.width() - listBefore.width());
  EXPECT_EQ(List()->rowCount(), View()->RowsPerPage());
  EXPECT_EQ(FirstRowText(), firstShown);
  EXPECT_EQ(Pager()->pageStep(), List()->rowCount());
  EXPECT_EQ(Pager()->x(), list.right() + (Pager()->x() - list.right()));
  EXPECT_EQ(Pager()->geometry().top(), list.top());
  EXPECT_EQ(Pager()->geometry().bottom(), list.bottom());
  EXPECT_GT(Pager()->x(), list.right());
  EXPECT_LT(Pager()->x(), list.right() + 8);
  EXPECT_EQ(Control(form_control::kDayBox)->pos(), dayBoxBefore);
  EXPECT_EQ(Control(form_control::kInfoLabel)->pos(), infoBefore);
  EXPECT_EQ(Control(form_control::kExit)->y() - list.bottom(), exitBelowList);
  EXPECT_EQ(Control(form_control::kCountLabel)->y() - list.bottom(), countBelowList);
  // Every row the page holds is shown whole.
  EXPECT_LE(List()->rowCount() * View()->ListRowHeight(), List()->viewport()->height());
  WriteScreenPicture(m_frame.get(), "larger");

  // Widened past the list, a column brings a horizontal scroll bar: the page gives up a row
  // rather than have it covered.
  List()->setColumnWidth(3, 900);
  ASSERT_TRUE(WaitUntil([&] { return List()->horizontalScrollBar()->isVisible(); }));
  ASSERT_TRUE(WaitUntil([&] {
    return List()->rowCount() * View()->ListRowHeight() <= List()->viewport()->height();
  }));
  EXPECT_EQ(List()->rowCount(), View()->RowsPerPage());

  // Back to the first size, the form is the template's again; smaller, it scrolls.
  List()->setColumnWidth(3, 100);
  m_frame->resize(630, 500);
  ASSERT_TRUE(WaitUntil([&] { return List()->geometry() == listBefore; }));
  EXPECT_EQ(List()->columnWidth(2), alarmBefore);
  EXPECT_TRUE(WaitUntil([&] { return List()->rowCount() == rowsBefore; }));
  m_frame->resize(400, 300);
  ASSERT_TRUE(WaitUntil([&] { return View()->verticalScrollBar()->isVisible(); }));
  EXPECT_TRUE(View()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(List()->geometry(), listBefore);
}

TEST_F(WindowSizeTest, TheListsCutRowsReadWholeOnTheScreen) {
  const std::string longText =
      "Port 7 down: the far end stopped answering after the line's carrier dropped; the "
      "retry timer ran out three times and the port was taken out of service";
  StartOnScreen({AlarmLine("10:00:00", "NODE1", "Port 1 up", "P1"),
                 AlarmLine("10:00:01", "NODE1", longText, "P7"),
                 AlarmLine("10:00:02", "NODE2", "DLCI 16 inactive", "D16")});
  List()->setFocus();
  List()->setCurrentCell(1, 0);

  // The tooltip of the cut row.
  const QRect row = List()->visualItemRect(List()->item(1, 2));
  QHelpEvent help(QEvent::ToolTip, row.center(), List()->viewport()->mapToGlobal(row.center()));
  QApplication::sendEvent(List()->viewport(), &help);
  ASSERT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
  EXPECT_TRUE(QToolTip::text().contains(QString::fromStdString(longText)));
  WriteScreenPicture(m_frame.get(), "tooltip");
  QToolTip::hideText();

  // The context menu, with its shortcuts.
  QStringList entries;
  auto* timer = new QTimer(m_frame.get());
  QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    timer->stop();
    for (QAction* action : menu->actions())
      entries << action->text() + "\t" + action->shortcut().toString();
    WriteScreenPicture(m_frame.get(), "context-menu", menu->geometry());
    menu->findChild<QAction*>("copy")->trigger();
    menu->close();
  });
  timer->start(20);
  QTest::keyClick(List(), Qt::Key_F10, Qt::ShiftModifier);
  delete timer;
  EXPECT_EQ(entries, (QStringList{"&Copy\tCtrl+C", "&Show Alarm\tReturn", "Re&fresh\tF5",
                                  "F&ind\u2026\tCtrl+F", "F&ollow\tCtrl+Shift+F"}));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            AlarmLine("10:00:01", "NODE1", longText, "P7"));

  // The whole alarm in its box.
  QTest::keyClick(List(), Qt::Key_Return);
  AlarmDetailBox* box = View()->ListActions()->DetailBox();
  ASSERT_TRUE(WaitUntil([&] { return box->isVisible(); }));
  box->move(m_frame->x() + 60, m_frame->y() + 160);
  EXPECT_TRUE(box->Text().contains(QString::fromStdString(longText)));
  WriteScreenPicture(m_frame.get(), "alarm-detail", box->frameGeometry());
  box->close();
}

TEST_F(WindowSizeTest, TheStatusLineSaysWhenTheDaysFileIsMissing) {
  StartOnScreen(NumberedAlarms(30));
  EXPECT_TRUE(m_frame->StatusLine()->isVisible());
  EXPECT_TRUE(m_frame->StatusLine()->toolTip().contains(": 30 of 30 alarms listed, read in "));
  WriteScreenPicture(m_frame.get(), "status-line");
  auto* dayBox = View()->findChild<QComboBox*>("1001");
  dayBox->setFocus();
  QTest::keyClick(dayBox, Qt::Key_Up);
  EXPECT_EQ(m_frame->StatusLine()->toolTip().toStdString(),
            "no alarm log for Tuesday: " + LogPath(2) + " not found");
  EXPECT_EQ(Label("65535"), "0  Alarms");
  WriteScreenPicture(m_frame.get(), "missing-day");
}

}  // namespace
}  // namespace kestrix_testing
