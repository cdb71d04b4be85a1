/*
 * Checks how a program number and an argument become a command line, and how a programs file
 * changes the table behind it. QuoteArgument is judged by a round trip through
 * platform::SplitCommandLine, so what counts is the word that comes back, not the quoted text. The
 * table tests compare the whole result of CommandLine or the whole error text, and those that load
 * a file write it into a temporary directory first.
 */
#include "daemons/ktpmd/program_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace ktpmd {
namespace {

using kt_testing::TempDirectory;
using kt_testing::WriteTextFile;

TEST(QuoteArgument, EveryArgumentComesBackAsOneWordFromTheCallersSplit) {
  const std::string arguments[] = {"",
                                   "plain",
                                   "/home/op/tavrin/help/FradSNMP.htm",
                                   "two words",
                                   "tab\there",
                                   "say \"hi\"",
                                   "\"",
                                   "ends with backslash\\",
                                   "c:\\tavrin\\",
                                   "back\\\"slash quote",
                                   "\\\\\"",
                                   "$(rm -rf ~); `x` | y > z"};
  for (const std::string& argument : arguments) {
    // The words on both sides show that quoting neither swallows a neighbour nor drops the
    // argument: an empty one must still give three words, not two.
    const std::string commandLine = "viewer " + QuoteArgument(argument) + " tail";
    EXPECT_EQ(platform::SplitCommandLine(commandLine),
              (std::vector<std::string>{"viewer", argument, "tail"}))
        << "argument [" << argument << "] as " << commandLine;
  }
}

TEST(ProgramTable, PlacesTheQuotedArgumentOrAppendsIt) {
  ProgramTable table;
  table.Set(4, "Pellaro");
  // Both placeholders must be filled, the one inside a word too. Number 37 is not set here, so its
  // cases rest on the built-in table.
  table.Set(5, "viewer --file=%1 --twice %1");
  const struct {
    std::int32_t program;
    std::string argument;
    // nullopt stands for a number without an entry, as with 99.
    std::optional<std::string> commandLine;
  } cases[] = {
      {37, "/doc/a b.htm", "xdg-open \"/doc/a b.htm\""},
      {37, "", "xdg-open \"\""},
      {4, "", "Pellaro"},
      {4, "-OUNIT1", "Pellaro \"-OUNIT1\""},
      {5, "x", "viewer --file=\"x\" --twice \"x\""},
      {99, "x", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.CommandLine(c.program, c.argument), c.commandLine)
        << c.program << " [" << c.argument << "]";
  }
}

TEST(ProgramTable, LoadsAProgramsFileOverTheBuiltInTable) {
  TempDirectory dir;
  // The entry for 37 has blanks around its parts and a carriage return at its end; none of them
  // may reach the command.
  ASSERT_TRUE(WriteTextFile(dir.File("programs"),
                            "# help and viewer\n"
                            "; comment\n"
                            "\n"
                            " 37 = lynx %1 \r\n"
                            "26=Kestrix\n"));
  ProgramTable table;
  std::string error;
  ASSERT_TRUE(table.Load(dir.File("programs"), &error)) << error;
  EXPECT_EQ(table.CommandLine(37, "a"), "lynx \"a\"");
  EXPECT_EQ(table.CommandLine(26, ""), "Kestrix");
}

TEST(ProgramTable, RefusesAFileThatCannotBeReadOrHoldsABadLine) {
  TempDirectory dir;
  const struct {
    const char* text;
    // Only the tail of the message, since the file's path goes before it. Comment lines count: the
    // bad line after "# ok" is reported as 2.
    const char* error;
  } cases[] = {
      {"37\n", ":1: expected NUMBER=COMMAND"},
      {"# ok\nx=lynx\n", ":2: expected NUMBER=COMMAND"},
      {"37=\n", ":1: expected NUMBER=COMMAND"},
      {"=lynx\n", ":1: expected NUMBER=COMMAND"},
      {"99999999999=lynx\n", ":1: expected NUMBER=COMMAND"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteTextFile(dir.File("programs"), c.text));
    ProgramTable table;
    std::string error;
    EXPECT_FALSE(table.Load(dir.File("programs"), &error)) << c.text;
    EXPECT_EQ(error, dir.File("programs") + c.error) << c.text;
  }
  // A file that cannot be opened has no line to name, so its message has another form.
  ProgramTable table;
  std::string error;
  EXPECT_FALSE(table.Load(dir.File("missing"), &error));
  EXPECT_EQ(error, "cannot read the programs file " + dir.File("missing") + ": missing");
}

}  // namespace
}  // namespace ktpmd
