// The print job against the platform's PDF writer ($KT_PRINT_TO_PDF), the printout read back with
// pdftotext: which lines each page holds, where the pages break, and the failure box.

#include "alarm_viewer/gui/alarm_print_job.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_export.h"
#include "daemons/testing/child_process.h"
#include "daemons/testing/temp_dir.h"
#include "platform/qt/print_target.h"
#include "platform/testing/recorded_message_boxes.h"

namespace {

using daemons::testing::ReadTextFile;
using daemons::testing::RunProgram;
using daemons::testing::TempDir;

// The PDF is A4 at 300 dots per inch, drawn on the full page.
constexpr int kPageHeightPixels = 3508;
constexpr double kPixelsPerPoint = 300.0 / 72.0;

QApplication& Application() {
  static int argc = 1;
  static char name[] = "alarm_print_job_test";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

std::string OnPath(const std::string& program) {
  std::istringstream path(getenv("PATH") ? getenv("PATH") : "/usr/bin");
  std::string directory;
  while (std::getline(path, directory, ':')) {
    if (access((directory + "/" + program).c_str(), X_OK) == 0) return directory + "/" + program;
  }
  return "/usr/bin/" + program;
}

// Whitespace runs as one blank, none at the ends: a TAB is drawn as a blank, and pdftotext
// reproduces runs of blanks from the glyphs' positions.
std::string Normalised(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int PageCount(const std::string& pdf) {
  const auto info = RunProgram({OnPath("pdfinfo"), pdf}, {});
  std::smatch pages;
  if (info.exitStatus != 0 || !std::regex_search(info.out, pages, std::regex("Pages:\\s+(\\d+)"))) {
    return -1;
  }
  return std::stoi(pages[1]);
}

// The text lines of one page, top to bottom.
std::vector<std::string> PageLines(const std::string& pdf, int page) {
  const std::string number = std::to_string(page);
  const auto text =
      RunProgram({OnPath("pdftotext"), "-layout", "-f", number, "-l", number, pdf, "-"}, {});
  std::vector<std::string> lines;
  std::istringstream in(text.out);
  std::string line;
  while (std::getline(in, line)) {
    line = Normalised(line);
    if (!line.empty() && line != "\f") lines.push_back(line);
  }
  return lines;
}

// The tops and bottoms of the page's text lines, in points from the top of the page: the words'
// boxes grouped by their tops (pdftotext's own line grouping splits a line into columns).
struct LineBox {
  double top, bottom;
};
std::vector<LineBox> PageLineBoxes(const std::string& pdf, int page) {
  const std::string number = std::to_string(page);
  const auto boxes =
      RunProgram({OnPath("pdftotext"), "-bbox", "-f", number, "-l", number, pdf, "-"}, {});
  std::map<long, LineBox> lines;
  const std::regex wordTag(
      "<word xMin=\"[-0-9.]+\" yMin=\"([-0-9.]+)\" xMax=\"[-0-9.]+\" "
      "yMax=\"([-0-9.]+)\"");
  for (auto it = std::sregex_iterator(boxes.out.begin(), boxes.out.end(), wordTag);
       it != std::sregex_iterator(); ++it) {
    const double top = std::stod((*it)[1]);
    LineBox& line = lines.try_emplace(std::lround(top * 10), LineBox{top, top}).first->second;
    line.bottom = std::max(line.bottom, std::stod((*it)[2]));
  }
  std::vector<LineBox> sorted;
  for (const auto& [key, line] : lines) sorted.push_back(line);
  return sorted;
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

class AlarmPrintJobTest : public testing::Test {
 protected:
  AlarmPrintJobTest() { m_view.resize(630, 500); }
  void TearDown() override { unsetenv("KT_PRINT_TO_PDF"); }

  // Appends the lines through the real export, as the Print button does.
  void Export(const std::vector<std::string>& lines) {
    AlarmCategoryStore store;
    for (const std::string& line : lines) store.Add(line, "");
    ASSERT_TRUE(AppendCategoryLines(store, AlarmCategory::All, m_export).has_value());
  }
  AlarmPrintOutcome Print(const std::string& pdf) {
    setenv("KT_PRINT_TO_PDF", pdf.c_str(), 1);
    std::unique_ptr<platform::PrintTarget> target = platform::MakePrintTarget();
    AlarmPrintJob job(&m_view);
    return job.Run(*target, m_export);
  }

  // Every line of `expected` exactly once, in order, on pages of whole lines that break where the
  // arithmetic puts them: floor(page height / line pitch) lines on every page but the last.
  void ExpectPrintout(const std::string& pdf, const std::vector<std::string>& expected) {
    const int pages = PageCount(pdf);
    ASSERT_GT(pages, 0);
    const std::vector<LineBox> first = PageLineBoxes(pdf, 1);
    ASSERT_GE(first.size(), 2u);
    const double pitchPixels =
        (first.back().top - first.front().top) / (first.size() - 1) * kPixelsPerPoint;
    const std::size_t perPage = static_cast<std::size_t>(kPageHeightPixels / pitchPixels + 1e-6);
    std::vector<std::string> printed;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(testing::Message() << "page " << page << " of " << pages);
      const std::vector<std::string> lines = PageLines(pdf, page);
      EXPECT_FALSE(lines.empty()) << "a blank page";
      if (page < pages) {
        EXPECT_EQ(lines.size(), perPage);
      } else {
        EXPECT_LE(lines.size(), perPage);
      }
      for (const LineBox& box : PageLineBoxes(pdf, page)) {
        EXPECT_LE(box.bottom, kPageHeightPixels / kPixelsPerPoint) << "a line cut at the foot";
      }
      printed.insert(printed.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(static_cast<std::size_t>(pages), (expected.size() + perPage - 1) / perPage);
    std::vector<std::string> wanted;
    for (const std::string& line : expected) wanted.push_back(Normalised(line));
    EXPECT_EQ(printed, wanted);
  }

  QApplication& m_application = Application();  // before any widget
  TempDir m_dir;
  std::string m_export = m_dir.File("LogAllFile.txt");
  platform::testing::RecordedMessageBoxes m_boxes;
  QWidget m_view;
};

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
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AlarmPrintJobTest, PrintingTheSameSelectionTwicePrintsBothExports) {
  const std::vector<std::string> lines = ExportLines(70, "run");
  Export(lines);
  ASSERT_EQ(Print(m_dir.File("first.pdf")), AlarmPrintOutcome::Printed);
  ExpectPrintout(m_dir.File("first.pdf"), lines);
  Export(lines);
  ASSERT_EQ(Print(m_dir.File("second.pdf")), AlarmPrintOutcome::Printed);
  std::vector<std::string> both = lines;
  both.insert(both.end(), lines.begin(), lines.end());
  ExpectPrintout(m_dir.File("second.pdf"), both);
}

TEST_F(AlarmPrintJobTest, AnEmptyExportPrintsNothing) {
  Export({});
  ASSERT_TRUE(std::filesystem::exists(m_export));
  const std::string pdf = m_dir.File("printout.pdf");
  EXPECT_EQ(Print(pdf), AlarmPrintOutcome::NothingToPrint);
  EXPECT_FALSE(std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AlarmPrintJobTest, APrinterContextThatCannotBeMadeIsReportedAndNothingIsPrinted) {
  Export(ExportLines(10, ""));
  const std::string pdf = m_dir.File("no-such-directory/printout.pdf");
  EXPECT_EQ(Print(pdf), AlarmPrintOutcome::NoPrinterContext);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  const platform::MessageBoxRequest& box = m_boxes.Boxes().front();
  EXPECT_EQ(box.text, "Could not create printer DC");
  EXPECT_EQ(box.caption, "Kestrix");
  EXPECT_EQ(box.style, platform::kBoxOk);
  EXPECT_EQ(box.owner, static_cast<void*>(&m_view));
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
