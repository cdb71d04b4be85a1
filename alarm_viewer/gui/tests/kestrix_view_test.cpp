// The form view against real daemons: the start-up read with and without a unit parameter, the
// pager's worked numbers through the scroll bar and the keys, the day box, empty and missing logs.

#include <signal.h>

#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QWheelEvent>

#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"
#include "platform/qt/qt_message_box.h"

namespace kestrix_testing {
namespace {

using ViewTest = KestrixWindowTest;

// "Alarm 080" for record 80 of NumberedAlarms (every third one is a port alarm).
std::string Numbered(int i) {
  // Repeats the format of the fixture's NumberedAlarms, so the two must change together: 80 gives
  // "Alarm 080", 99 gives "Port 099".
  char text[32];
  std::snprintf(text, sizeof text, "%s %03d", i % 3 == 0 ? "Port" : "Alarm", i);
  return text;
}

TEST_F(ViewTest, StartsWithTheUnitOfTheCommandLineAndShowsTheLastPage) {
  // Records 0, 3, ... 27 belong to NODE2, ten of the thirty. The parameter is in lower case on
  // purpose: it must match the log's "NODE2", while the label keeps it as typed.
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("node2");
  EXPECT_EQ(Label("1008"), "Show All Alarms\nShow node2 Only");
  EXPECT_EQ(Label("65535"), "10  Alarms");
  EXPECT_TRUE(View()->findChild<QLabel*>("65535")->isVisible());
  // The date comes from the log's own lines (05/04/98), not from the day in 2026 that the fixture
  // hands to StartUp.
  EXPECT_EQ(Label("1006"), "May 04,1998");
  EXPECT_EQ(View()->findChild<QComboBox*>("1001")->currentText(), "Wednesday");
  // Stops here if rows are missing, since item() returns null for a cell that does not exist.
  ASSERT_EQ(List()->rowCount(), 10);
  EXPECT_EQ(List()->item(0, 1)->text(), "NODE2");
  EXPECT_EQ(List()->item(0, 0)->text(), "10:00:00");
  EXPECT_EQ(List()->item(0, 3)->text(), "E");
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ViewTest, WithoutAUnitEveryAlarmIsReadAndTheListHoldsOnlyWholeRows) {
  WriteLog(kWednesday, NumberedAlarms(300));
  Start("");
  EXPECT_EQ(Label("1008"), "Show All Alarms\nShow All Units");
  EXPECT_EQ(Label("65535"), "300  Alarms");
  // No row count is passed to Start, so the page size follows from the window's own layout and the
  // expectations are computed from it.
  const int shown = static_cast<int>(View()->RowsPerPage());
  ASSERT_GT(shown, 5);
  EXPECT_EQ(List()->rowCount(), shown);
  // A partly visible row must not count towards the page; the list's own scroll bar stays hidden
  // because the separate pager does the scrolling.
  EXPECT_LE(shown * View()->ListRowHeight(), List()->viewport()->height());
  EXPECT_FALSE(List()->verticalScrollBar()->isVisible());
  EXPECT_EQ(RowTexts().back(), Numbered(299));
  EXPECT_EQ(Pager()->value(), 300 - shown);
}

TEST_F(ViewTest, PagesWithTheScrollBarAndTheKeysAsTheWorkedNumbersSay) {
  WriteLog(kWednesday, NumberedAlarms(100));
  // Start sizes the list to 20 rows before the start-up read. The pager's value is the record in
  // the top row, so its maximum is 100 - 20 = 80, and the last page shows records 80 to 99.
  Start("", 20);
  ASSERT_TRUE(Pager()->isVisible());
  EXPECT_EQ(Pager()->maximum(), 80);
  EXPECT_EQ(Pager()->value(), 80);
  EXPECT_EQ(FirstRowText(), Numbered(80));
  EXPECT_EQ(RowTexts().back(), Numbered(99));

  Key(Qt::Key_PageUp);
  EXPECT_EQ(FirstRowText(), Numbered(60));
  EXPECT_EQ(Pager()->value(), 60);
  // From 60 the steps give 40, 20 and 0; the fourth would pass the start and must stay at 0.
  for (int i = 0; i < 4; ++i) Pager()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(FirstRowText(), Numbered(0));
  Pager()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Pager()->value(), 0);

  // Dragging the thumb moves nothing until it is released; released at 95 it stops at 80.
  Pager()->setSliderDown(true);
  Pager()->setSliderPosition(75);
  EXPECT_EQ(FirstRowText(), Numbered(0));
  Pager()->setSliderDown(false);
  EXPECT_EQ(FirstRowText(), Numbered(75));
  // A whole page down from 75 would be 95, which is cut to the maximum of 80.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(FirstRowText(), Numbered(80));
  // A drag that wanders to 30 and is let go where it began must leave the page at 80.
  Pager()->setSliderDown(true);
  Pager()->setSliderPosition(30);
  Pager()->setSliderPosition(80);
  Pager()->setSliderDown(false);
  EXPECT_EQ(Pager()->value(), 80);

  Key(Qt::Key_Home);
  EXPECT_EQ(FirstRowText(), Numbered(0));
  Pager()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(FirstRowText(), Numbered(80));
  Key(Qt::Key_Home);
  Key(Qt::Key_End);
  EXPECT_EQ(FirstRowText(), Numbered(80));
  Pager()->triggerAction(QAbstractSlider::SliderToMinimum);
  Pager()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(FirstRowText(), Numbered(1));
  EXPECT_EQ(List()->rowCount(), 20);

  // A click on a row leaves the range and the thumb where the page is.
  Pager()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  Pager()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // One line and two pages from the top: 1 + 20 + 20. The value is no multiple of the page size,
  // so a page realigned by the click would show up.
  EXPECT_EQ(Pager()->value(), 41);
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                    List()->visualItemRect(List()->item(3, 0)).center());
  // The current row counts within the page, not within the log: row 3 here is record 44.
  EXPECT_EQ(List()->currentRow(), 3);
  EXPECT_EQ(Pager()->maximum(), 80);
  EXPECT_EQ(Pager()->value(), 41);
}

TEST_F(ViewTest, UpAndDownFollowTheSelectedRowAndScrollALineAtTheEdges) {
  WriteLog(kWednesday, NumberedAlarms(100));
  Start("", 20);
  // Pressing, placing and releasing the thumb is the short way to put a chosen record, here 40, in
  // the top row.
  Pager()->setSliderDown(true);
  Pager()->setSliderPosition(40);
  Pager()->setSliderDown(false);
  List()->setFocus();
  List()->setCurrentCell(0, 0);
  // The selection is already on the top row, so the page moves up a line to 39 and the selection
  // stays on row 0. The Down after it has room to move and only changes the row.
  Key(Qt::Key_Up);
  EXPECT_EQ(FirstRowText(), Numbered(39));
  EXPECT_EQ(List()->currentRow(), 0);
  Key(Qt::Key_Down);
  EXPECT_EQ(FirstRowText(), Numbered(39));
  EXPECT_EQ(List()->currentRow(), 1);
  // On the bottom row of 20, Down scrolls instead: the top goes from 39 to 40 and row 19 then
  // shows record 40 + 19 = 59.
  List()->setCurrentCell(19, 0);
  Key(Qt::Key_Down);
  EXPECT_EQ(FirstRowText(), Numbered(40));
  EXPECT_EQ(List()->currentRow(), 19);
  EXPECT_EQ(List()->item(19, 2)->text().toStdString(), Numbered(59));
  EXPECT_EQ(Pager()->value(), 40);
}

TEST_F(ViewTest, AWheelNotchOverThePagerOrTheListScrollsThreeLines) {
  WriteLog(kWednesday, NumberedAlarms(100));
  Start("", 20);
  // Qt counts 120 units of angle to a wheel notch, positive for scrolling up. sendEvent delivers
  // the event before it returns, so the page can be checked at once.
  const auto wheel = [](QWidget* target, int delta) {
    QWheelEvent event(QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  };
  // One notch up takes the top from 80 to 77, two more over the list take it to 71, and one down
  // brings it back to 74.
  wheel(Pager(), 120);
  EXPECT_EQ(FirstRowText(), Numbered(77));
  EXPECT_EQ(Pager()->value(), 77);
  wheel(List()->viewport(), 240);
  EXPECT_EQ(FirstRowText(), Numbered(71));
  wheel(List()->viewport(), -120);
  EXPECT_EQ(Pager()->value(), 74);
  // A touchpad sends a notch in small steps: they add up to one.
  for (int step = 0; step < 7; ++step) wheel(Pager(), -15);
  // Seven steps of -15 make -105, short of a notch, so nothing has moved yet; the eighth reaches
  // -120 and scrolls three lines.
  EXPECT_EQ(Pager()->value(), 74);
  wheel(Pager(), -15);
  EXPECT_EQ(Pager()->value(), 77);
  EXPECT_EQ(FirstRowText(), Numbered(77));
}

TEST_F(ViewTest, TheSelectedRowsHighlightRunsAcrossTheListsWholeWidth) {
  WriteLog(kWednesday, NumberedAlarms(10));
  Start("");
  List()->setFocus();
  List()->setCurrentCell(3, 0);
  const int columnsEnd = List()->horizontalHeader()->length();
  // Without free space to the right of the last column the pixels sampled below would lie inside a
  // column and prove nothing.
  ASSERT_LT(columnsEnd + 10, List()->viewport()->width());
  const QImage picture = List()->viewport()->grab().toImage();
  const int y = List()->visualItemRect(List()->item(3, 0)).center().y();
  // Palettes can hold a different highlight for inactive windows, so the colour is taken from the
  // Active group.
  const QColor highlight = List()->palette().color(QPalette::Active, QPalette::Highlight);
  // One sample near the right edge and one just past the last column cover both ends of the free
  // space.
  EXPECT_EQ(picture.pixelColor(List()->viewport()->width() - 3, y), highlight);
  EXPECT_EQ(picture.pixelColor(columnsEnd + 5, y), highlight);
  // Other rows stay unpainted there, and no column grew for it.
  const int otherY = List()->visualItemRect(List()->item(5, 0)).center().y();
  EXPECT_NE(picture.pixelColor(List()->viewport()->width() - 3, otherY), highlight);
  // Stretching the last column would also fill the row, so its width is checked to rule that out.
  EXPECT_EQ(List()->columnWidth(3), 100);
}

TEST_F(ViewTest, TheThreeLabelsShareTheFixedPitchLabelFont) {
  Start("");
  const QFont font = View()->findChild<QLabel*>("1008")->font();
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  EXPECT_EQ(font.weight(), 500);
  // Ranges rather than exact sizes leave room for the fonts installed on the machine; the other
  // two labels must equal this font exactly.
  EXPECT_LE(QFontMetrics(font).height(), 16);
  EXPECT_GE(QFontMetrics(font).height(), 14);
  EXPECT_NEAR(QFontMetrics(font).horizontalAdvance(QLatin1Char('0')), 8, 1);
  for (const char* label : {"65535", "1006"})
    EXPECT_EQ(View()->findChild<QLabel*>(label)->font(), font) << label;
}

TEST_F(ViewTest, AnExportThatCannotBeWrittenIsReportedAndNothingIsPrinted) {
  WriteLog(kWednesday, NumberedAlarms(5));
  Start("");
  // A directory where the export file would be: it cannot be opened for appending.
  std::filesystem::create_directory("LogAllFile.txt");
  const std::string pdf = s_dir->File("unwritten.pdf");
  // With a PDF target set, a printout made despite the failed export would leave a file for the
  // last check to find.
  setenv("KT_PRINT_TO_PDF", pdf.c_str(), 1);
  Button(3)->click();
  unsetenv("KT_PRINT_TO_PDF");
  // The current directory is shared by the whole test program, so the directory goes before any
  // assertion can leave the test early.
  std::filesystem::remove("LogAllFile.txt");
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "Could not write the export file LogAllFile.txt.");
  EXPECT_EQ(m_boxes.Boxes()[0].caption, "Kestrix");
  EXPECT_EQ(m_boxes.Boxes()[0].owner, platform::BoxOwnerOf(View()));
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// A day that fits on one page, and whether the pager is visible for it. Exactly 20 records on a
// 20-row page still show the bar, though its maximum is 0; 7 records hide it.
struct SmallDayCase {
  int records;
  bool scrollBarShown;
};

class SmallDayTest : public KestrixWindowTest,
                     public ::testing::WithParamInterface<SmallDayCase> {};

TEST_P(SmallDayTest, ADayNoLongerThanTheListIsOnePage) {
  WriteLog(kWednesday, NumberedAlarms(GetParam().records));
  Start("", 20);
  EXPECT_EQ(List()->rowCount(), GetParam().records);
  EXPECT_EQ(Pager()->isVisible(), GetParam().scrollBarShown);
  EXPECT_EQ(Pager()->maximum(), 0);
  // With a single page there is nowhere to go: record 0 must stay on top and no row may vanish.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(FirstRowText(), Numbered(0));
  EXPECT_EQ(List()->rowCount(), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallDayTest,
                         ::testing::Values(SmallDayCase{20, true}, SmallDayCase{7, false}),
                         [](const ::testing::TestParamInfo<SmallDayCase>& info) {
                           // Names the cases Records20 and Records7. Test names must be unique, so
                           // a second case with the same record count needs another scheme.
                           return "Records" + std::to_string(info.param.records);
                         });

TEST_F(ViewTest, TheDayBoxReadsTheChosenDayAndShowsItsLastPage) {
  WriteLog(kWednesday, NumberedAlarms(5));
  // Day numbers run from 0 for Sunday, as in tm_wday and in the box's items, so kWednesday + 1 is
  // Thursday.
  WriteLog(kWednesday + 1, NumberedAlarms(50));
  Start("", 20);
  auto* dayBox = View()->findChild<QComboBox*>("1001");
  ASSERT_EQ(dayBox->count(), 7);
  EXPECT_EQ(dayBox->itemText(0), "Sunday");
  EXPECT_EQ(dayBox->itemText(6), "Saturday");
  EXPECT_EQ(Label("65535"), "5  Alarms");

  dayBox->setFocus();
  // Down on the closed box picks the next day. Its read has finished when keyClick returns, and
  // the last page of 50 records starts at 50 - 20 = 30.
  QTest::keyClick(dayBox, Qt::Key_Down);
  EXPECT_EQ(dayBox->currentText(), "Thursday");
  EXPECT_EQ(Label("65535"), "50  Alarms");
  EXPECT_EQ(FirstRowText(), Numbered(30));
  EXPECT_EQ(Pager()->value(), 30);
  EXPECT_EQ(Pager()->maximum(), 30);
}

TEST_F(ViewTest, ADayChosenWhileAReadWaitsIsReadAfterItAndStaysInTheDayBox) {
  WriteLog(kWednesday + 1, NumberedAlarms(50));
  WriteLog(kWednesday + 2, NumberedAlarms(20));
  Start("", 20);
  auto* dayBox = View()->findChild<QComboBox*>("1001");
  dayBox->setFocus();
  // The network manager holds Thursday's read until Friday has been chosen.
  ASSERT_TRUE(s_nmd->Process().Signal(SIGSTOP));
  // Fires from the event loop while the key press below is still waiting for Thursday's read: it
  // chooses Friday, then lets the daemon go on.
  QTimer::singleShot(100, m_frame.get(), [&] {
    QTest::keyClick(dayBox, Qt::Key_Down);
    s_nmd->Process().Signal(SIGCONT);
  });
  QTest::keyClick(dayBox, Qt::Key_Down);
  // Resumes the daemon even if the timer has not fired. The other tests share this process, and
  // SIGCONT does nothing to one that is already running.
  s_nmd->Process().Signal(SIGCONT);
  // Thursday has 50 records and Friday 20, so the count tells which read came last.
  EXPECT_EQ(Label("65535"), "20  Alarms");
  EXPECT_EQ(dayBox->currentText(), "Friday");
  EXPECT_EQ(m_frame->State().read.currentDay, kWednesday + 2);
}

TEST_F(ViewTest, AMissingOrEmptyLogShowsNoAlarms) {
  // No log is written here, and TearDown empties the log folder after each test, so Wednesday's
  // file does not exist.
  Start("");
  EXPECT_EQ(List()->rowCount(), 0);
  EXPECT_EQ(Label("65535"), "0  Alarms");
  EXPECT_FALSE(Pager()->isVisible());
  // The date text starts empty and only a first line changes it.
  EXPECT_EQ(Label("1006"), "");

  // Written directly because WriteLog would put a "Log Opened" line first; this file has to have
  // no bytes at all.
  ASSERT_TRUE(kt_testing::WriteTextFile(LogPath(kWednesday), ""));
  Button(1009)->click();
  EXPECT_EQ(Label("65535"), "0  Alarms");
  EXPECT_FALSE(Pager()->isVisible());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ViewTest, ClearFiltersReadsEveryUnitAgain) {
  WriteLog(kWednesday, NumberedAlarms(30));
  Start("NODE2");
  EXPECT_EQ(Label("65535"), "10  Alarms");
  // The log is unchanged since the start, so the rise from 10 to 30 comes from dropping the unit
  // alone.
  Button(4)->click();
  EXPECT_EQ(Label("65535"), "30  Alarms");
  EXPECT_EQ(Label("1008"), "Show All Alarms\nShow All Units");
}

}  // namespace
}  // namespace kestrix_testing
