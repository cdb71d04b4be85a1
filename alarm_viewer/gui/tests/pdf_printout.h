#pragma once
// Printouts read back for tests: the pages of a PDF written through $KT_PRINT_TO_PDF, as text
// lines per page (pdftotext -layout) and as the boxes of those lines (pdftotext -bbox), and the
// check that a printout holds given lines on pages of whole lines.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace print_testing {

using kt_testing::RunProgram;

// The PDF is A4 at 300 dots per inch, drawn on the full page.
constexpr int kPageHeightPixels = 3508;
constexpr double kPixelsPerPoint = 300.0 / 72.0;

inline std::string OnPath(const std::string& program) {
  std::istringstream path(getenv("PATH") ? getenv("PATH") : "/usr/bin");
  std::string directory;
  while (std::getline(path, directory, ':')) {
    if (access((directory + "/" + program).c_str(), X_OK) == 0) return directory + "/" + program;
  }
  return "/usr/bin/" + program;
}

// Whitespace runs as one blank, none at the ends: a TAB is drawn as a blank, and pdftotext
// reproduces runs of blanks from the glyphs' positions.
inline std::string Normalised(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

inline int PageCount(const std::string& pdf) {
  const auto info = RunProgram({OnPath("pdfinfo"), pdf}, {});
  std::smatch pages;
  if (info.exitStatus != 0 || !std::regex_search(info.out, pages, std::regex("Pages:\\s+(\\d+)"))) {
    return -1;
  }
  return std::stoi(pages[1]);
}

// The text lines of one page, top to bottom.
inline std::vector<std::string> PageLines(const std::string& pdf, int page) {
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
inline std::vector<LineBox> PageLineBoxes(const std::string& pdf, int page) {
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

// Every line of `expected` exactly once, in order, on pages of whole lines that break where the
// arithmetic puts them: floor(page height / line pitch) lines on every page but the last.
inline void ExpectPrintout(const std::string& pdf, const std::vector<std::string>& expected) {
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

}  // namespace print_testing
