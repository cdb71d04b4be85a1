// ktctl against a daemon stand-in whose replies break in transit: a real ktctl process must exit 1
// with "ktctl: request failed (result N)" rather than pass the library's fallback off as an answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/rpc_connection.h"
#include "runtime/testing/scripted_peer.h"
#include "testing/child_process.h"
#include "testing/temp_directory.h"

namespace {

using kt_testing::ProgramResult;
using kt_testing::TempDirectory;

// What ends the call (RpcClosed, RpcFailed, or RpcNotConnected once a refused reply has closed
// the connection) depends on how the break is seen; every one must be reported.
struct BrokenReply {
  const char* name;
  PeerReply (*reply)();
};

const BrokenReply kBrokenReplies[] = {
    {"close", [] { return PeerReply().Close(); }},
    {"reset", [] { return PeerReply().Reset(); }},
    {"zero length", [] { return PeerReply().Send(LengthPrefix(0)); }},
    {"oversized length", [] { return PeerReply().Send(LengthPrefix(kReplyLengthLimit + 1)); }},
    {"cut body", [] { return PeerReply::CloseAfter(BodyBuilder().Int32(0).Int32(5), 6); }},
};

struct Command {
  const char* locatorFile;
  std::vector<std::string> arguments;
};

const Command kCommands[] = {
    {"ktnmd.dat", {"nm", "get-int", "SNMP", "PollInterval", "60"}},
    {"ktnmd.dat", {"nm", "get-string", "KTAlarms", "KestrixFileName", "Kestrix"}},
    {"ktnmd.dat", {"nm", "set-int", "SNMP", "PollInterval", "1"}},
    {"ktnmd.dat", {"nm", "install-dir"}},
    {"ktnmd.dat", {"nm", "units"}},
    {"ktpmd.dat", {"pm", "event-id", "wm_ShowUnit"}},
    {"ktpmd.dat", {"pm", "find-window", "26", "Kestrix"}},
    {"ktpmd.dat", {"pm", "start", "37", "help", "x"}},
};

TEST(KtctlTransportFailureTest, EveryBrokenReplyFailsEveryCommand) {
  for (const BrokenReply& broken : kBrokenReplies) {
    for (const Command& command : kCommands) {
      TempDirectory dir;
      ScriptedPeer peer;
      peer.SetResponder([&](const Bytes&) { return broken.reply(); });
      ASSERT_TRUE(peer.WriteLocatorFile(dir.File(command.locatorFile)));
      std::vector<std::string> argv = command.arguments;
      argv.insert(argv.begin(), KT_KTCTL_PATH);
      const ProgramResult result =
          kt_testing::RunProgram(argv, {{"TEMP", dir.Path()}, {"KT_PROFILE_DIR", dir.Path()}});
      const std::string what = std::string(broken.name) + ": " + testing::PrintToString(argv);
      EXPECT_EQ(result.exitStatus, 1) << what << "\n" << result.out << result.err;
      EXPECT_THAT(result.err,
                  ::testing::ContainsRegex("ktctl: request failed \\(result -1[0-9]+\\)"))
          << what;
    }
  }
}

}  // namespace
