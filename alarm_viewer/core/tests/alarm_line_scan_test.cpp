#include "alarm_viewer/core/alarm_line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_keywords.h"
#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/alarm_record.h"
#include "alarm_viewer/core/testing/recording_display.h"

namespace {

// What the scan must equal: the lines split one by one, and each line asked on its own.
std::vector<ScannedLine> Reference(std::string_view block) {
  std::vector<ScannedLine> lines;
  while (!block.empty()) {
    const std::size_t lineFeed = block.find('\n');
    std::string_view line = block.substr(0, lineFeed);
    std::size_t lineEnd = lineFeed == std::string_view::npos ? 0 : 1;
    if (lineFeed != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      lineEnd = 2;
    }
    lines.push_back({line, KeywordBits(AlarmText(line)), IsLogMarker(line), lineEnd});
    block.remove_prefix(lineFeed == std::string_view::npos ? block.size() : lineFeed + 1);
  }
  return lines;
}

// The scan of a whole file held in memory, with room for `capacity` lines per call, as a reader
// gives it: the first `cut` bytes, then all of it with what the first scan left at its front.
std::vector<ScannedLine> ScanAll(std::string_view log, std::size_t capacity, std::size_t cut = 0) {
  std::vector<ScannedLine> lines;
  std::vector<ScannedLine> out(capacity);
  std::string_view block = log.substr(0, cut);
  while (const std::size_t count = ScanAlarmLines(block, false, out.data(), out.size())) {
    lines.insert(lines.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
  }
  block = log.substr(static_cast<std::size_t>(block.data() - log.data()));
  while (const std::size_t count = ScanAlarmLines(block, true, out.data(), out.size())) {
    lines.insert(lines.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
  }
  EXPECT_TRUE(block.empty());
  return lines;
}

void ExpectSame(const std::vector<ScannedLine>& scanned, const std::vector<ScannedLine>& expected,
                const std::string& what) {
  ASSERT_EQ(scanned.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(scanned[i].line, expected[i].line) << what << " line " << i;
    EXPECT_EQ(scanned[i].keywordBits, expected[i].keywordBits) << '"' << expected[i].line << '"';
    EXPECT_EQ(scanned[i].marker, expected[i].marker) << '"' << expected[i].line << '"';
    EXPECT_EQ(scanned[i].lineEndLength, expected[i].lineEndLength) << what << " line " << i;
  }
}

struct LineCase {
  std::string line;
  unsigned bits;
  bool marker;
};

// Columns 0-25 are the date, time and unit; the text runs from 26 to the first TAB.
const std::string kHead = "05/04/98 10:11:12 NODE1   ";

const LineCase kLineCases[] = {
    {kHead + "Port 3 down\tFRAD1", kPortBit, false},
    {kHead + "PU LINK2 inactive", kPuBit, false},
    {kHead + "CPU busy, DLCI 16\tx", kPuBit | kDlciBit, false},
    {kHead + "Port 1 PU 2 DLCI 3", kPortBit | kPuBit | kDlciBit, false},
    {kHead + "port, pu, dlci, Dlci, Pu", 0, false},
    // Keywords outside the text field: in the unit column, after the TAB, cut by the TAB.
    {"05/04/98 10:11:12 PUPort  DLCI\tPort", kDlciBit, false},
    {kHead + "up\tPort PU DLCI", 0, false},
    {kHead + "Por\tt DL\tCI P\tU", 0, false},
    {"05/04/98 10:11:12 NODE1  Port", 0, false},  // "Port" starts at column 25
    {kHead + "P", 0, false},
    {kHead + "DLC", 0, false},
    // A TAB before column 26 leaves no text at all.
    {"05/04/98\t10:11:12 NODE1   Port", 0, false},
    // The marker anywhere in the line, and lines too short for anything.
    {"05/04/98 09:00:00 Log Opened", 0, true},
    {kHead + "Port\tLog Opened", kPortBit, true},
    {"Log Opened", 0, true},
    {"Log Opene", 0, false},
    {"Log opened", 0, false},
    {"", 0, false},
    {"\t", 0, false},
    {kHead + "Port \r in the text", kPortBit, false},
};

TEST(AlarmLineScanTest, MarkerAndKeywordsOfOneLine) {
  for (const LineCase& c : kLineCases) {
    for (const char* lineEnd : {"\r\n", "\n", ""}) {
      const std::string block = c.line + lineEnd;
      const std::vector<ScannedLine> lines = ScanAll(block, 4);
      ASSERT_EQ(lines.size(), block.empty() ? 0u : 1u) << '"' << c.line << '"';
      if (block.empty()) continue;
      EXPECT_EQ(lines[0].line, c.line);
      EXPECT_EQ(lines[0].keywordBits, c.bits) << '"' << c.line << '"';
      EXPECT_EQ(lines[0].marker, c.marker) << '"' << c.line << '"';
      ExpectSame(lines, Reference(block), c.line);
    }
  }
}

// Random lines of the words that matter, the bytes that end lines and fields, and filler.
std::string RandomLog(std::mt19937& random, std::size_t lineCount) {
  static const char* const kPieces[] = {"Port", "PU",  "DLCI", "Log Opened", "P",        "D", "L",
                                        "Po",   "DLC", "Log ", "\t",         "\r",       " ", "x",
                                        "ort",  "U",   "LCI",  "Opened",     "05/04/98 "};
  std::string log;
  for (std::size_t i = 0; i < lineCount; ++i) {
    const std::size_t pieces = random() % 24;
    for (std::size_t j = 0; j < pieces; ++j) log += kPieces[random() % std::size(kPieces)];
    if (random() % 3 == 0) log += std::string(random() % 40, 'y');
    log += random() % 2 ? "\r\n" : "\n";
  }
  return log;
}

TEST(AlarmLineScanTest, EqualsTheLineByLineRules) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::string log = RandomLog(random, 200);
    if (round % 2) log += "Port at the end\tno line end";
    const std::vector<ScannedLine> expected = Reference(log);
    for (std::size_t capacity : {1u, 7u, 256u}) {
      const std::size_t cut = random() % log.size();
      ExpectSame(ScanAll(log, capacity, cut), expected,
                 "round " + std::to_string(round) + " cut " + std::to_string(cut));
    }
  }
}

TEST(AlarmLineScanTest, LineWithoutItsEndWaitsForTheRest) {
  const std::string log = kHead + "Port 1\r\n" + kHead + "DLCI 2\r";
  std::string_view block = log;
  ScannedLine out[4];
  ASSERT_EQ(ScanAlarmLines(block, false, out, 4), 1u);
  EXPECT_EQ(out[0].keywordBits, kPortBit);
  EXPECT_EQ(block, kHead + "DLCI 2\r");  // the CR may be the start of a CR LF
  EXPECT_EQ(ScanAlarmLines(block, false, out, 4), 0u);
  ASSERT_EQ(ScanAlarmLines(block, true, out, 4), 1u);
  EXPECT_EQ(out[0].line, kHead + "DLCI 2\r");
  EXPECT_EQ(out[0].keywordBits, kDlciBit);
  EXPECT_TRUE(block.empty());
}

TEST(AlarmLineScanTest, WordsAndLineEndsAcrossTheReadersBlocks) {
  // Lines of every length from 26 to 60 put each word and each CR LF across the reader's block
  // boundaries somewhere in a few megabytes.
  std::string log;
  for (std::size_t i = 0; log.size() < (std::size_t{3} << 20); ++i) {
    std::string line = kHead + std::string(i % 35, 'z');
    line += i % 4 == 0 ? "Port" : i % 4 == 1 ? "DLCI" : i % 4 == 2 ? "Log Opened" : "PU";
    log += line + "\tel\r\n";
  }
  kt_testing::TempDirectory dir;
  WriteFile(Slashed(dir) + "log", log);
  ViewerState state;
  ASSERT_TRUE(ReadLogFile(state, Slashed(dir) + "log"));
  std::vector<ScannedLine> expected = Reference(log);
  std::erase_if(expected, [](const ScannedLine& line) { return line.marker; });
  ASSERT_EQ(state.store.Count(AlarmCategory::All), expected.size());
  std::size_t port = 0, dlci = 0, pu = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(state.store.Line(AlarmCategory::All, i), expected[i].line) << i;
    const unsigned bits = expected[i].keywordBits;
    if (bits & kPortBit) {
      ASSERT_EQ(state.store.Line(AlarmCategory::Port, port++), expected[i].line);
    }
    if (bits & kDlciBit) {
      ASSERT_EQ(state.store.Line(AlarmCategory::DLCI, dlci++), expected[i].line);
    }
    if (bits & kPuBit) {
      ASSERT_EQ(state.store.Line(AlarmCategory::PU, pu++), expected[i].line);
    }
  }
  EXPECT_EQ(state.store.Count(AlarmCategory::Port), port);
  EXPECT_EQ(state.store.Count(AlarmCategory::DLCI), dlci);
  EXPECT_EQ(state.store.Count(AlarmCategory::PU), pu);
}

}  // namespace
