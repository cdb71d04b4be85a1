// ktpmd as a real process: its locator file, many clients at once, bad input, registrations that
// end with their connections, the programs file.

#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "daemons/ktpmd/pm_procedures.h"
#include "daemons/server/daemon_server.h"
#include "daemons/server/reply_writer.h"
#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/raw_client.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace ktpmd {
namespace {

using daemons::ReplyWriter;
using kt_testing::DaemonProcess;
using kt_testing::LoadReader;
using kt_testing::RawClient;
using kt_testing::TempDirectory;
using Body = std::vector<unsigned char>;

// Reads the result code and leaves `results` at the values that follow it, for the caller to read
// in order. 999 stands for no reply at all, so that case fails a comparison instead of crashing
// the test.
std::int32_t ResultCode(const std::optional<Body>& reply, MessageReader& results) {
  if (!reply) return 999;
  LoadReader(results, *reply);
  std::int32_t code = 999;
  results.GetInt32(code);
  return code;
}

// The body of a register call, its fields in the order they are sent. The port is fixed because no
// test here listens for events.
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

Body CountRequest(std::int32_t program) {
  ReplyWriter w;
  w.PutInt32(kPmRegisteredCount);
  w.PutInt32(program);
  return w.Bytes();
}

// Gives each test its own directory, where the daemon puts its locator file. The daemon is not
// started here: tests call Start with the arguments they need, or run the program by other means.
class KtpmdProcessTest : public ::testing::Test {
 protected:
  KtpmdProcessTest() : m_daemon(KT_KTPMD_PATH, m_dir.Path(), "ktpmd.dat") {}

  std::int32_t Registered(RawClient& client, std::int32_t program) {
    MessageReader results;
    EXPECT_EQ(ResultCode(client.Call(CountRequest(program)), results), 0);
    // -1 is no possible count, so it cannot be taken for an answer of zero.
    std::int32_t count = -1;
    results.GetInt32(count);
    return count;
  }

  // Declared before m_daemon, which is built from its path; the directory is therefore also
  // destroyed after the daemon object.
  TempDirectory m_dir;
  DaemonProcess m_daemon;
};

TEST_F(KtpmdProcessTest, PublishesItsPortAndWithdrawsItOnTermination) {
  ASSERT_TRUE(m_daemon.Start({})) << m_daemon.StderrText();
  EXPECT_EQ(access(m_daemon.LocatorPath().c_str(), R_OK), 0);
  EXPECT_EQ(m_daemon.Stop(), 0);
  // A daemon that ends in an orderly way leaves no locator file behind, unlike the killed one in
  // the stale file test below.
  EXPECT_NE(access(m_daemon.LocatorPath().c_str(), F_OK), 0);
}

TEST_F(KtpmdProcessTest, ServesManyClientsAndKeepsEachRegistrationWhileItsConnectionLasts) {
  ASSERT_TRUE(m_daemon.Start({})) << m_daemon.StderrText();
  // The clients are kept in the vector because a registration lasts only as long as its
  // connection; a client local to the loop would be gone before the count.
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
  // The five registrations name the same port and program number and still count separately, as
  // each belongs to its own connection.
  EXPECT_EQ(Registered(tool, 26), 5);
  programs[1]->Close();
  programs[3]->Close();
  // The closes reach the daemon's loop in their own time.
  std::int32_t count = -1;
  // The count is asked for again until it reaches 5 - 2 = 3. Keeping it outside the lambda lets
  // the check below show the last value seen if the wait runs out.
  kt_testing::WaitUntil([&] { return (count = Registered(tool, 26)) == 3; });
  EXPECT_EQ(count, 3);
}

// Bad input is met in two ways: a request that cannot be carried out gets a result code and its
// connection goes on, while an oversized message costs the connection.
TEST_F(KtpmdProcessTest, AnswersBadInputAsTheOtherDaemonDoes) {
  ASSERT_TRUE(m_daemon.Start({})) << m_daemon.StderrText();
  RawClient client;
  ASSERT_TRUE(client.Connect(m_daemon.Port()));
  ReplyWriter unknown;
  unknown.PutInt32(424242);
  MessageReader r1, r2;
  EXPECT_EQ(ResultCode(client.Call(unknown.Bytes()), r1), daemons::kResultUnknownProcedure);
  // Stops after the first string, where a full start request goes on with the program number and
  // further fields.
  ReplyWriter shortStart;
  shortStart.PutInt32(kPmStartProgram);
  shortStart.PutString("Windows");
  EXPECT_EQ(ResultCode(client.Call(shortStart.Bytes()), r2), daemons::kResultShortRequest);

  RawClient oversized;
  ASSERT_TRUE(oversized.Connect(m_daemon.Port()));
  // These four bytes are sent and nothing after them, so the close must come without the daemon
  // waiting for a body.
  ASSERT_TRUE(oversized.SendBytes({0x00, 0x00, 0x80, 0x00}));
  EXPECT_TRUE(oversized.WaitForClose());
  EXPECT_EQ(Registered(client, 26), 0) << "the other connection is still served";
}

TEST_F(KtpmdProcessTest, StartsProgramsFromItsProgramsFile) {
  // The entry for 37 takes the place of the built-in help viewer template, which the command line
  // below shows; 44 adds a new number.
  ASSERT_TRUE(kt_testing::WriteTextFile(m_dir.File("programs"), "37=lynx %1\n44=tool\n"));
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
  // The results are read in the order they were written: the flag first, then the command line.
  ASSERT_TRUE(results.GetBool(handled));
  ASSERT_TRUE(results.GetString(commandLine));
  EXPECT_EQ(std::string(commandLine), "lynx \"/doc/a.htm\"");
  // GetString leaves an array that the caller has to delete.
  delete[] commandLine;
}

// The exit status tells the cases apart: 1 for a programs file that cannot be used, 2 for a bad
// option, 0 for help. RunProgram returns only once the program has ended, so a daemon that began
// serving would not get past these calls as expected.
TEST_F(KtpmdProcessTest, RefusesABadProgramsFileAndBadOptions) {
  ASSERT_TRUE(kt_testing::WriteTextFile(m_dir.File("programs"), "lynx\n"));
  const auto bad = kt_testing::RunProgram({KT_KTPMD_PATH, "--programs", m_dir.File("programs")},
                                          {{"TEMP", m_dir.Path()}});
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_NE(bad.err.find(m_dir.File("programs") + ":1: expected NUMBER=COMMAND"), std::string::npos)
      << bad.err;
  // A programs file that is no readable regular file, or one larger than a programs file has
  // reason to be, ends the start as a bad one does.
  ASSERT_EQ(::mkfifo(m_dir.File("fifo").c_str(), 0600), 0);
  // (16 << 20) + 1 is 16777217 bytes, one over the limit. The text is a single line of "#", which
  // would pass as a comment, so only the size can cause the refusal.
  ASSERT_TRUE(kt_testing::WriteTextFile(m_dir.File("huge"), std::string((16 << 20) + 1, '#')));
  // Each reason is what follows the path and a colon in the message. Opening a FIFO without a
  // writer normally blocks and /dev/zero never ends, so both must be refused by their type and not
  // by reading them.
  const struct {
    std::string path;
    const char* reason;
  } unreadable[] = {{m_dir.Path(), "not a regular file (a directory)"},
                    {m_dir.File("fifo"), "not a regular file (a FIFO)"},
                    {"/dev/zero", "not a regular file (a character device)"},
                    {m_dir.File("huge"), "too large (16777217 bytes, at most 16777216)"},
                    {m_dir.File("missing"), "missing"}};
  for (const auto& c : unreadable) {
    const auto refused =
        kt_testing::RunProgram({KT_KTPMD_PATH, "--programs", c.path}, {{"TEMP", m_dir.Path()}});
    EXPECT_EQ(refused.exitStatus, 1) << c.path;
    EXPECT_NE(refused.err.find("cannot read the programs file " + c.path + ": " + c.reason),
              std::string::npos)
        << refused.err;
  }
  const auto usage =
      kt_testing::RunProgram({KT_KTPMD_PATH, "--port", "x"}, {{"TEMP", m_dir.Path()}});
  EXPECT_EQ(usage.exitStatus, 2);
  const auto help = kt_testing::RunProgram({KT_KTPMD_PATH, "--help"}, {});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--programs"), std::string::npos);
  // None of the runs above may leave a locator file, since none of them got as far as serving.
  EXPECT_NE(access(m_dir.File("ktpmd.dat").c_str(), F_OK), 0);
}

// The locator file left by a daemon killed with SIGKILL names a port where nothing answers: the
// next daemon replaces it. While that one runs, a further daemon must not take its place.
TEST_F(KtpmdProcessTest, StaleLocatorFileIsReplacedAndALiveDaemonIsNotDisplaced) {
  ASSERT_TRUE(m_daemon.Start({})) << m_daemon.StderrText();
  const std::uint16_t stalePort = m_daemon.Port();
  // SIGKILL cannot be caught, so the daemon has no chance to remove its locator file.
  m_daemon.Kill();
  ASSERT_EQ(kt_testing::ReadTextFile(m_daemon.LocatorPath()), std::to_string(stalePort) + "\n");

  kt_testing::ChildProcess next;
  const std::string stderrPath = m_dir.File("next.stderr");
  ASSERT_TRUE(next.Start({KT_KTPMD_PATH}, {{"TEMP", m_dir.Path()}}, stderrPath));
  // The text in stderr shows that the new daemon is up; reading the locator file sooner could
  // still find the old port.
  EXPECT_TRUE(kt_testing::WaitForTextInFile(stderrPath, "serving on"));
  const std::string err = kt_testing::ReadTextFile(stderrPath);
  EXPECT_NE(err.find("ktpmd: replacing the stale locator file " + m_daemon.LocatorPath() +
                     " (no daemon answers on port " + std::to_string(stalePort) + ")"),
            std::string::npos)
      << err;
  const std::string published = kt_testing::ReadTextFile(m_daemon.LocatorPath());
  ASSERT_NE(published, std::to_string(stalePort) + "\n") << err;

  // This daemon gets the same directory through TEMP, finds the port of the running one answering,
  // and ends by itself.
  const auto second = kt_testing::RunProgram({KT_KTPMD_PATH}, {{"TEMP", m_dir.Path()}});
  EXPECT_EQ(second.exitStatus, 1);
  // The published text ends in a line end, which substr cuts off to leave the bare port number.
  EXPECT_NE(second.err.find("ktpmd: a daemon already answers on port " +
                            published.substr(0, published.size() - 1) + " named by " +
                            m_daemon.LocatorPath() + "; not started"),
            std::string::npos)
      << second.err;
  // The refused start must leave the running daemon's file as it was.
  EXPECT_EQ(kt_testing::ReadTextFile(m_daemon.LocatorPath()), published);
  ASSERT_TRUE(next.Signal(SIGTERM));
  EXPECT_EQ(next.Wait(), 0);
}

TEST_F(KtpmdProcessTest, LocatorDirectoryOthersCanUseEndsTheStart) {
  const std::string open = m_dir.File("open");
  ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
  // mkdir's mode is reduced by the umask, so 0733 has to be set by chmod: a umask of 022 would
  // have left 0711.
  ASSERT_EQ(::chmod(open.c_str(), 0733), 0);
  const auto result = kt_testing::RunProgram({KT_KTPMD_PATH}, {{"TEMP", open}});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("ktpmd: unusable locator directory " + open +
                            ": is open to other users (mode 0733); not started"),
            std::string::npos)
      << result.err;
  EXPECT_NE(access((open + "/ktpmd.dat").c_str(), F_OK), 0);
}

// ktpmd shares the server's connection limit: under a small descriptor limit (soft below hard,
// which it raises), idle connections up to the limit, then a newcomer is closed at once.
TEST_F(KtpmdProcessTest, RaisesItsDescriptorLimitAndClosesNewcomersAtTheConnectionLimit) {
  // prlimit sets the limits and then runs ktpmd in its own place, so the process that Stop ends is
  // the daemon itself.
  DaemonProcess daemon("/usr/bin/prlimit", m_dir.Path(), "ktpmd.dat");
  ASSERT_TRUE(daemon.Start({"--nofile=48:64", KT_KTPMD_PATH})) << daemon.StderrText();
  std::vector<std::unique_ptr<RawClient>> idle;
  // The limit is worked out from 64, the hard limit, and not from the soft limit of 48 the daemon
  // starts with.
  for (std::size_t c = 0; c < daemons::ConnectionLimitFor(64); ++c) {
    idle.push_back(std::make_unique<RawClient>());
    ASSERT_TRUE(idle.back()->Connect(daemon.Port()));
    // Connect can succeed while the connection still waits in the kernel's queue; an answered call
    // proves that the daemon has accepted it and counts it.
    ASSERT_GE(Registered(*idle.back(), 26), 0) << "connection " << c;
  }
  RawClient newcomer;
  ASSERT_TRUE(newcomer.Connect(daemon.Port()));
  // The newcomer's Connect succeeds all the same, because the kernel completes it; only the close
  // shows the refusal.
  EXPECT_TRUE(newcomer.WaitForClose(std::chrono::seconds(1)));
  EXPECT_EQ(daemon.Stop(), 0);
  EXPECT_NE(daemon.StderrText().find("ktpmd: connection limit of " +
                                     std::to_string(daemons::ConnectionLimitFor(64)) +
                                     " reached: new connections are closed at once"),
            std::string::npos)
      << daemon.StderrText();
}

}  // namespace
}  // namespace ktpmd
