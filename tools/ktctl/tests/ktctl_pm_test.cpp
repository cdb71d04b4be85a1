// ktctl pm end to end: real ktctl processes against a real ktpmd process; a listener registers,
// receives the events that send-event has ktpmd send, and ends on wm_CloseNow or a signal.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "daemons/server/reply_writer.h"
#include "protocol/pm_protocol.h"
#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/raw_client.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace {

using namespace std::chrono_literals;
using kt_testing::DaemonProcess;
using kt_testing::ProgramResult;
using kt_testing::ReadTextFile;
using kt_testing::TempDirectory;

// "ktctl pm listen PROGRAM" with its output and errors in files of the test's directory.
class Listener {
 public:
  Listener(const TempDirectory& dir, int program)
      : m_out(dir.File("listen.out")), m_err(dir.File("listen.err")) {
    m_process.Start({KT_KTCTL_PATH, "pm", "listen", std::to_string(program)}, {}, m_err, m_out);
  }
  bool Started() const { return m_process.Running(); }
  std::string Out() const { return ReadTextFile(m_out); }
  std::string Err() const { return ReadTextFile(m_err); }
  // Wait until the standard output, or the error output, holds `text`.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds bound = 5s) const {
    return kt_testing::WaitForTextInFile(m_out, text, bound);
  }
  bool WaitForErrorOutput(const std::string& text, std::chrono::milliseconds bound = 5s) const {
    return kt_testing::WaitForTextInFile(m_err, text, bound);
  }
  void Signal(int number) const { m_process.Signal(number); }
  // The exit status, or -1 when it did not end within the bound.
  int Wait(std::chrono::milliseconds bound = 5s) { return m_process.Wait(bound); }

 private:
  std::string m_out;
  std::string m_err;
  kt_testing::ChildProcess m_process;
};

class KtctlPmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TEMP", m_dir.Path().c_str(), 1);
    ::setenv("KT_PROFILE_DIR", m_dir.Path().c_str(), 1);
  }
  void StartDaemon(std::vector<std::string> arguments = {}) {
    ASSERT_TRUE(m_daemon.Start(arguments)) << m_daemon.StderrText();
  }
  ProgramResult Ktctl(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KT_KTCTL_PATH);
    return kt_testing::RunProgram(arguments,
                                  {{"TEMP", m_dir.Path()}, {"KT_PROFILE_DIR", m_dir.Path()}});
  }
  std::string Output(std::vector<std::string> arguments) {
    const ProgramResult result = Ktctl(arguments);
    EXPECT_EQ(result.exitStatus, 0) << testing::PrintToString(arguments) << "\n" << result.err;
    return result.out;
  }
  // The event ports of the registered programs of a number, as ktpmd lists them.
  std::vector<std::uint16_t> RegisteredPorts(std::int32_t program) {
    kt_testing::RawClient client;
    if (!client.Connect(m_daemon.Port())) return {};
    daemons::ReplyWriter request;
    request.PutInt32(kPmRegisteredCount);
    request.PutInt32(program);
    const auto reply = client.Call(request.Bytes());
    if (!reply) return {};
    MessageReader results;
    kt_testing::LoadReader(results, *reply);
    std::int32_t code = -1, count = 0;
    results.GetInt32(code);
    results.GetInt32(count);
    std::vector<std::uint16_t> ports;
    for (std::uint16_t port = 0; count-- > 0 && results.GetUInt16(port);) ports.push_back(port);
    return ports;
  }
  std::vector<std::uint16_t> WaitForRegistrations(std::int32_t program, std::size_t count) {
    std::vector<std::uint16_t> ports;
    kt_testing::WaitUntil([&] { return (ports = RegisteredPorts(program)).size() == count; });
    return ports;
  }

  // Declared before m_daemon, whose initializer uses its path; members are destroyed in reverse
  // order, so the directory also outlives the daemon object.
  TempDirectory m_dir;
  DaemonProcess m_daemon{KT_KTPMD_PATH, m_dir.Path(), "ktpmd.dat"};
};

TEST_F(KtctlPmTest, AListenerPrintsTheEventsSentToItsProgramAndEndsOnCloseNow) {
  StartDaemon();
  Listener listener(m_dir, 26);
  ASSERT_TRUE(listener.Started());
  // The events must wait for this: one sent before the registration would find no listener for
  // program 26.
  const std::vector<std::uint16_t> ports = WaitForRegistrations(26, 1);
  ASSERT_EQ(ports.size(), 1u) << listener.Err();
  // The listener says where it listens once its registration call has returned, which may be
  // after the daemon already shows the registration.
  EXPECT_TRUE(listener.WaitForErrorOutput("on event port " + std::to_string(ports[0])))
      << listener.Err();

  // send-event prints 1 for program 26, which has one registration, and 0 below for program 4,
  // which has none.
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_ShowUnit", "NODE1"}), "1\n");
  EXPECT_TRUE(listener.WaitForOutput("OnShowUnit NODE1\n")) << listener.Out();
  EXPECT_EQ(Output({"pm", "send-event", "4", "wm_ShowUnit", "OTHER"}), "0\n");
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_ChildStarted", "1", "prog", "2", "3", "4"}),
            "1\n");
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_CfgDBChange", "ABC"}), "1\n");
  // Gives just the first field; the expected line below shows the others arriving as a null text
  // and zeros.
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_ChildEnded", "5"}), "1\n");
  EXPECT_TRUE(listener.WaitForOutput("OnChildEnded")) << listener.Out();
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_CloseNow"}), "1\n");
  EXPECT_EQ(listener.Wait(), 0);
  // Compared after Wait, when the output is complete. The exact match also proves that the event
  // for program 4 did not reach this listener.
  EXPECT_EQ(listener.Out(),
            "OnShowUnit NODE1\n"
            "OnChildStarted 1 prog 2 3 4\n"
            "OnCfgDbChange ABC\n"
            "OnChildEnded 5 (null) 0 0\n"
            "OnCloseNow\n");
  // The listener's connection is gone, and its registration with it.
  EXPECT_TRUE(WaitForRegistrations(26, 0).empty());
}

// ktpmd killed with SIGKILL between a registration and a send: the daemon started again restores
// the registration from its registry file, so the event reaches the listener, which has noticed
// the lost connection and said so, and goes on listening. A restored registration goes once its
// process has ended.
TEST_F(KtctlPmTest, ARegistrationSurvivesAKilledDaemonAndTheListenerSaysItLostTheConnection) {
  StartDaemon();
  Listener listener(m_dir, 26);
  ASSERT_TRUE(listener.Started());
  const std::vector<std::uint16_t> ports = WaitForRegistrations(26, 1);
  ASSERT_EQ(ports.size(), 1u) << listener.Err();
  ASSERT_TRUE(listener.WaitForErrorOutput("on event port " + std::to_string(ports[0])));

  m_daemon.Kill();
  EXPECT_TRUE(listener.WaitForErrorOutput("ktctl: lost the connection to ktpmd; still listening"))
      << listener.Err();
  StartDaemon();
  EXPECT_EQ(RegisteredPorts(26), ports);
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_ShowUnit", "A2"}), "1\n");
  EXPECT_TRUE(listener.WaitForOutput("OnShowUnit A2\n")) << listener.Out();
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_CloseNow"}), "1\n");
  EXPECT_EQ(listener.Wait(), 0);
  EXPECT_EQ(listener.Out(), "OnShowUnit A2\nOnCloseNow\n");
  // Nobody listens on that port any more: nothing is sent there.
  EXPECT_EQ(Output({"pm", "send-event", "26", "wm_ShowUnit", "A3"}), "0\n");
  EXPECT_TRUE(RegisteredPorts(26).empty());
}

TEST_F(KtctlPmTest, AListenerEndsWhenSignalled) {
  StartDaemon();
  Listener listener(m_dir, 4);
  ASSERT_TRUE(listener.Started());
  ASSERT_EQ(WaitForRegistrations(4, 1).size(), 1u) << listener.Err();
  listener.Signal(SIGTERM);
  // Status 0 means that the listener handled SIGTERM and exited by itself; being killed by it
  // would give 143.
  EXPECT_EQ(listener.Wait(), 0);
  EXPECT_EQ(listener.Out(), "");
}

// StartDaemon is left out on purpose, so the registration has nothing to reach.
TEST_F(KtctlPmTest, AListenerWithoutADaemonSaysSoAndExitsOne) {
  Listener listener(m_dir, 26);
  ASSERT_TRUE(listener.Started());
  EXPECT_EQ(listener.Wait(), 1);
  EXPECT_NE(listener.Err().find("cannot register program 26 with ktpmd"), std::string::npos)
      << listener.Err();
}

TEST_F(KtctlPmTest, PrintsEventIdsWindowsAndStarts) {
  ASSERT_TRUE(
      kt_testing::WriteTextFile(m_dir.File("programs"), "44=touch %1\n45=/no/such/program\n"));
  StartDaemon({"--programs", m_dir.File("programs")});
  EXPECT_EQ(Output({"pm", "event-id", "wm_ShowUnit"}), Output({"pm", "event-id", "wm_ShowUnit"}));
  EXPECT_NE(Output({"pm", "event-id", "wm_ShowUnit"}), "0\n");
  EXPECT_EQ(Output({"pm", "find-window", "26", "Kestrix"}), "0\n");

  const std::string target = m_dir.File("made by start");
  EXPECT_EQ(Output({"pm", "start", "44", "toucher", target}), "started\n");
  EXPECT_TRUE(kt_testing::WaitUntil([&] { return access(target.c_str(), F_OK) == 0; }));

  const ProgramResult missing = Ktctl({"pm", "start", "45", "x", "y"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.out, "not started\n");
  EXPECT_NE(missing.err.find("debug: Cannot start (returned code = 2) /no/such/program \"y\""),
            std::string::npos)
      << missing.err;
  const ProgramResult unknown = Ktctl({"pm", "start", "99", "x", "y"});
  EXPECT_EQ(unknown.exitStatus, 1);
}

TEST_F(KtctlPmTest, RefusesBadFieldsAndReportsAMissingDaemon) {
  const ProgramResult noDaemon = Ktctl({"pm", "event-id", "wm_ShowUnit"});
  EXPECT_EQ(noDaemon.exitStatus, 1);
  EXPECT_NE(noDaemon.err.find("cannot reach ktpmd"), std::string::npos) << noDaemon.err;
  // No daemon runs in this test, yet the status is 2 rather than 1: the fields are checked before
  // a missing daemon can matter.
  const ProgramResult badField = Ktctl({"pm", "send-event", "26", "wm_NMOVMapStatus", "x"});
  EXPECT_EQ(badField.exitStatus, 2);
  EXPECT_NE(badField.err.find("is not a 32-bit integer: x"), std::string::npos) << badField.err;
  EXPECT_EQ(Ktctl({"pm", "listen"}).exitStatus, 2);
}

}  // namespace
