// The find bar, the text filter and follow in the window, against real daemons on the offscreen
// platform: Ctrl+F opens the bar in the status line's place and Escape closes it with the focus
// back in the list and nothing of the form moved; typing finds and selects, F3 and Shift+F3 step,
// the options' keys, the count coming back from the worker threads; Alt+O lists only the matches;
// follow (its key) adds what is appended to today's file. With KT_SCREENSHOT_DIR each writes its
// picture.

#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>
#include <fstream>

#include "alarm_viewer/gui/find_bar.h"
#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/testing/accessibility_audit.h"

namespace {

using namespace kestrix_testing;

bool WaitUntil(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 5000);
}

class FindTest : public KestrixWindowTest {
 protected:
  FindBar* Bar() const { return m_frame->Find(); }
  QString BarStatus() const { return Bar()->StatusLabel()->text(); }
  QString SelectedText() const {
    const std::int64_t row = View()->SelectedRow();
    return row >= 0 ? List()->item(static_cast<int>(row), 2)->text() : QString();
  }
  std::vector<QRect> FormPlaces() const {
    std::vector<QRect> places;
    for (QWidget* control :
         View()->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      places.push_back(control->geometry());
    places.push_back(View()->geometry());
    return places;
  }
  void Picture(const char* what) {
    QTest::qWait(50);
    platform::WriteScreenshotIfAsked(m_frame.get(), "kestrix", what);
  }
};

TEST_F(FindTest, CtrlFFindsAsYouTypeStepsWithF3AndEscapeGivesTheListBack) {
  WriteLog(kWednesday, NumberedAlarms(300));
  Start("");
  const std::vector<QRect> before = FormPlaces();
  EXPECT_FALSE(Bar()->isVisible());
  List()->setFocus();
  List()->setCurrentCell(0, 0);
  const int first = List()->item(0, 2)->text().mid(6).toInt();
  const int found = first + (3 - first % 3) % 3;  // every third alarm is a port alarm
  const auto port = [](int n) { return QStringLiteral("Port %1").arg(n); };
  QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(Bar()->isVisible());
  EXPECT_TRUE(Bar()->Query()->hasFocus());
  EXPECT_FALSE(m_frame->StatusLine()->isVisible());

  QTest::keyClicks(Bar()->Query(), "port 2");
  ASSERT_TRUE(WaitUntil([&] { return BarStatus().startsWith(QStringLiteral("match")); }))
      << BarStatus().toStdString();
  EXPECT_EQ(SelectedText(), port(found));
  // Port 201 .. Port 297 match; the found one is the k-th of them.
  EXPECT_EQ(BarStatus(), QStringLiteral("match %1 of 33").arg((found - 201) / 3 + 1));
  QTest::keyClick(Bar()->Query(), Qt::Key_F3);
  EXPECT_EQ(SelectedText(), port(found + 3));
  QTest::keyClick(Bar()->Query(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(Bar()->Query(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(SelectedText(), port(found - 3));
  Picture("find");

  // Match case finds none of the lower-case query; a bad pattern says what is wrong.
  QTest::keyClick(Bar()->Query(), Qt::Key_C, Qt::AltModifier);
  ASSERT_TRUE(WaitUntil([&] { return BarStatus() == QStringLiteral("no match"); }));
  QTest::keyClick(Bar()->Query(), Qt::Key_X, Qt::AltModifier);
  QTest::keyClicks(Bar()->Query(), "(");
  ASSERT_TRUE(WaitUntil([&] { return BarStatus().contains(QStringLiteral("missing )")); }))
      << BarStatus().toStdString();

  QTest::keyClick(Bar()->Query(), Qt::Key_Escape);
  EXPECT_FALSE(Bar()->isVisible());
  EXPECT_TRUE(List()->hasFocus());
  EXPECT_TRUE(m_frame->StatusLine()->isVisible());
  QTest::qWait(20);
  EXPECT_EQ(FormPlaces(), before);
}

TEST_F(FindTest, OnlyMatchingListsTheMatchesAndTheCountLabelCountsThem) {
  WriteLog(kWednesday, NumberedAlarms(300));
  Start("");
  m_frame->OpenFind();
  QTest::keyClicks(Bar()->Query(), "Port 1");
  ASSERT_TRUE(WaitUntil([&] { return BarStatus().contains(QStringLiteral("of 33")); }))
      << BarStatus().toStdString();
  QTest::keyClick(Bar()->Query(), Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(WaitUntil([&] { return Label("65535") == QStringLiteral("33  Alarms"); }))
      << Label("65535").toStdString();
  for (const std::string& text : RowTexts()) EXPECT_EQ(text.rfind("Port 1", 0), 0u) << text;
  // The pager pages over the listed matches, the thumb where the page is.
  EXPECT_EQ(Pager()->maximum(), 33 - List()->rowCount());
  EXPECT_EQ(Pager()->value(), RowTexts().front() == "Port 102" ? 0 : Pager()->maximum());
  EXPECT_TRUE(m_frame->StatusLine()->toolTip().contains(QStringLiteral("text filter on")));
  Picture("text-filter");
  // The list pages over the matches as over any listing.
  QTest::keyClick(Bar()->Query(), Qt::Key_Escape);
  Key(Qt::Key_Home);  // the page refilled, no row is selected: Down selects the first
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(SelectedText(), QStringLiteral("Port 105"));
  Key(Qt::Key_End);
  for (int row = 0; row < 40; ++row) Key(Qt::Key_Down);
  EXPECT_EQ(SelectedText(), QStringLiteral("Port 198"));
  m_frame->OpenFind();
  QTest::keyClick(Bar()->Query(), Qt::Key_O, Qt::AltModifier);
  // A button's key clicks it a moment later, as a click shows it pressed.
  EXPECT_TRUE(WaitUntil([&] { return Label("65535") == QStringLiteral("300  Alarms"); }))
      << Label("65535").toStdString();
}

TEST_F(FindTest, FollowAddsWhatIsAppendedToTodaysFile) {
  WriteLog(kWednesday, NumberedAlarms(40));
  m_frame = std::make_unique<CMainFrame>();
  m_frame->Session().SetToday([] { return Today(kWednesday); });
  m_frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
  m_frame->StartUp("", Today(kWednesday));
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(m_frame->Session().Following());
  EXPECT_TRUE(m_frame->StatusLine()->toolTip().contains(QStringLiteral("following")));
  {
    std::ofstream log(LogPath(kWednesday), std::ios::app | std::ios::binary);
    log << AlarmLine("11:00:00", "NODE1", "Port 040 back up", "E") << "\r\n"
        << AlarmLine("11:00:01", "NODE1", "Alarm 041", "E") << "\r\n";
  }
  ASSERT_TRUE(WaitUntil([&] { return Label("65535") == QStringLiteral("42  Alarms"); }))
      << Label("65535").toStdString();
  // The selection was on the last alarm: it stays on the last.
  EXPECT_EQ(SelectedText(), QStringLiteral("Alarm 041"));
  Picture("follow");
  QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(m_frame->Session().Following());
}

TEST_F(FindTest, FollowPicksUpADayFileThatAppearsInAFolderMadeLater) {
  std::filesystem::remove_all(InstallDirectory() + "kestrix");
  m_frame = std::make_unique<CMainFrame>();
  m_frame->Session().SetToday([] { return Today(kWednesday); });
  m_frame->SetFollow(true);
  m_frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
  m_frame->StartUp("", Today(kWednesday));
  EXPECT_EQ(Label("65535"), QStringLiteral("0  Alarms"));
  std::filesystem::create_directories(InstallDirectory() + "kestrix");
  WriteLog(kWednesday, NumberedAlarms(5));
  ASSERT_TRUE(WaitUntil([&] { return Label("65535") == QStringLiteral("5  Alarms"); }))
      << Label("65535").toStdString();
  EXPECT_TRUE(m_frame->StatusLine()->toolTip().contains(QStringLiteral("following")));
}

TEST_F(FindTest, TheOpenBarsControlsAreNamedWholeAndTheirKeysLeaveTheButtonsAlone) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("");
  m_frame->OpenFind();
  const platform::testing::AccessibilityAudit audit =
      platform::testing::AuditAccessibility(m_frame.get(), Bar());
  std::string faults;
  for (const std::string& fault : audit.faults) faults += fault + "\n";
  EXPECT_EQ(faults, "");
  EXPECT_EQ(audit.named, audit.operable);
  // None of them is one of the form's three (E, P, R).
  EXPECT_EQ(audit.mnemonics, (std::set<std::string>{"C", "I", "O", "X"}));
}

}  // namespace
