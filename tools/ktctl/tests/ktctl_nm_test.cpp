// ktctl nm end to end: real ktctl processes against a real ktnmd process.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace {

using kt_testing::DaemonProcess;
using kt_testing::ProgramResult;
using kt_testing::TempDirectory;
namespace testkit = kt_testing;

// Runs the ktctl program as a child process and checks its exit status, standard output and
// standard error against the texts a user would see. Every test has a temporary directory of its
// own, which holds the daemon's store and is handed to ktctl as TEMP and KT_PROFILE_DIR, so tests
// share no settings. A test that needs answers calls StartDaemon first; the tests of a missing
// daemon and of usage errors leave it out on purpose. Output suits commands that must succeed,
// while Ktctl returns the raw result for runs that are expected to fail.
class KtctlNmTest : public ::testing::Test {
 protected:
  // The store path is the same on every call, so a second call after Stop opens the settings that
  // the first daemon left behind. A failed ASSERT in here ends only this helper, not the test that
  // called it.
  void StartDaemon(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"--store", m_dir.File("store.db"), "--install-dir",
                                       m_dir.File("tavrin")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    ASSERT_TRUE(m_daemon.Start(arguments)) << m_daemon.StderrText();
  }
  ProgramResult Ktctl(std::vector<std::string> arguments) {
    // The program's path goes in front because RunProgram takes the whole argument vector; the
    // list is a by-value copy, so the caller's stays as it was.
    arguments.insert(arguments.begin(), KT_KTCTL_PATH);
    return testkit::RunProgram(arguments,
                               {{"TEMP", m_dir.Path()}, {"KT_PROFILE_DIR", m_dir.Path()}});
  }
  // Runs ktctl, expects success and no error report, and gives its output.
  std::string Output(std::vector<std::string> arguments) {
    const ProgramResult result = Ktctl(arguments);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and so do
    // not compile in a function that returns a string.
    EXPECT_EQ(result.exitStatus, 0) << testing::PrintToString(arguments) << "\n" << result.err;
    EXPECT_EQ(result.err, "") << testing::PrintToString(arguments);
    return result.out;
  }

  // Must stay declared before m_daemon, whose initializer reads its path; members are destroyed in
  // reverse order, so the directory also outlives the daemon object.
  TempDirectory m_dir;
  DaemonProcess m_daemon{KT_KTNMD_PATH, m_dir.Path(), "ktnmd.dat"};
};

TEST_F(KtctlNmTest, SettingsAreSetAndReadBackAcrossADaemonRestart) {
  StartDaemon();
  EXPECT_EQ(Output({"nm", "get-int", "SNMP", "PollInterval", "60"}), "60\n");
  // The leading minus must reach the command as a number and not be taken for an option.
  EXPECT_EQ(Output({"nm", "set-int", "SNMP", "PollInterval", "-90"}), "true\n");
  EXPECT_EQ(Output({"nm", "get-int", "SNMP", "PollInterval", "60"}), "-90\n");
  // Numbers are decimal, leading zeros and all.
  EXPECT_EQ(Output({"nm", "set-int", "SNMP", "QueryTimeOut", "010"}), "true\n");
  // The stored 010 comes back as 10; read as octal it would be 8. The fallback +06 has to parse as
  // well, though the stored value wins over it.
  EXPECT_EQ(Output({"nm", "get-int", "SNMP", "QueryTimeOut", "+06"}), "10\n");
  EXPECT_EQ(Output({"nm", "get-int", "SNMP", "Missing", "011"}), "11\n");
  EXPECT_EQ(Output({"nm", "get-string", "KTAlarms", "KestrixFileName", "Kestrix"}), "Kestrix\n");
  EXPECT_EQ(Output({"nm", "set-string", "KTAlarms", "KestrixFileName", "Alarms of HQ"}), "true\n");
  EXPECT_EQ(Output({"nm", "get-string", "KTAlarms", "KestrixFileName", "Kestrix"}),
            "Alarms of HQ\n");
  // A value longer than the capacity is cut to it.
  EXPECT_EQ(Output({"nm", "get-string", "KTAlarms", "KestrixFileName", "Kestrix", "6"}),
            "Alarms\n");
  // An ASSERT, since the second half of the test means something only if the first daemon has
  // ended, and ended with status 0.
  ASSERT_EQ(m_daemon.Stop(), 0);

  StartDaemon();
  // The fallback 60 differs from the stored -90, so a setting lost in the restart would show here.
  EXPECT_EQ(Output({"nm", "get-int", "SNMP", "PollInterval", "60"}), "-90\n");
  EXPECT_EQ(Output({"nm", "get-string", "KTAlarms", "KestrixFileName", "Kestrix"}),
            "Alarms of HQ\n");
  // The options may also follow the subcommand.
  EXPECT_EQ(Output({"nm", "get-int", "SNMP", "QueryRetry", "3", "--log-level", "0"}), "3\n");
}

TEST_F(KtctlNmTest, UnitsPathsAndInstallationDirectory) {
  StartDaemon({"--import", KT_SAMPLE_SEED_PATH});
  EXPECT_EQ(Output({"nm", "units"}), "BRANCH7\nHQ\nNODE1\nNODE2\nNODE3\n");
  // The directory was given to the daemon without a trailing slash; the answer has one.
  EXPECT_EQ(Output({"nm", "install-dir"}), m_dir.File("tavrin") + "/\n");
  EXPECT_EQ(Output({"nm", "query-path", "4", "FradSNMP.htm"}),
            m_dir.File("tavrin") + "/help/FradSNMP.htm\n");
  // A path number without an answer gives an empty line and still exit status 0, which Output
  // checks.
  EXPECT_EQ(Output({"nm", "query-path", "2", "FradSNMP.htm"}), "\n");
}

TEST_F(KtctlNmTest, NoDaemonReportsErrorOneFallsBackAndExitsOne) {
  struct Case {
    std::vector<std::string> arguments;
    const char* out;
  };
  // A get prints the fallback from its own command line, a set prints false and units prints
  // nothing, so only the exit status and the error text tell a fallback from a real answer.
  const Case cases[] = {
      {{"nm", "get-int", "SNMP", "PollInterval", "60"}, "60\n"},
      {{"nm", "get-string", "KTAlarms", "KestrixFileName", "Kestrix"}, "Kestrix\n"},
      {{"nm", "set-int", "SNMP", "PollInterval", "1"}, "false\n"},
      {{"nm", "units"}, ""},
  };
  for (const Case& c : cases) {
    const ProgramResult result = Ktctl(c.arguments);
    EXPECT_EQ(result.exitStatus, 1) << testing::PrintToString(c.arguments);
    EXPECT_EQ(result.out, c.out) << testing::PrintToString(c.arguments);
    EXPECT_NE(result.err.find("Nm Error: error = 1\n"), std::string::npos) << result.err;
  }
}

TEST_F(KtctlNmTest, UsageErrorsExitTwoWithAMessage) {
  // No daemon runs here, so status 2 instead of 1 shows that the arguments themselves were
  // refused. 2147483648 is one more than the largest signed 32-bit number, and a capacity of 0 is
  // refused too.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"nm"},
      {"nm", "get-int", "SNMP", "PollInterval"},
      {"nm", "get-int", "SNMP", "PollInterval", "sixty"},
      {"nm", "set-int", "SNMP", "PollInterval", "0x10"},
      {"nm", "set-int", "SNMP", "PollInterval", "2147483648"},
      {"nm", "query-path", "4.0", "FradSNMP.htm"},
      {"nm", "get-string", "S", "K", "D", "0"},
      {"nm", "set-int", "S", "K", "1", "extra"},
      {"nm", "frobnicate"},
      {"--log-level", "high", "nm", "units"},
      {"--log-level", "0x2", "nm", "units"},
      {"--no-such-option", "nm", "units"},
  };
  for (const auto& arguments : cases) {
    const ProgramResult result = Ktctl(arguments);
    EXPECT_EQ(result.exitStatus, 2) << testing::PrintToString(arguments);
    EXPECT_FALSE(result.err.empty()) << testing::PrintToString(arguments);
    // Not even a fallback value may be printed for a command line that was refused.
    EXPECT_EQ(result.out, "") << testing::PrintToString(arguments);
  }
  const ProgramResult help = Ktctl({"nm", "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* command :
       {"get-int", "get-string", "set-int", "set-string", "query-path", "install-dir", "units"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST_F(KtctlNmTest, LogLevelWritesTheDiagnosticLog) {
  StartDaemon();
  const std::string tavrin = m_dir.File("tavrin") + "/";
  std::filesystem::create_directories(tavrin + "logs");
  // The profile file lies in the directory that KT_PROFILE_DIR names, and its TavrinDir decides
  // where the log is looked for below.
  ASSERT_TRUE(testkit::WriteTextFile(m_dir.File("drelman.ini"),
                                     "[KTUtilL]\r\nTavrinDir=" + tavrin + "\r\n"));
  EXPECT_EQ(Output({"--log-level", "2", "nm", "get-int", "SNMP", "PollInterval", "60"}), "60\n");
  const std::string log = testkit::ReadTextFile(tavrin + "logs/ktctl.log");
  EXPECT_NE(log.find("Start Request"), std::string::npos) << log;
}

// A profile file that is no regular file (a FIFO that nobody writes would hang every program
// that reads it, a link to /dev/zero would exhaust its memory) is refused: the program goes on
// with the defaults, its log in the default installation directory, and says why there.
TEST_F(KtctlNmTest, AProfileFileThatIsNoRegularFileIsRefusedAndLogged) {
  StartDaemon();
  const std::string home = m_dir.File("home");
  std::filesystem::create_directories(home + "/tavrin/logs");
  const std::string profile = m_dir.File("drelman.ini");
  for (const char* kind : {"fifo", "zero"}) {
    SCOPED_TRACE(kind);
    // The second round needs the name free: create_symlink throws if the FIFO of the first round
    // is still there. In the first round there is nothing to remove, which is no error.
    std::filesystem::remove(profile);
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo(profile.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", profile);
    }
    // Calls RunProgram directly because Ktctl sets no HOME, and here the default installation
    // directory has to fall inside the test's own directory.
    const ProgramResult result = testkit::RunProgram(
        {KT_KTCTL_PATH, "--log-level", "1", "nm", "get-int", "S", "K", "1"},
        {{"TEMP", m_dir.Path()}, {"KT_PROFILE_DIR", m_dir.Path()}, {"HOME", home}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "1\n");
    const std::string log = testkit::ReadTextFile(home + "/tavrin/logs/ktctl.log");
    EXPECT_NE(log.find("profile file refused: " + profile + ": not a regular file"),
              std::string::npos)
        << log;
  }
}

}  // namespace
