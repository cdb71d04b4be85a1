#include "alarm_viewer/core/viewer_command_line.h"

#include <gtest/gtest.h>

#include "alarm_viewer/core/unit_parameter.h"

namespace {

// The long words first, then the unit rule on what is left (as when Qt takes none of it).
TEST(ViewerCommandLine, LongWordsComeOutBeforeTheUnitRule) {
  const struct {
    std::vector<std::string> arguments;
    std::set<std::string, std::less<>> taken;
    std::string unit;
  } cases[] = {
      {{"--version"}, {"--version"}, ""},
      {{"--help"}, {"--help"}, ""},
      {{"-ONODE1", "--version"}, {"--version"}, "NODE1"},
      {{"--help", "-OAB12"}, {"--help"}, "AB12"},
      // What the rule gave before stays as it was.
      {{"-onode1"}, {}, "-onode1"},
      {{"Opt", "-ONODE1"}, {}, "pt -ONODE1"},
      {{"-ONODE1"}, {}, "NODE1"},
      {{"NODE1"}, {}, ""},
      // Only whole words are taken; the others meet the rule.
      {{"--versions"}, {}, "--versions"},
      {{"--Version", "-ONODE1"}, {}, "NODE1"},
      {{"-O--help"}, {}, "--help"},
      {{"--help=1"}, {}, "--help=1"},
  };
  for (const auto& c : cases) {
    const platform::ProgramWords words = TakeViewerWords(c.arguments);
    EXPECT_EQ(words.taken, c.taken) << testing::PrintToString(c.arguments);
    EXPECT_EQ(UnitParameter(words.rest), c.unit) << testing::PrintToString(c.arguments);
  }
}

TEST(ViewerCommandLine, UsageNamesEveryLongWordAndTheUnitOption) {
  const std::string usage = ViewerUsage();
  EXPECT_EQ(usage.rfind("Usage: kestrix ", 0), 0u) << usage;
  EXPECT_NE(usage.find("-O<unit>"), std::string::npos);
  for (const platform::LongWord& word : kViewerLongWords)
    EXPECT_NE(usage.find(word.word), std::string::npos) << word.word;
}

}  // namespace
