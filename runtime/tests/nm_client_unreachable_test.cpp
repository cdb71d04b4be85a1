// The network-manager client while ktnmd cannot be reached. No test of this program lets the
// shared client come into being in the test process itself: the one that connects runs in a
// child process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sockets.h"
#include "runtime/nm_client.h"
#include "runtime/testing/log_capture.h"
#include "runtime/testing/scripted_peer.h"
#include "testing/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Compared with whole messages, so any change to the logged wording makes the counts zero.
constexpr const char* kStartFailure = "Failed to initialize communication with ktnmd";

// Lets a test go on after a reported error, which would otherwise end the process.
class RecordingHandler : public NmErrorHandler {
 public:
  void OnNmError(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

// TEMP points at an empty directory of the test's own: no "ktnmd.dat".
class NmUnreachableTest : public ::testing::Test {
 protected:
  // TEMP belongs to the whole process and some tests redirect it, so it is set again for each
  // test.
  void SetUp() override {
    m_temp = m_directory.Path();
    ::setenv("TEMP", m_temp.c_str(), 1);
    NmSetErrorHandler(&m_handler);
  }
  // The recorder is a member of the fixture and must be unregistered before it is destroyed.
  void TearDown() override { NmSetErrorHandler(nullptr); }
  // Binary mode keeps line breaks as given. The temporary stream closes at the end of the
  // statement, so the file is complete when this returns.
  void WriteLocator(const std::string& content) {
    std::ofstream(m_temp / "ktnmd.dat", std::ios::binary) << content;
  }
  int StartFailureLines() const {
    int count = 0;
    for (const auto& m : m_log.Messages()) count += m == kStartFailure;
    return count;
  }

  LogCapture m_log;
  kt_testing::TempDirectory m_directory;
  fs::path m_temp;
  RecordingHandler m_handler;
};

// A failed start leaves no client behind, so the next call tries again. Three calls therefore give
// three log lines and three notifications with code 1.
TEST_F(NmUnreachableTest, EveryCallRetriesLogsAndNotifies) {
  EXPECT_EQ(NmGetIntSetting("SNMP", "PollInterval", 60), 60);
  EXPECT_FALSE(NmSetIntSetting("SNMP", "PollInterval", 90));
  // A different default, 3 instead of 60, shows that the fallback comes from the call at hand and
  // not from an earlier one.
  EXPECT_EQ(NmGetIntSetting("SNMP", "Retries", 3), 3);
  EXPECT_EQ(StartFailureLines(), 3);
  EXPECT_THAT(m_handler.codes, ElementsAre(1, 1, 1));
  EXPECT_EQ(NmSharedClient(), nullptr);
}

TEST_F(NmUnreachableTest, StartFailureIsLoggedAtLevelZero) {
  LogSetLevel(0);
  NmGetIntSetting("SNMP", "PollInterval", 60);
  EXPECT_EQ(StartFailureLines(), 1);
}

// Describes a call made with no client at all. The expected string combines the return value with
// the bytes of any output buffer.
struct NoClientCase {
  const char* name;
  std::function<std::string()> run;
  std::string expected;
};

class NmNoClientOutcome : public NmUnreachableTest,
                          public ::testing::WithParamInterface<NoClientCase> {};

// Having no client differs from a failed call on an open connection: there, string outputs receive
// the default or an empty string, while here the buffers keep their fill bytes. One notification
// per case also means that listing all units gives up after its first failed attempt.
TEST_P(NmNoClientOutcome, LeavesOutputsAlone) {
  EXPECT_EQ(GetParam().run(), GetParam().expected);
  EXPECT_THAT(m_handler.codes, ElementsAre(1));
}

std::string Untouched(int size) {
  return std::string(size, '#');
}

// GetStringSetting returns 1 here too, though it does not copy its default "alarm" into the
// buffer, so the return value does not tell whether the buffer was written. The buffers have no
// guard bytes because no byte of them may change. They are turned into strings with an explicit
// length, since they hold no NUL.
INSTANTIATE_TEST_SUITE_P(
    Procedures, NmNoClientOutcome,
    ::testing::Values(
        NoClientCase{"GetIntSetting",
                     [] { return std::to_string(NmGetIntSetting("SNMP", "PollInterval", 60)); },
                     "60"},
        NoClientCase{"GetStringSetting",
                     [] {
                       char buffer[20];
                       std::memset(buffer, '#', sizeof buffer);
                       int r = NmGetStringSetting("KTAlarms", "LogName", "alarm", buffer, 20);
                       return std::to_string(r) + ":" + std::string(buffer, 20);
                     },
                     "1:" + Untouched(20)},
        NoClientCase{"QueryPath",
                     [] {
                       char out[52];
                       std::memset(out, '#', sizeof out);
                       NmQueryPath(4, "FradSNMP.htm", out, 52);
                       return std::string(out, 52);
                     },
                     Untouched(52)},
        NoClientCase{"SetIntSetting",
                     [] { return std::string(NmSetIntSetting("SNMP", "A", 1) ? "true" : "false"); },
                     "false"},
        // Nothing reached the daemon, so the write is not reported as done.
        NoClientCase{"SetStringSetting",
                     [] {
                       return std::string(NmSetStringSetting("SNMP", "FradCommunity", "public")
                                              ? "true"
                                              : "false");
                     },
                     "false"},
        NoClientCase{"GetInstallDir",
                     [] {
                       char out[32];
                       std::memset(out, '#', sizeof out);
                       NmGetInstallDir(out, 32);
                       return std::string(out, 32);
                     },
                     Untouched(32)},
        NoClientCase{"ListUnits",
                     [] {
                       // The value -7 makes a write to the cursor visible, even a write of 0.
                       std::int32_t next = -7;
                       char name[kUnitNameCapacity];
                       std::memset(name, '#', sizeof name);
                       bool found = ListUnits(0, &next, name);
                       return std::to_string(found) + " " + std::to_string(next) + " " +
                              std::string(name, kUnitNameCapacity);
                     },
                     "0 -7 " + Untouched(kUnitNameCapacity)},
        NoClientCase{"ListAllUnits", [] { return std::to_string(NmListAllUnits().size()); }, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Locator files and directories that cannot lead to ktnmd: each fails like a missing file.
struct LocatorCase {
  const char* name;
  // Null and "" are different cases: the first creates no file, the second an empty one.
  const char* content;  // null: no file
  // When set, the content is ignored and a live daemon's locator is placed in a deeply named
  // directory.
  bool longTemp;
};

class NmUnusableLocator : public NmUnreachableTest,
                          public ::testing::WithParamInterface<LocatorCase> {};

// Whatever makes the locator unusable, the caller sees the same thing: its default, one
// notification with code 1 and one start failure line.
TEST_P(NmUnusableLocator, FailsWithoutSocket) {
  const LocatorCase& c = GetParam();
  if (c.longTemp) {
    // A single directory name of 100 characters is valid for the file system, but it makes the
    // locator path longer than the client accepts.
    const fs::path deep = m_temp / std::string(100, 'd');
    fs::create_directories(deep);
    ::setenv("TEMP", deep.c_str(), 1);
    // The daemon is running and its locator file is valid, so the length of the path is the one
    // thing left to stop the client. No accepted connection confirms that the file was not
    // followed.
    ScriptedPeer peer;
    ASSERT_TRUE(peer.WriteLocatorFile((deep / "ktnmd.dat").string()));
    EXPECT_EQ(NmGetIntSetting("SNMP", "PollInterval", 60), 60);
    EXPECT_EQ(peer.ConnectionsAccepted(), 0);
  } else {
    if (c.content != nullptr) WriteLocator(c.content);
    EXPECT_EQ(NmGetIntSetting("SNMP", "PollInterval", 60), 60);
  }
  EXPECT_THAT(m_handler.codes, ElementsAre(1));
  EXPECT_EQ(StartFailureLines(), 1);
  // No socket was made, so no socket step failed.
  for (const auto& m : m_log.Messages()) EXPECT_EQ(m.find("Failed, rc ="), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(Files, NmUnusableLocator,
                         ::testing::Values(LocatorCase{"Missing", nullptr, false},
                                           LocatorCase{"NoNumber", "port\n", false},
                                           LocatorCase{"Empty", "", false},
                                           LocatorCase{"PathTooLong", nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A locator file that names a live daemon but that someone else could have written is never
// followed: the client fails as without a file, and the log says why.
TEST_F(NmUnreachableTest, UntrustedLocatorFileOrDirectoryIsRefusedWithItsReason) {
  // One running daemon serves all the cases, so a client that followed a refused file would show
  // up in the connection count checked at the end.
  ScriptedPeer peer;
  const std::string file = (m_temp / "ktnmd.dat").string();
  const std::string open = (m_temp / "open").string();
  // Each case starts from an acceptable file and spoils one property, then names the log line
  // expected for it. Mode 0664 adds write permission for the group and 0602 for others, and either
  // is enough for a refusal. For the directory, 0755 is refused although others cannot write to
  // it.
  struct Case {
    std::function<void()> arrange;
    std::string line;
  } cases[] = {
      {[&] { ::chmod(file.c_str(), 0664); },
       "Locator file " + file + " refused: is writable by other users (mode 0664)"},
      {[&] { ::chmod(file.c_str(), 0602); },
       "Locator file " + file + " refused: is writable by other users (mode 0602)"},
      {[&] {
         // The link leads to the very file that was acceptable a moment before, so the link itself
         // is the reason for the refusal.
         const std::string real = (m_temp / "real.dat").string();
         fs::rename(file, real);
         fs::create_symlink(real, file);
       },
       "Locator file " + file + " refused: is a symbolic link"},
      {[&] {
         // The mode is set explicitly after creation because the process umask could have narrowed
         // it. The locator inside is newly written, which leaves the directory as the sole reason.
         fs::create_directory(open);
         ::chmod(open.c_str(), 0755);
         // A failed assertion leaves only this lambda, not the test, so the checks in the loop
         // still run.
         ASSERT_TRUE(peer.WriteLocatorFile(open + "/ktnmd.dat"));
         ::setenv("TEMP", open.c_str(), 1);
       },
       "Locator file " + open + "/ktnmd.dat refused: its directory " + open +
           " is open to other users (mode 0755)"},
  };
  // Every round undoes the previous one: TEMP points back to the test's directory, and a new file
  // replaces one whose mode was changed.
  for (Case& c : cases) {
    std::error_code ignored;
    // Removing a symbolic link deletes the link and not its target. The error code overload keeps
    // a failure from throwing, and in the first round there is nothing to remove.
    fs::remove(file, ignored);
    fs::remove_all(open, ignored);
    ::setenv("TEMP", m_temp.c_str(), 1);
    ASSERT_TRUE(peer.WriteLocatorFile(file));
    c.arrange();
    // The codes start afresh in each round, but the log keeps growing. The expected lines differ
    // from case to case, so an earlier line cannot satisfy a later check.
    m_handler.codes.clear();
    EXPECT_EQ(NmGetIntSetting("SNMP", "PollInterval", 60), 60) << c.line;
    EXPECT_THAT(m_handler.codes, ElementsAre(1)) << c.line;
    EXPECT_TRUE(m_log.Contains(c.line)) << c.line;
  }
  EXPECT_EQ(peer.ConnectionsAccepted(), 0);
}

TEST_F(NmUnreachableTest, RefusedConnectionFailsTheStart) {
  std::uint16_t port;
  {
    // The peer lives just long enough to obtain a real port number. Once it is gone nothing
    // listens there, and connecting is refused.
    ScriptedPeer gone;
    port = gone.Port();
  }
  WriteLocator(std::to_string(port) + "\n");
  // Taken before the call and compared afterwards: a failed start must give back its use of the
  // socket layer, or repeated attempts would add up.
  const int uses = platform::SocketUseCount();
  EXPECT_EQ(NmGetIntSetting("SNMP", "PollInterval", 60), 60);
  EXPECT_THAT(m_handler.codes, ElementsAre(1));
  EXPECT_TRUE(m_log.Contains("ckp15: Connect Failed, rc = " + std::to_string(ECONNREFUSED)));
  EXPECT_EQ(StartFailureLines(), 1);
  EXPECT_EQ(platform::SocketUseCount(), uses);
}

TEST_F(NmUnreachableTest, WithoutHandlerTheFirstCallEndsTheProgram) {
  // Replaces the fixture's recorder by none, so the default reaction applies. It ends the process,
  // which is why the call runs in a child.
  NmSetErrorHandler(nullptr);
  EXPECT_EXIT(NmGetIntSetting("SNMP", "PollInterval", 60), ::testing::ExitedWithCode(2), "");
}

TEST_F(NmUnreachableTest, BaseHandlerEndsTheProgramWithStatus2) {
  NmErrorHandler base;
  // The status is 2 although the code passed is 1, so the code does not determine it.
  EXPECT_EXIT(base.OnNmError(1), ::testing::ExitedWithCode(2), "");
}

// In a child process, since the client that connects stays for the rest of the program.
TEST_F(NmUnreachableTest, RetriesUntilTheDaemonAppears) {
  // Expectations that fail in the child would not reach the parent, so the checks are folded into
  // one flag and returned as the exit status. The first call finds no file and gives 60 with one
  // notification. After the daemon has started and the locator is written, the second gives 42 and
  // the count stays at 1. Leaving through _Exit skips exit handlers and destructors, so the
  // temporary directory is left for the parent to remove.
  EXPECT_EXIT(
      {
        RecordingHandler handler;
        NmSetErrorHandler(&handler);
        bool ok = NmGetIntSetting("SNMP", "PollInterval", 60) == 60 && handler.codes.size() == 1;
        ScriptedPeer daemon;
        daemon.Enqueue(PeerReply::Whole(BodyBuilder().Int32(0).Int32(42)));
        // The number wraps as a 16-bit value: port + 65536 names the same port.
        WriteLocator("  " + std::to_string(daemon.Port() + 65536) + " trailing words\n");
        ok = ok && NmGetIntSetting("SNMP", "PollInterval", 60) == 42 && handler.codes.size() == 1;
        ok = ok && NmSharedClient() != nullptr && daemon.ConnectionsAccepted() == 1;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

struct PortCase {
  const char* name;
  const char* content;  // null: no file
  int expected;         // -1: no port
};

class NmLocatorPort : public NmUnreachableTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(NmLocatorPort, ReadsFirstNumberAsSigned16Bit) {
  if (GetParam().content != nullptr) WriteLocator(GetParam().content);
  const auto port = ReadNmLocatorPort((m_temp / "ktnmd.dat").c_str());
  // An absent port becomes -1, which cannot be mistaken for a result because ports read from a
  // file lie between 0 and 65535.
  EXPECT_EQ(port ? static_cast<int>(*port) : -1, GetParam().expected);
}

// The number is reduced to 16 bits: 70000 - 65536 is 4464, and -1 becomes 65535. Blanks and line
// breaks before the number are skipped, and reading stops at the first character that does not
// belong to it. Text in front is not skipped, so "port 5001" gives no port, just like an empty or
// missing file.
INSTANTIATE_TEST_SUITE_P(Contents, NmLocatorPort,
                         ::testing::Values(PortCase{"NumberAndLineBreak", "5001\n", 5001},
                                           PortCase{"Wraps70000", "70000", 4464},
                                           PortCase{"LeadingBlanks", " \t\r\n 4000 x", 4000},
                                           PortCase{"FirstNumberCounts", "5001 6000\n", 5001},
                                           PortCase{"Highest", "65535", 65535},
                                           PortCase{"MinusOne", "-1", 65535},
                                           PortCase{"TextFirst", "port 5001", -1},
                                           PortCase{"Empty", "", -1},
                                           PortCase{"Missing", nullptr, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
