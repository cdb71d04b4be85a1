/*
 * Exercises the print targets from choosing a printer to the finished output. The PDF tests take a
 * printer from the target, probe whether its file can be written, run the scripted dialog to set
 * the page range, and in one case paint the pages and read them back with the poppler tools. The
 * system target's test drives a real Qt print dialog from timers instead. The tests share a
 * fixture that makes the application first and clears KT_PRINT_TO_PDF around each test, since that
 * variable outlives a single test in the process.
 */
#include "platform/qt/print_target.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFont>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "platform/qt/pdf_print_target.h"
#include "platform/qt/system_print_target.h"
#include "platform/qt/testing/test_application.h"
#include "testing/temp_directory.h"

namespace platform {
namespace {

// The output of a poppler tool run on `pdf`.
std::string PopplerOutput(const std::string& tool, const std::string& pdf) {
  // pdftotext needs "-" as its output name to write to the pipe; pdfinfo prints there by itself.
  const std::string command =
      tool + " '" + pdf + "' " + (tool == "pdftotext" ? "- " : "") + "2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  // Empty when the tool could not be run, so a caller's comparison fails and no error is reported
  // here.
  return output;
}

bool PopplerInstalled() {
  return std::system(
             "command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

class PrintTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    unsetenv("KT_PRINT_TO_PDF");
  }
  void TearDown() override { unsetenv("KT_PRINT_TO_PDF"); }
  // GoogleTest builds a new fixture for each test, so no test sees another's files.
  kt_testing::TempDirectory m_dir;
};

TEST_F(PrintTargetTest, ScriptedPrinterWritesAnA4PdfAt300DotsPerInch) {
  ASSERT_TRUE(PopplerInstalled()) << "pdftotext and pdfinfo (poppler-utils) are not installed";
  const std::string pdf = m_dir.File("alarms.pdf");
  setenv("KT_PRINT_TO_PDF", pdf.c_str(), 1);
  const std::unique_ptr<PrintTarget> target = MakePrintTarget();
  std::unique_ptr<QPrinter> printer = target->DefaultPrinter();
  ASSERT_TRUE(printer);
  EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer->logicalDpiX(), 300);
  EXPECT_EQ(printer->logicalDpiY(), 300);
  EXPECT_TRUE(printer->fullPage());
  // The full A4 page, 210 x 297 mm, in dots (Qt's A4 is 595 x 842 points).
  EXPECT_NEAR(printer->width(), 2480, 1);
  // 842 points / 72 * 300 is 3508.3 dots and 297 mm is 3507.9; for the width, 595 points give
  // 2479.2 and 210 mm 2480.3. The tolerance of one dot covers both ways of rounding.
  EXPECT_NEAR(printer->height(), 3508, 1);
  ASSERT_TRUE(target->CanCreateContext(*printer));
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "the check must leave no file behind";

  ASSERT_TRUE(target->RunPrintDialog(*printer, 1, 2, nullptr));
  EXPECT_EQ(printer->fromPage(), 1);
  EXPECT_EQ(printer->toPage(), 2);
  QPainter painter;
  ASSERT_TRUE(painter.begin(printer.get()));
  QFont font("DejaVu Sans Mono");
  // In dots: 50 at 300 per inch is 12 points, which fits the 60 dots between baselines (100, 160,
  // 220).
  font.setPixelSize(50);
  painter.setFont(font);
  for (int page = printer->fromPage(); page <= printer->toPage(); ++page) {
    // begin() has already opened the first page, so a break there too would add a blank one and
    // make three pages.
    if (page > printer->fromPage()) printer->newPage();
    for (int line = 0; line < 3; ++line)
      painter.drawText(
          0, 100 + 60 * line,
          QString("page %1 line %2 UNIT-%3").arg(page).arg(line).arg(page * 10 + line));
  }
  // The PDF is complete only once the painter has ended, so this comes before the poppler tools
  // read it.
  ASSERT_TRUE(painter.end());

  const std::string text = PopplerOutput("pdftotext", pdf);
  EXPECT_EQ(text,
            "page 1 line 0 UNIT-10\npage 1 line 1 UNIT-11\npage 1 line 2 UNIT-12\n\n\f"
            "page 2 line 0 UNIT-20\npage 2 line 1 UNIT-21\npage 2 line 2 UNIT-22\n\n\f");
  const std::string info = PopplerOutput("pdfinfo", pdf);
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
}

TEST_F(PrintTargetTest, ScriptedDialogAcceptsTheWholeRangeAndAnEmptyRangeAsItsFirstPage) {
  const std::unique_ptr<PrintTarget> target = MakePdfPrintTarget(m_dir.File("out.pdf"));
  std::unique_ptr<QPrinter> printer = target->DefaultPrinter();
  ASSERT_TRUE(target->RunPrintDialog(*printer, 1, 7, nullptr));
  // The range reads as all pages, yet from and to still hold 1 and 7, so a print loop can run over
  // them.
  EXPECT_EQ(printer->printRange(), QPrinter::AllPages);
  EXPECT_EQ(std::make_pair(printer->fromPage(), printer->toPage()), std::make_pair(1, 7));
  ASSERT_TRUE(target->RunPrintDialog(*printer, 1, 0, nullptr));
  EXPECT_EQ(std::make_pair(printer->fromPage(), printer->toPage()), std::make_pair(1, 1));
}

// Even for root: no file can be made below a plain file or in a missing directory.
TEST_F(PrintTargetTest, PdfThatCannotBeCreatedIsAContextFailure) {
  std::ofstream(m_dir.File("plain")) << "not a directory";
  for (const std::string& pdf : {m_dir.File("plain/out.pdf"), m_dir.File("missing/out.pdf")}) {
    setenv("KT_PRINT_TO_PDF", pdf.c_str(), 1);
    const std::unique_ptr<PrintTarget> target = MakePrintTarget();
    std::unique_ptr<QPrinter> printer = target->DefaultPrinter();
    // An unwritable path still yields a printer; the failure shows only when the context is
    // checked.
    ASSERT_TRUE(printer) << pdf;
    EXPECT_FALSE(target->CanCreateContext(*printer)) << pdf;
  }
}

TEST_F(PrintTargetTest, ExistingPdfIsWritableAndKeptUntilPrinted) {
  const std::string pdf = m_dir.File("old.pdf");
  std::ofstream(pdf) << "old printout";
  const std::unique_ptr<PrintTarget> target = MakePdfPrintTarget(pdf);
  std::unique_ptr<QPrinter> printer = target->DefaultPrinter();
  EXPECT_TRUE(target->CanCreateContext(*printer));
  // The writability check must not truncate the file: its 12 bytes are still there.
  EXPECT_EQ(std::filesystem::file_size(pdf), std::string("old printout").size());
}

TEST_F(PrintTargetTest, SystemTargetHasTheSystemsDefaultPrinterAndItsDialog) {
  const std::unique_ptr<PrintTarget> target = MakeSystemPrintTarget();
  const std::unique_ptr<QPrinter> defaultPrinter = target->DefaultPrinter();
  // Holds on machines with and without a printer: null exactly when Qt knows no default.
  EXPECT_EQ(defaultPrinter == nullptr, QPrinterInfo::defaultPrinter().isNull());

  // The dialog over a PDF printer, accepted as it opens: the whole range is the one to print.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(m_dir.File("dialog.pdf")));
  bool sawDialog = false;
  // RunPrintDialog blocks until the dialog closes, so the answer has to come from a timer. It
  // tries again every 5 ms until the dialog is the active modal widget; being a std::function lets
  // it pass itself on.
  std::function<void()> acceptWhenOpen = [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return QTimer::singleShot(5, acceptWhenOpen);
    sawDialog = true;
    EXPECT_EQ(dialog->minPage(), 1);
    EXPECT_EQ(dialog->maxPage(), 4);
    dialog->accept();
  };
  QTimer::singleShot(0, acceptWhenOpen);
  ASSERT_TRUE(target->RunPrintDialog(printer, 1, 4, nullptr));
  // Without this, a target that returned true without showing a dialog would pass.
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(std::make_pair(printer.fromPage(), printer.toPage()), std::make_pair(1, 4));

  std::function<void()> rejectWhenOpen = [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return QTimer::singleShot(5, rejectWhenOpen);
    dialog->reject();
  };
  QTimer::singleShot(0, rejectWhenOpen);
  EXPECT_FALSE(target->RunPrintDialog(printer, 1, 4, nullptr));
}

}  // namespace
}  // namespace platform
