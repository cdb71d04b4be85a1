#include "alarm_viewer/core/pattern_prefilter.h"

#include <gtest/gtest.h>

#include "alarm_viewer/core/literal_scan.h"

namespace {

TEST(RequiredLiteralTest, TakesTheRarestLiteralEveryMatchNeedsOrNone) {
  // In the sample, "port " is everywhere and " inactive" rarer.
  const std::string sample = "Port 1 up\nPort 2 up\nPort 3 DLCI 501 inactive\nPort 4 inactive\n";
  const struct {
    const char* pattern;
    const char* literal;
  } cases[] = {
      // Every choice of " dlci 50[0-9] inactive" holds " inactive" (and " dlci 50").
      {"Port [0-9]+ DLCI 50[0-9] inactive", " inactive"},
      {"Port [0-9]+ up", " up"},
      {"DLCI", "dlci"},
      // Alternatives, or a pattern that can match anything, need no one literal.
      {"Port|DLCI", ""},
      {"x*", ""},
      {"[0-9]+", ""},
      // Too short to be worth a scan of its own.
      {"PU", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequiredLiteral(c.pattern, {false, true}, sample), c.literal) << c.pattern;
  }
  EXPECT_EQ(RequiredLiteral("Port (", {false, true}, sample), "");
}

TEST(LiteralScanTest, FindsEveryOccurrenceWithOrWithoutCaseWhateverByteIsRarest) {
  const std::string text = "xxHQ.D504 hq.d504 HQ.D50 hQ.D504";
  for (const char* sample : {"", "QQQQQQQQ....", "5555", "zzzz"}) {
    const LiteralScan folded("HQ.D504", false, sample);
    std::vector<std::size_t> hits;
    for (std::size_t at = 0; (at = folded.Find(text, at)) != std::string::npos; ++at) {
      hits.push_back(at);
    }
    EXPECT_EQ(hits, (std::vector<std::size_t>{2, 10, 25})) << sample;
    const LiteralScan exact("HQ.D504", true, sample);
    EXPECT_EQ(exact.Find(text, 0), 2u);
    EXPECT_EQ(exact.Find(text, 3), std::string::npos);
  }
  // Longer than 16 bytes of text between hits, and an occurrence at the very end.
  const std::string longer = std::string(100, 'a') + "Zq";
  EXPECT_EQ(LiteralScan("zQ", false, "").Find(longer, 0), 100u);
  EXPECT_EQ(LiteralScan("zQ", true, "").Find(longer, 0), std::string::npos);
}

}  // namespace
