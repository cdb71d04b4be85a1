// ktctl's command line as a script meets it: help at every level, missing and unknown
// subcommands, and an event name that no program knows, all answered without a daemon.

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/temp_directory.h"

namespace {

using kt_testing::ProgramResult;

class KtctlCommandLineTest : public ::testing::Test {
 protected:
  // No daemon runs: TEMP is an empty directory.
  ProgramResult Ktctl(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KT_KTCTL_PATH);
    return kt_testing::RunProgram(arguments,
                                  {{"TEMP", m_dir.Path()}, {"KT_PROFILE_DIR", m_dir.Path()}});
  }

  kt_testing::TempDirectory m_dir;
};

TEST_F(KtctlCommandLineTest, EverySubcommandAnswersHelpOnStdout) {
  const std::vector<std::vector<std::string>> levels = {
      {},
      {"nm"},
      {"nm", "get-int"},
      {"nm", "get-string"},
      {"nm", "set-int"},
      {"nm", "set-string"},
      {"nm", "query-path"},
      {"nm", "install-dir"},
      {"nm", "units"},
      {"pm"},
      {"pm", "event-id"},
      {"pm", "find-window"},
      {"pm", "start"},
      {"pm", "listen"},
      {"pm", "send-event"},
  };
  for (const std::vector<std::string>& level : levels) {
    std::string usage = "Usage: ktctl";
    for (const std::string& word : level) usage += " " + word;
    std::vector<std::string> arguments = level;
    arguments.push_back("--help");
    const ProgramResult help = Ktctl(arguments);
    EXPECT_EQ(help.exitStatus, 0) << usage << "\n" << help.err;
    EXPECT_NE(help.out.find(usage + " "), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "") << usage;
  }
  EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

TEST_F(KtctlCommandLineTest, MissingOrUnknownSubcommandNamesItAndListsTheValidOnes) {
  const std::string nmList =
      "get-int, get-string, set-int, set-string, query-path, install-dir, units";
  const std::string pmList = "event-id, find-window, start, listen, send-event";
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"foo"}, "ktctl: unknown subcommand \"foo\"; the subcommands are: nm, pm\n"},
      {{"--log-level", "2", "nn", "units"},
       "ktctl: unknown subcommand \"nn\"; the subcommands are: nm, pm\n"},
      {{"nm", "get-float", "SNMP", "PollInterval"},
       "ktctl nm: unknown subcommand \"get-float\"; the subcommands are: " + nmList + "\n"},
      {{"pm", "blah", "--log-level", "3"},
       "ktctl pm: unknown subcommand \"blah\"; the subcommands are: " + pmList + "\n"},
      {{}, "ktctl: a subcommand is required: nm, pm\n"},
      {{"--log-level", "2"}, "ktctl: a subcommand is required: nm, pm\n"},
      {{"nm"}, "ktctl nm: a subcommand is required: " + nmList + "\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = Ktctl(c.arguments);
    EXPECT_EQ(result.exitStatus, 2) << testing::PrintToString(c.arguments);
    EXPECT_EQ(result.err, c.error) << testing::PrintToString(c.arguments);
    EXPECT_EQ(result.out, "");
  }
  // A leaf's own usage errors stay CLI11's.
  const ProgramResult missing = Ktctl({"nm", "get-int", "SNMP"});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.err.find("KEY is required"), std::string::npos) << missing.err;
}

TEST_F(KtctlCommandLineTest, SendEventRefusesAnEventThatNoProgramKnows) {
  for (const std::vector<std::string>& fields :
       std::vector<std::vector<std::string>>{{}, {"NODE1"}}) {
    std::vector<std::string> arguments = {"pm", "send-event", "26", "wm_ShowUnits"};
    arguments.insert(arguments.end(), fields.begin(), fields.end());
    const ProgramResult result = Ktctl(arguments);
    // Refused before ktpmd is looked for: no daemon runs here, which would give status 1.
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_EQ(
        result.err.rfind("ktctl: unknown event wm_ShowUnits; the events are: wm_CloseNow, ", 0), 0u)
        << result.err;
    EXPECT_NE(result.err.find("wm_ShowUnit,"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
