/*
 * Checks how a program's long words are split from its other arguments, described in a usage text
 * and answered. TakeLongWords sorts the arguments by a table of LongWord entries,
 * DescribeLongWords prints the same table, and AnswerHelpOrVersion acts on the words taken. Its
 * result tells the program whether to stop with a status or to run on.
 */
#include "platform/program_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/kt_version.h"

namespace platform {
namespace {

constexpr LongWord kTable[] = {kHelpWord, kVersionWord, {"--follow", "follow the file"}};

TEST(TakeLongWords, TakesWholeWordsOnlyAndKeepsTheRestInOrder) {
  // The words taken form a set, so a repeated "--version" counts once and the order typed is lost;
  // the rest is a vector that keeps order, repeats and empty arguments.
  const struct {
    std::vector<std::string> arguments;
    std::set<std::string, std::less<>> taken;
    std::vector<std::string> rest;
  } cases[] = {
      {{}, {}, {}},
      {{"--help"}, {"--help"}, {}},
      {{"-ONODE1", "--follow", "x"}, {"--follow"}, {"-ONODE1", "x"}},
      {{"--version", "--help", "--version"}, {"--help", "--version"}, {}},
      // Not whole words, or not the table's.
      {{"--helpme", "--help=1", "-help", "--HELP", "-O--help", "--", "--verbose"},
       {},
       {"--helpme", "--help=1", "-help", "--HELP", "-O--help", "--", "--verbose"}},
      {{"", "--follow", ""}, {"--follow"}, {"", ""}},
  };
  for (const auto& c : cases) {
    const ProgramWords words = TakeLongWords(c.arguments, kTable);
    EXPECT_EQ(words.taken, c.taken) << testing::PrintToString(c.arguments);
    EXPECT_EQ(words.rest, c.rest) << testing::PrintToString(c.arguments);
  }
}

TEST(DescribeLongWords, LinesUpTheDescriptions) {
  // The longest word sets the column: "--version" has 9 characters, so with two spaces on either
  // side the descriptions start after 13.
  EXPECT_EQ(DescribeLongWords(kTable),
            "  --help     print this text and exit\n"
            "  --version  print the program's name and version and exit\n"
            "  --follow   follow the file\n");
  // Here the width is given as 8, so the 6 characters of "--help" are padded by 2 before the two
  // separating spaces.
  EXPECT_EQ(DescribeLongWords(std::span(kTable, 1), 8), "  --help    print this text and exit\n");
}

// Runs the answer against a stream in memory and returns what it printed. The buffer and size are
// valid only once the stream has been flushed or closed, hence fclose comes before the copy; the
// buffer is then the caller's to free.
std::string Answered(const std::vector<std::string>& arguments, std::optional<int>* status) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  *status =
      AnswerHelpOrVersion(TakeLongWords(arguments, kTable), "kestrix", "Usage: kestrix\n", out);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(AnswerHelpOrVersion, HelpWinsOverVersionAndNeitherLeavesTheProgramToRun) {
  std::optional<int> status;
  EXPECT_EQ(Answered({"--version"}, &status), std::string("kestrix ") + kt::kToolsetVersion + "\n");
  EXPECT_EQ(status, 0);
  // Help is chosen although "--version" was typed first.
  EXPECT_EQ(Answered({"--version", "--help"}, &status), "Usage: kestrix\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Answered({"--follow", "-ONODE1"}, &status), "");
  // No status means that nothing was printed and the program should go on.
  EXPECT_EQ(status, std::nullopt);
}

}  // namespace
}  // namespace platform
