// Printing from the view's Print button, against real daemons: the export of the shown category
// and then its printout through $KT_PRINT_TO_PDF, read back with pdftotext.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"
#include "alarm_viewer/gui/tests/pdf_printout.h"

namespace {

using kestrix_testing::AlarmLine;
using kestrix_testing::kWednesday;
using print_testing::ExpectPrintout;

// Alarms of both sides of 64 bytes, all of them narrower than the page.
std::vector<std::string> DayOfAlarms(int count) {
  static const char* const kTexts[] = {
      "Port 2 inoperative",
      "DLCI 17 congestion, frames discarded",
      "Link up",
      "PU 3 contact lost, XID timed out",
  };
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    char time[16];
    std::snprintf(time, sizeof time, "10:%02d:%02d", i / 60 % 60, i % 60);
    lines.push_back(AlarmLine(time, i % 2 ? "NODE1" : "HQ",
                              std::string(kTexts[i % 4]) + " #" + std::to_string(i),
                              i % 4 == 1 ? "NODE1.DLCI17" : "E"));
  }
  return lines;
}

class KestrixPrintTest : public kestrix_testing::KestrixWindowTest {
 protected:
  void SetUp() override {
    // Export files lie in the current directory, shared by the whole test program.
    std::filesystem::remove("LogAllFile.txt");
  }
  void TearDown() override {
    unsetenv("KT_PRINT_TO_PDF");
    KestrixWindowTest::TearDown();
  }
  void PrintTo(const std::string& pdf) {
    setenv("KT_PRINT_TO_PDF", pdf.c_str(), 1);
    Button(3)->click();
  }
  static std::string Pdf(const std::string& name) { return s_dir->File(name); }
};

TEST_F(KestrixPrintTest, PrintButtonPrintsTheWholeExportEveryTime) {
  const std::vector<std::string> day = DayOfAlarms(100);
  WriteLog(kWednesday, day);
  Start("", 20);
  std::filesystem::remove(Pdf("first.pdf"));
  PrintTo(Pdf("first.pdf"));
  ExpectPrintout(Pdf("first.pdf"), day);

  PrintTo(Pdf("second.pdf"));
  std::vector<std::string> twice = day;
  twice.insert(twice.end(), day.begin(), day.end());
  ExpectPrintout(Pdf("second.pdf"), twice);
  std::string exported;
  for (const std::string& line : twice) exported += line + "\r\n";
  EXPECT_EQ(kt_testing::ReadTextFile("LogAllFile.txt"), exported);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(KestrixPrintTest, AnEmptyDayPrintsNothing) {
  WriteLog(kWednesday, {});
  Start("");
  PrintTo(Pdf("empty.pdf"));
  EXPECT_TRUE(std::filesystem::exists("LogAllFile.txt"));
  EXPECT_EQ(std::filesystem::file_size("LogAllFile.txt"), 0u);
  EXPECT_FALSE(std::filesystem::exists(Pdf("empty.pdf")));
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(KestrixPrintTest, APrinterThatCannotBeOpenedIsReportedByTheView) {
  WriteLog(kWednesday, DayOfAlarms(5));
  Start("");
  PrintTo(Pdf("no-such-directory/out.pdf"));
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "Could not create printer DC");
  EXPECT_EQ(m_boxes.Boxes()[0].caption, "Kestrix");
  EXPECT_EQ(m_boxes.Boxes()[0].style, platform::kBoxOk);
  EXPECT_EQ(m_boxes.Boxes()[0].owner, static_cast<void*>(View()));
  // The export was written before the printer was asked for.
  EXPECT_NE(kt_testing::ReadTextFile("LogAllFile.txt").find("Port 2 inoperative #0"),
            std::string::npos);
}

}  // namespace
