// ktpmd as a real process: its locator file, many clients at once, bad input, registrations that
// end with their connections, the programs file.

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "daemons/ktpmd/pm_procedures.h"
#include "daemons/server/reply_writer.h"
#include "daemons/testing/child_process.h"
#include "daemons/testing/daemon_process.h"
#include "daemons/testing/raw_client.h"
#include "daemons/testing/temp_dir.h"

namespace ktpmd {
namespace {

using daemons::ReplyWriter;
using daemons::testing::DaemonProcess;
using daemons::testing::LoadReader;
using daemons::testing::RawClient;
using daemons::testing::TempDir;
using Body = std::vector<unsigned char>;

// Returns the code at the start of a reply and leaves the reader just past it, so the caller can
// go on with the procedure's results. 999 stands for a missing reply or one without a code.
std::int32_t ResultCode(const std::optional<Body>& reply, MessageReader& results) {
  if (!reply) return 999;
  LoadReader(results, *reply);
  std::int32_t code = 999;
  results.GetInt32(code);
  return code;
}

// Builds a registration request with its fields in the order that Register reads them: event port,
// platform, program number, name and the two extras. Changing the order here would make the daemon
// misread the request.
Body Registration(std::int32_t program) {
  ReplyWriter w;
  w.PutInt32(kPmRegister);
  w.PutUInt16(4999);
  w.PutString("Windows");
  w.PutInt32(program);
  w.PutString("");
  w.PutInt32(-1);
  w.PutInt32(-1);
  return w.Bytes();
}

// Asks how many programs of a number are registered. The ports that follow the count in the reply
// are left unread by these tests.
Body CountRequest(std::int32_t program) {
  ReplyWriter w;
  w.PutInt32(kPmRegisteredCount);
  w.PutInt32(program);
  return w.Bytes();
}

// Gives each test its own directory and a daemon object tied to it. The daemon is not started
// here, because the tests pass different arguments to Start.
class KtpmdProcessTest : public ::testing::Test {
 protected:
  KtpmdProcessTest() : m_daemon(KT_KTPMD_PATH, m_dir.Path(), "ktpmd.dat") {}

  // Returns the count, or -1 when the reply holds none, a value no real count can have.
  std::int32_t Registered(RawClient& client, std::int32_t program) {
    MessageReader results;
    EXPECT_EQ(ResultCode(client.Call(CountRequest(program)), results), 0);
    std::int32_t count = -1;
    results.GetInt32(count);
    return count;
  }

  // Must stay declared before m_daemon, whose initializer uses its path; the directory then also
  // outlives the daemon object on destruction.
  TempDir m_dir;
  DaemonProcess m_daemon;
};

// The locator file has to exist while the daemon serves and be gone after a stop, which main
// ensures by withdrawing it once Run returns. A stop counts as a normal end, with status 0.
TEST_F(KtpmdProcessTest, PublishesItsPortAndWithdrawsItOnTermination) {
  ASSERT_TRUE(m_daemon.Start({})) << m_daemon.StderrText();
  EXPECT_EQ(access(m_daemon.LocatorPath().c_str(), R_OK), 0);
  EXPECT_EQ(m_daemon.Stop(), 0);
  EXPECT_NE(access(m_daemon.LocatorPath().c_str(), F_OK), 0);
}

// Five connections register the same program number, and a sixth, which registers nothing, does
// the counting. Closing two must bring the count from 5 to 3 without touching the other three.
TEST_F(KtpmdProcessTest, ServesManyClientsAndKeepsEachRegistrationWhileItsConnectionLasts) {
  ASSERT_TRUE(m_daemon.Start({})) << m_daemon.StderrText();
  std::vector<std::unique_ptr<RawClient>> programs;
  for (int i = 0; i < 5; ++i) {
    programs.push_back(std::make_unique<RawClient>());
    ASSERT_TRUE(programs.back()->Connect(m_daemon.Port()));
  }
  for (auto& program : programs) {
    MessageReader results;
    ASSERT_EQ(ResultCode(program->Call(Registration(26)), results), 0);
    bool registered = false;
    EXPECT_TRUE(results.GetBool(registered));
    EXPECT_TRUE(registered);
  }
  RawClient tool;
  ASSERT_TRUE(tool.Connect(m_daemon.Port()));
  EXPECT_EQ(Registered(tool, 26), 5);
  programs[1]->Close();
  programs[3]->Close();
  // The closes reach the daemon's loop in their own time.
  std::int32_t count = -1;
  // Polls up to 200 times with 10 ms between tries, about two seconds, and stops as soon as the
  // count is 3.
  for (int i = 0; i < 200 && (count = Registered(tool, 26)) != 3; ++i) usleep(10000);
  EXPECT_EQ(count, 3);
}

// Two malformed requests on one connection each get a result code, and that connection stays
// usable for the count at the end.
TEST_F(KtpmdProcessTest, AnswersBadInputAsTheOtherDaemonDoes) {
  ASSERT_TRUE(m_daemon.Start({})) << m_daemon.StderrText();
  RawClient client;
  ASSERT_TRUE(client.Connect(m_daemon.Port()));
  ReplyWriter unknown;
  unknown.PutInt32(424242);
  MessageReader r1, r2;
  EXPECT_EQ(ResultCode(client.Call(unknown.Bytes()), r1), daemons::kResultUnknownProcedure);
  // Ends after the platform, so StartProgram fails on reading the program number.
  ReplyWriter shortStart;
  shortStart.PutInt32(kPmStartProgram);
  shortStart.PutString("Windows");
  EXPECT_EQ(ResultCode(client.Call(shortStart.Bytes()), r2), daemons::kResultShortRequest);

  // Uses a second connection, because this input makes the daemon close the connection instead of
  // answering with a code.
  RawClient oversized;
  ASSERT_TRUE(oversized.Connect(m_daemon.Port()));
  ASSERT_TRUE(oversized.SendBytes({0x00, 0x00, 0x80, 0x00}));
  EXPECT_TRUE(oversized.WaitForClose());
  EXPECT_EQ(Registered(client, 26), 0) << "the other connection is still served";
}

// The file's entry for 37 must win over the built-in xdg-open template, and its %1 must be
// replaced by the argument in double quotes.
TEST_F(KtpmdProcessTest, StartsProgramsFromItsProgramsFile) {
  ASSERT_TRUE(daemons::testing::WriteTextFile(m_dir.File("programs"), "37=lynx %1\n44=tool\n"));
  ASSERT_TRUE(m_daemon.Start({"--programs", m_dir.File("programs")})) << m_daemon.StderrText();
  RawClient client;
  ASSERT_TRUE(client.Connect(m_daemon.Port()));
  ReplyWriter start;
  start.PutInt32(kPmStartProgram);
  start.PutString("Windows");
  start.PutInt32(37);
  start.PutString("");
  start.PutInt32(-1);
  start.PutInt32(-1);
  start.PutString("/doc/a.htm");
  MessageReader results;
  ASSERT_EQ(ResultCode(client.Call(start.Bytes()), results), 0);
  bool handled = true;
  char* commandLine = nullptr;
  ASSERT_TRUE(results.GetBool(handled));
  ASSERT_TRUE(results.GetString(commandLine));
  EXPECT_EQ(std::string(commandLine), "lynx \"/doc/a.htm\"");
  delete[] commandLine;
}

// A bad programs file ends in main's Fail with status 1, bad options in the parser's status 2, and
// help in 0. All three stop before the locator file is published, which the last check confirms.
TEST_F(KtpmdProcessTest, RefusesABadProgramsFileAndBadOptions) {
  ASSERT_TRUE(daemons::testing::WriteTextFile(m_dir.File("programs"), "lynx\n"));
  const auto bad = daemons::testing::RunProgram(
      {KT_KTPMD_PATH, "--programs", m_dir.File("programs")}, {{"TEMP", m_dir.Path()}});
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_NE(bad.err.find(m_dir.File("programs") + ":1: expected NUMBER=COMMAND"), std::string::npos)
      << bad.err;
  const auto usage =
      daemons::testing::RunProgram({KT_KTPMD_PATH, "--port", "x"}, {{"TEMP", m_dir.Path()}});
  EXPECT_EQ(usage.exitStatus, 2);
  const auto help = daemons::testing::RunProgram({KT_KTPMD_PATH, "--help"}, {});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--programs"), std::string::npos);
  EXPECT_NE(access(m_dir.File("ktpmd.dat").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace ktpmd
