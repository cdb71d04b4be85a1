/*
 * Checks TextQuery both as a yes-or-no test on a line and as a finder of the matching spans. The
 * query text is a literal or, on request, a regular expression, and ASCII case is ignored unless
 * matchCase is set. A pattern that does not compile leaves a query that is invalid, carries an
 * error text and matches nothing. An empty query also matches nothing, yet counts as valid.
 */
#include "alarm_viewer/core/text_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MatchCase {
  const char* query;
  bool matchCase;
  bool regularExpression;
  const char* line;
  bool matches;
};

const MatchCase kMatchCases[] = {
    {"DLCI", false, false, "Port 3 DLCI 16 inactive", true},
    {"dlci", false, false, "Port 3 DLCI 16 inactive", true},
    {"dlci", true, false, "Port 3 DLCI 16 inactive", false},
    {"DLCI", true, false, "Port 3 DLCI 16 inactive", true},
    {"16 inactive", false, false, "Port 3 DLCI 16 inactive", true},
    {"inactivex", false, false, "Port 3 DLCI 16 inactive", false},
    {"3", false, false, "Port 3", true},
    // Only ASCII letters fold: Latin-1 letters are compared as they are.
    {"\xe9", false, false, "caf\xc9", false},
    {"[", false, false, "a [bracket]", true},
    {"Port [0-9]+ DLCI 50[0-9] inactive", false, true, "Port 12 DLCI 503 inactive", true},
    {"Port [0-9]+ DLCI 50[0-9] inactive", false, true, "Port 12 DLCI 513 inactive", false},
    {"port [0-9]+", true, true, "Port 12", false},
    {"port [0-9]+", false, true, "Port 12", true},
    // "^" and "$" are the line's own ends.
    {"^Port", false, true, "Port 12", true},
    {"^12", false, true, "Port 12", false},
    {"12$", false, true, "Port 12", true},
    // Latin-1 bytes are characters, never broken UTF-8.
    {"caf.", false, true, "caf\xe9", true},
    {"", false, false, "anything", false},
    {"", false, true, "anything", false},
};

TEST(TextQueryTest, MatchesLiteralsAndPatternsAsAsked) {
  for (const MatchCase& c : kMatchCases) {
    // The options are two bools, case first and then regular expression, so swapping them would
    // still compile.
    TextQuery query(c.query, {c.matchCase, c.regularExpression});
    EXPECT_TRUE(query.Valid()) << c.query;
    EXPECT_EQ(query.Matches(c.line), c.matches)
        << '"' << c.query << "\" in \"" << c.line << "\" case " << c.matchCase;
  }
}

TEST(TextQueryTest, APatternThatDoesNotCompileMatchesNothingAndSaysWhy) {
  TextQuery query("Port (", {false, true});
  EXPECT_FALSE(query.Valid());
  // Only the part that names the unclosed group is compared, not the whole message.
  EXPECT_NE(query.Error().find("missing )"), std::string::npos) << query.Error();
  EXPECT_FALSE(query.Matches("Port ("));
  EXPECT_TRUE(query.Spans("Port (").empty());
  // The same text as a literal is fine.
  EXPECT_TRUE(TextQuery("Port (", {}).Matches("Port ("));
}

// Turns the spans into pairs of start and length, which gtest can compare and print as they are.
std::vector<std::pair<std::size_t, std::size_t>> SpansOf(const TextQuery& query,
                                                         std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const TextSpan& span : query.Spans(text)) spans.emplace_back(span.start, span.length);
  return spans;
}

TEST(TextQueryTest, SpansAreEveryMatchLeftToRightWithoutOverlap) {
  using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
  // The search goes on behind each match, at 2 and then at 4, so the overlapping match at 1 is not
  // reported and the fifth "a" is left over.
  EXPECT_EQ(SpansOf(TextQuery("aa", {}), "aaaaa"), (Spans{{0, 2}, {2, 2}}));
  EXPECT_EQ(SpansOf(TextQuery("pu", {}), "PU and Pu"), (Spans{{0, 2}, {7, 2}}));
  // Starts count from 0: "12" begins at byte 5 and "5" at byte 13.
  EXPECT_EQ(SpansOf(TextQuery("[0-9]+", {false, true}), "Port 12 DLCI 5"),
            (Spans{{5, 2}, {13, 1}}));
  // Empty matches are no spans, and do not stop the ones after them.
  EXPECT_EQ(SpansOf(TextQuery("x*", {false, true}), "axxb"), (Spans{{1, 2}}));
  EXPECT_TRUE(SpansOf(TextQuery("z", {}), "Port 12").empty());
}

TEST(TextQueryTest, ALiteralFindsItsLaterOccurrenceAfterAPartialOne) {
  // The first byte matches often before the whole needle does.
  const std::string line = std::string(1000, 'P') + "Port";
  EXPECT_TRUE(TextQuery("port", {}).Matches(line));
  EXPECT_TRUE(TextQuery("Port", {true, false}).Matches(line));
  // The line ends one byte too early for this needle, so the four bytes that agree at its end must
  // not pass for a match.
  EXPECT_FALSE(TextQuery("Porta", {}).Matches(line));
}

}  // namespace
