// ktnmd as a real process: options, locator file, signals, restarts and durability.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "daemons/ktnmd/nm_store.h"
#include "daemons/ktnmd/tests/ktnmd_process_fixture.h"
#include "daemons/testing/nm_requests.h"
#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/raw_client.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace {

using daemons::testing::Bytes;
using daemons::testing::ReplyFields;
using kt_testing::DaemonProcess;
using kt_testing::RawClient;
using kt_testing::TempDirectory;
namespace requests = daemons::testing;
using namespace std::chrono_literals;

// Adds nothing to the fixture but a suite name. GoogleTest builds a new object for each test, so
// each starts with its own directory and no daemon running.
class KtnmdProcessTest : public ktnmd::testing::KtnmdProcessFixture {};

TEST_F(KtnmdProcessTest, UsageErrorsExitTwoWithAMessage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--store"},
      {"--store", ""},
      {"--store", m_dir.File("s.db"), "--port", "70000"},
      {"--store", m_dir.File("s.db"), "--port", "many"},
      {"--store", m_dir.File("s.db"), "--import-only"},
      {"--store", m_dir.File("s.db"), "--bogus"},
  };
  for (const auto& arguments : cases) {
    std::vector<std::string> argv{KT_KTNMD_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto result = kt_testing::RunProgram(argv, {{"TEMP", m_dir.Path()}});
    EXPECT_EQ(result.exitStatus, 2) << testing::PrintToString(arguments);
    EXPECT_FALSE(result.err.empty()) << testing::PrintToString(arguments);
  }
  const auto help = kt_testing::RunProgram({KT_KTNMD_PATH, "--help"}, {});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--store"), std::string::npos);
  EXPECT_NE(help.out.find("--import"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("s.db")));
}

TEST_F(KtnmdProcessTest, StoreOrSeedThatCannotBeUsedEndsTheStartWithStatusOne) {
  auto result = kt_testing::RunProgram({KT_KTNMD_PATH, "--store", m_dir.File("no/dir/s.db")},
                                       {{"TEMP", m_dir.Path()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("no/dir/s.db"), std::string::npos) << result.err;

  ASSERT_TRUE(kt_testing::WriteTextFile(m_dir.File("bad.ini"), "[Unit:WAYTOOLONG]\n"));
  result = kt_testing::RunProgram(
      {KT_KTNMD_PATH, "--store", m_dir.File("s.db"), "--import", m_dir.File("bad.ini")},
      {{"TEMP", m_dir.Path()}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("bad.ini:1:"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("ktnmd.dat")));

  // A directory is no seed, and importing nothing from it is no success.
  std::filesystem::create_directory(m_dir.File("seeds"));
  for (const char* more : {"", "--import-only"}) {
    std::vector<std::string> argv{KT_KTNMD_PATH, "--store", m_dir.File("s.db"), "--import",
                                  m_dir.File("seeds")};
    if (*more != '\0') argv.push_back(more);
    result = kt_testing::RunProgram(argv, {{"TEMP", m_dir.Path()}});
    EXPECT_EQ(result.exitStatus, 1) << more;
    EXPECT_NE(result.err.find("cannot read the seed file " + m_dir.File("seeds") +
                              ": not a regular file (a directory)"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("imported"), std::string::npos) << result.err;
  }
  // Nor is a seed larger than a seed has reason to be, nor an endless device.
  ASSERT_TRUE(kt_testing::WriteTextFile(m_dir.File("huge.ini"), std::string((16 << 20) + 1, ';')));
  const struct {
    std::string path;
    const char* reason;
  } refused[] = {{m_dir.File("huge.ini"), "too large (16777217 bytes, at most 16777216)"},
                 {"/dev/zero", "not a regular file (a character device)"}};
  for (const auto& c : refused) {
    result =
        kt_testing::RunProgram({KT_KTNMD_PATH, "--store", m_dir.File("s.db"), "--import", c.path},
                               {{"TEMP", m_dir.Path()}});
    EXPECT_EQ(result.exitStatus, 1) << c.path;
    EXPECT_NE(result.err.find("cannot read the seed file " + c.path + ": " + c.reason),
              std::string::npos)
        << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("ktnmd.dat")));
}

TEST_F(KtnmdProcessTest, TerminationSignalsRemoveTheLocatorFileAndExitZero) {
  for (int signalNumber : {SIGTERM, SIGINT}) {
    StartDaemon();
    RawClient client;
    ConnectClient(client);
    // Nothing is stored, so the fallback 60 comes back. The reply also proves that the daemon is
    // serving before it gets the signal.
    EXPECT_EQ(ReadInt(client, "SNMP", "PollInterval", 60), 60);
    ASSERT_TRUE(std::filesystem::exists(m_daemon.LocatorPath()));
    ASSERT_TRUE(m_daemon.Process().Signal(signalNumber));
    // Waiting for the exit comes first; looking for the locator file earlier would race with its
    // removal.
    EXPECT_EQ(m_daemon.Process().Wait(), 0) << signalNumber;
    EXPECT_FALSE(std::filesystem::exists(m_daemon.LocatorPath())) << signalNumber;
  }
}

// An operator's sqlite3 shell holds the store's write lock while a client's write waits for it:
// SIGTERM still ends the daemon at once (its wait for the lock asks whether it is to stop), not
// when the wait of several seconds runs out. The waiting write is not reported as done.
TEST_F(KtnmdProcessTest, ATerminationSignalEndsTheDaemonWhileAnotherProcessHoldsTheWriteLock) {
  StartDaemon();
  RawClient client;
  ConnectClient(client);
  ASSERT_TRUE(client.Call(requests::SetIntRequest("SNMP", "PollInterval", 90)));
  sqlite3* shell = nullptr;
  ASSERT_EQ(sqlite3_open(m_dir.File("store.db").c_str(), &shell), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(shell, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(client.SendFrame(requests::SetIntRequest("SNMP", "PollInterval", 91)));
  // The write is in its wait for the lock well before this.
  std::this_thread::sleep_for(200ms);
  const auto signalled = std::chrono::steady_clock::now();
  ASSERT_TRUE(m_daemon.Process().Signal(SIGTERM));
  const int status = m_daemon.Process().Wait(std::chrono::seconds(10));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - signalled);
  EXPECT_EQ(status, 0);
  // The goal is 100 ms; the bound leaves room for a loaded machine, and is still far below the
  // lock wait that held the stop before.
  EXPECT_LT(took.count(), 1000) << "SIGTERM took " << took.count() << " ms";
  const auto reply = client.ReadFrame(std::chrono::seconds(1));
  if (reply) {
    EXPECT_NE(daemons::testing::ReplyFields(*reply).Int(), 0);
  }
  sqlite3_exec(shell, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(shell);
}

// While one client's write waits for the lock that an operator's sqlite3 shell holds, the other
// clients are served (their reads do not need the lock); the write is done once the shell lets
// go, and its reply comes then.
TEST_F(KtnmdProcessTest, AWriteWaitingForAnotherProcessesLockHoldsUpNoOtherClient) {
  StartDaemon();
  RawClient writer, reader;
  ConnectClient(writer);
  ConnectClient(reader);
  ASSERT_TRUE(writer.Call(requests::SetIntRequest("SNMP", "PollInterval", 90)));
  sqlite3* shell = nullptr;
  ASSERT_EQ(sqlite3_open(m_dir.File("store.db").c_str(), &shell), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(shell, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(writer.SendFrame(requests::SetIntRequest("SNMP", "PollInterval", 91)));
  std::this_thread::sleep_for(50ms);
  // Served at once; the bound is far below the lock wait of seconds that held every client.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(reader.SendFrame(requests::GetIntRequest("SNMP", "PollInterval", 60)));
    const auto read = reader.ReadFrame(std::chrono::seconds(1));
    ASSERT_TRUE(read) << "a read waited behind the locked write";
    daemons::testing::ReplyFields fields(*read);
    EXPECT_EQ(fields.Int(), 0);
    EXPECT_EQ(fields.Int(), 90);
  }
  // The writer has no answer yet: its write still waits.
  EXPECT_FALSE(writer.ReadFrame(std::chrono::milliseconds(100)));
  ASSERT_EQ(sqlite3_exec(shell, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(shell);
  const auto reply = writer.ReadFrame(std::chrono::seconds(4));
  ASSERT_TRUE(reply);
  EXPECT_EQ(daemons::testing::ReplyFields(*reply).Int(), 0);
  EXPECT_EQ(ReadInt(reader, "SNMP", "PollInterval", 60), 91);
}

TEST_F(KtnmdProcessTest, GivenPortIsUsedAndWrittenToTheLocatorFile) {
  // A port known to be free a moment ago: the one a first daemon was given. Another process may
  // take it in between; then a start that cannot listen tries again with a new one.
  std::uint16_t port = 0;
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    StartDaemon();
    port = m_daemon.Port();
    ASSERT_EQ(m_daemon.Stop(), 0);
    started = m_daemon.Start(StoreArguments({"--port", std::to_string(port)}));
    if (!started) {
      ASSERT_NE(m_daemon.StderrText().find("cannot listen"), std::string::npos)
          << m_daemon.StderrText();
    }
  }
  ASSERT_TRUE(started) << m_daemon.StderrText();
  EXPECT_EQ(m_daemon.Port(), port);
  EXPECT_EQ(kt_testing::ReadTextFile(m_daemon.LocatorPath()), std::to_string(port) + "\n");
}

TEST_F(KtnmdProcessTest, HelpDirectoryIsWhereSelectorFourPointsAndInstallDirStaysAsGiven) {
  const struct {
    std::vector<std::string> options;
    std::string expected;
  } cases[] = {
      {{}, m_dir.File("tavrin") + "/help/FradSNMP.htm"},
      {{"--help-dir", m_dir.File("share/help")}, m_dir.File("share/help") + "/FradSNMP.htm"},
      {{"--help-dir", "/usr/share/quillon/help/"}, "/usr/share/quillon/help/FradSNMP.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    StartDaemon(c.options);
    RawClient client;
    ConnectClient(client);
    const auto path = client.Call(requests::QueryPathRequest(4, "FradSNMP.htm"));
    ASSERT_TRUE(path);
    ReplyFields pathFields(*path);
    EXPECT_EQ(pathFields.Int(), 0);
    EXPECT_EQ(pathFields.String(), c.expected);
    const auto install = client.Call(requests::InstallDirRequest());
    ASSERT_TRUE(install);
    ReplyFields installFields(*install);
    EXPECT_EQ(installFields.Int(), 0);
    EXPECT_EQ(installFields.String(), m_dir.File("tavrin") + "/");
    EXPECT_EQ(m_daemon.Stop(), 0);
  }
}

TEST_F(KtnmdProcessTest, SettingsAndUnitsSurviveARestartWithTheSameStore) {
  ASSERT_TRUE(kt_testing::WriteTextFile(m_dir.File("seed.ini"),
                                        "[SNMP]\nQueryRetry=4\n[Unit:NODE2]\n[Unit:NODE1]\n"));
  StartDaemon({"--import", m_dir.File("seed.ini")});
  {
    RawClient client;
    ConnectClient(client);
    const auto set = client.Call(requests::SetIntRequest("SNMP", "PollInterval", 90));
    ASSERT_TRUE(set);
    ReplyFields setFields(*set);
    EXPECT_EQ(setFields.Int(), 0);
    EXPECT_TRUE(setFields.Bool());
    ASSERT_TRUE(client.Call(requests::SetStringRequest("KTAlarms", "KestrixFileName", "Alm")));
  }
  ASSERT_EQ(m_daemon.Stop(), 0);
  StartDaemon();
  RawClient client;
  ConnectClient(client);
  EXPECT_EQ(ReadInt(client, "SNMP", "PollInterval", 60), 90);
  EXPECT_EQ(ReadInt(client, "SNMP", "QueryRetry", 3), 4);
  ReplyFields text(*client.Call(requests::GetStringRequest("KTAlarms", "KestrixFileName", "K")));
  EXPECT_EQ(text.Int(), 0);
  EXPECT_EQ(text.String(), "Alm");
  std::vector<std::string> names;
  for (std::int32_t cursor = 0; names.size() < 10;) {
    ReplyFields unit(*client.Call(requests::ListUnitsRequest(cursor)));
    EXPECT_EQ(unit.Int(), 0);
    if (!unit.Bool()) break;
    cursor = unit.Int();
    names.push_back(unit.String());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"NODE1", "NODE2"}));
  ReplyFields directory(*client.Call(requests::InstallDirRequest()));
  directory.Int();
  EXPECT_EQ(directory.String(), m_dir.File("tavrin") + "/");
}

// A client that never lets the daemon go quiet still sees what another process commits: the
// shared snapshot ages out (in 20 ms; the bound here only allows for a loaded machine).
TEST_F(KtnmdProcessTest, AnotherProcessCommitReachesAClientThatKeepsReading) {
  StartDaemon();
  RawClient client;
  ConnectClient(client);
  ASSERT_EQ(ReadInt(client, "SNMP", "PollInterval", 60), 60);
  std::string error;
  const std::unique_ptr<ktnmd::NmStore> other =
      ktnmd::NmStore::Open(m_dir.File("store.db"), &error);
  ASSERT_NE(other, nullptr) << error;
  ASSERT_TRUE(other->SetInteger("SNMP", "PollInterval", 5));
  std::int32_t seen = 60;
  kt_testing::WaitUntil([&] { return (seen = ReadInt(client, "SNMP", "PollInterval", 60)) == 5; });
  EXPECT_EQ(seen, 5);
}

TEST_F(KtnmdProcessTest, ImportOnlyFillsTheStoreAndExits) {
  const auto result = kt_testing::RunProgram({KT_KTNMD_PATH, "--store", m_dir.File("store.db"),
                                              "--import", KT_SAMPLE_SEED_PATH, "--import-only"},
                                             {{"TEMP", m_dir.Path()}});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("ktnmd.dat")));
  StartDaemon();
  RawClient client;
  ConnectClient(client);
  EXPECT_EQ(ReadInt(client, "SNMP", "FrapTimeout", 1), 3000);
  ReplyFields unit(*client.Call(requests::ListUnitsRequest(0)));
  unit.Int();
  EXPECT_TRUE(unit.Bool());
  unit.Int();
  EXPECT_EQ(unit.String(), "BRANCH7");
}

TEST_F(KtnmdProcessTest, AcknowledgedWritesSurviveKillNine) {
  StartDaemon();
  constexpr int kWrites = 200;
  {
    RawClient client;
    ConnectClient(client);
    for (int i = 0; i < kWrites; ++i) {
      const std::string key = "Key" + std::to_string(i);
      // Even numbers write integers and odd ones texts: Key2 gets 14 and Key3 gets "Key3!". Both
      // kinds of write are thus tested for durability.
      const Bytes request = i % 2 == 0 ? requests::SetIntRequest("Durable", key, i * 7)
                                       : requests::SetStringRequest("Durable", key, key + "!");
      const auto reply = client.Call(request);
      ASSERT_TRUE(reply) << i;
      // Code 0 with a true flag is the acknowledgement. Each write waits for its own before the
      // next is sent, so all 200 are acknowledged by the time of the kill.
      ReplyFields fields(*reply);
      ASSERT_EQ(fields.Int(), 0);
      ASSERT_TRUE(fields.Bool()) << i;
    }
    // Kill while the connection is still open, right after the last acknowledgement.
    m_daemon.Kill();
  }
  StartDaemon();
  RawClient client;
  ConnectClient(client);
  for (int i = 0; i < kWrites; ++i) {
    const std::string key = "Key" + std::to_string(i);
    // The same even and odd split as in the writing loop. The fallbacks -1 and "lost" equal no
    // written value, so a missing key shows up as a failure.
    if (i % 2 == 0) {
      EXPECT_EQ(ReadInt(client, "Durable", key, -1), i * 7) << key;
    } else {
      ReplyFields text(*client.Call(requests::GetStringRequest("Durable", key, "lost")));
      text.Int();
      EXPECT_EQ(text.String(), key + "!");
    }
  }
}

}  // namespace
