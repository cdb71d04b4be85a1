// The print job against the platform's PDF writer ($KT_PRINT_TO_PDF), the printout read back with
// pdftotext: which lines each page holds, where the pages break, and the failure box.

#include "alarm_viewer/gui/alarm_print_job.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_export.h"
#include "alarm_viewer/gui/tests/pdf_printout.h"
#include "platform/qt/print_target.h"
#include "platform/qt/testing/test_application.h"
#include "platform/testing/recorded_message_boxes.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace {

using kt_testing::TempDirectory;
using print_testing::ExpectPrintout;

QApplication& Application() {
  return platform::testing::TestApplication();
}

// Export lines of the sample store's units, of many lengths on both sides of 64 bytes.
std::vector<std::string> ExportLines(int count, const std::string& tag) {
  static const char* const kTexts[] = {
      "Port 1 inoperative",
      "DLCI 17 congestion, BECN received",
      "PU 3 contact lost, XID exchange timed out",
      "CPU at 91 percent",
      "Link up",
  };
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "12/18/26 10:%02d:%02d %-8s%s %s%d\tNODE1.E%d", i / 60 % 60,
                  i % 60, i % 2 ? "NODE1" : "HQ", kTexts[i % 5], tag.c_str(), i, i % 7);
    lines.push_back(line);
  }
  return lines;
}

// A system without a default printer, whose print dialog the operator answers: with a PDF printer
// of their choice, or by cancelling.
class NoDefaultPrinter : public platform::PrintTarget {
 public:
  explicit NoDefaultPrinter(std::string chosenPdf) : m_chosenPdf(std::move(chosenPdf)) {}
  std::unique_ptr<QPrinter> DefaultPrinter() override { return nullptr; }
  bool CanCreateContext(QPrinter&) override {
    // Reaching this call fails the test: DefaultPrinter gave no printer that could be tried.
    ADD_FAILURE() << "no default printer, so no context to try";
    return false;
  }
  bool RunPrintDialog(QPrinter& printer, int firstPage, int lastPage, QWidget*) override {
    // Recorded before the answer, so a cancelled dialog leaves its range too. The initial -1, -1
    // tells a dialog that was never run from one offered 0, 0.
    offeredRange = {firstPage, lastPage};
    // An empty path stands for the operator's Cancel.
    if (m_chosenPdf.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_chosenPdf));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    return true;
  }
  std::pair<int, int> offeredRange{-1, -1};

 private:
  std::string m_chosenPdf;
};

class AlarmPrintJobTest : public testing::Test {
 protected:
  AlarmPrintJobTest() { m_view.resize(630, 500); }
  // The variable belongs to the whole process and would otherwise carry this test's path into the
  // next one.
  void TearDown() override { unsetenv("KT_PRINT_TO_PDF"); }

  // Appends the lines through the real export, as the Print button does.
  void Export(const std::vector<std::string>& lines) {
    AlarmCategoryStore store;
    for (const std::string& line : lines) store.Add(line, "");
    ASSERT_TRUE(AppendCategoryLines(store, AlarmCategory::All, m_export).has_value());
  }
  AlarmPrintOutcome Print(const std::string& pdf) {
    // Set before the target is made and the job run, so that both see this printout's path.
    setenv("KT_PRINT_TO_PDF", pdf.c_str(), 1);
    std::unique_ptr<platform::PrintTarget> target = platform::MakePrintTarget();
    AlarmPrintJob job(&m_view);
    return job.Run(*target, m_export);
  }

  // Members are built in the order they are declared: the application has to exist before m_view,
  // and m_dir before m_export, which takes its path from it.
  QApplication& m_application = Application();  // before any widget
  TempDirectory m_dir;
  std::string m_export = m_dir.File("LogAllFile.txt");
  platform::testing::RecordedMessageBoxes m_boxes;
  QWidget m_view;
};

// Checks the printout's content and then its line spacing. The guards on the sample come first:
// without lines on both sides of 64 bytes, or with one over 80, the comparison would not test what
// it is meant to.
TEST_F(AlarmPrintJobTest, EveryExportedLineIsPrintedOnceOnPagesOfWholeLines) {
  const std::vector<std::string> lines = ExportLines(150, "");
  std::size_t shorter = 0;
  for (const std::string& line : lines) {
    shorter += line.size() < 64;
    ASSERT_LE(line.size(), 80u) << "wider than the page: " << line;
  }
  ASSERT_GT(shorter, 0u);
  ASSERT_LT(shorter, lines.size());
  Export(lines);
  const std::string pdf = m_dir.File("printout.pdf");
  EXPECT_EQ(Print(pdf), AlarmPrintOutcome::Printed);
  ExpectPrintout(pdf, lines);
  // The print font's cell is MulDiv(120, 300, 720) = 50 pixels high, and the lines follow each
  // other at the height measured with it.
  const std::vector<print_testing::LineBox> boxes = print_testing::PageLineBoxes(pdf, 1);
  ASSERT_GE(boxes.size(), 2u);
  // The mean distance between lines: n boxes have n - 1 gaps, and the factor turns the PDF's
  // points into print pixels. At 300 dpi a 50 pixel line is 12 points, as a point is 1/72 inch.
  // The upper bound leaves a little room for rounding.
  const double pitch =
      (boxes.back().top - boxes.front().top) / (boxes.size() - 1) * print_testing::kPixelsPerPoint;
  EXPECT_LE(pitch, 50.01);
  EXPECT_GE(pitch, 45.0);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AlarmPrintJobTest, PrintingTheSameSelectionTwicePrintsBothExports) {
  const std::vector<std::string> lines = ExportLines(70, "run");
  Export(lines);
  ASSERT_EQ(Print(m_dir.File("first.pdf")), AlarmPrintOutcome::Printed);
  ExpectPrintout(m_dir.File("first.pdf"), lines);
  // The export appends to the file that the first run has already printed, so the second printout
  // must hold 140 lines, the same 70 twice over. This holds only if printing leaves the export
  // file as it was.
  Export(lines);
  ASSERT_EQ(Print(m_dir.File("second.pdf")), AlarmPrintOutcome::Printed);
  std::vector<std::string> both = lines;
  both.insert(both.end(), lines.begin(), lines.end());
  ExpectPrintout(m_dir.File("second.pdf"), both);
}

// One job object serves both runs, so the cancelled one also shows that nothing of the earlier
// printout decides the later outcome. Neither answer of the operator may bring up a message box.
TEST_F(AlarmPrintJobTest, WithoutADefaultPrinterTheDialogDecidesAndEveryPageIsPrinted) {
  const std::vector<std::string> lines = ExportLines(130, "");
  Export(lines);
  NoDefaultPrinter chosen(m_dir.File("chosen.pdf"));
  AlarmPrintJob job(&m_view);
  EXPECT_EQ(job.Run(chosen, m_export), AlarmPrintOutcome::Printed);
  EXPECT_EQ(chosen.offeredRange, std::make_pair(0, 0)) << "no estimate without a printer";
  ExpectPrintout(m_dir.File("chosen.pdf"), lines);

  NoDefaultPrinter cancelled("");
  EXPECT_EQ(job.Run(cancelled, m_export), AlarmPrintOutcome::Cancelled);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AlarmPrintJobTest, AnEmptyExportPrintsNothing) {
  Export({});
  // An export without lines still creates its file, so the outcome below comes from an empty file
  // and not from a missing one.
  ASSERT_TRUE(std::filesystem::exists(m_export));
  const std::string pdf = m_dir.File("printout.pdf");
  EXPECT_EQ(Print(pdf), AlarmPrintOutcome::NothingToPrint);
  // A PDF of zero bytes is accepted as well as none at all; only one with content would mean that
  // something was printed.
  EXPECT_FALSE(std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AlarmPrintJobTest, APrinterContextThatCannotBeMadeIsReportedAndNothingIsPrinted) {
  Export(ExportLines(10, ""));
  // The directory is never created, so the PDF cannot be opened for writing although the export
  // itself has lines to print.
  const std::string pdf = m_dir.File("no-such-directory/printout.pdf");
  EXPECT_EQ(Print(pdf), AlarmPrintOutcome::NoPrinterContext);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  const platform::MessageBoxRequest& box = m_boxes.Boxes().front();
  EXPECT_EQ(box.text, "Could not create printer DC");
  EXPECT_EQ(box.caption, "Kestrix");
  EXPECT_EQ(box.style, platform::kBoxOk);
  // The box must belong to the widget the job was made with, so that it opens over that window.
  EXPECT_EQ(box.owner, static_cast<void*>(&m_view));
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
