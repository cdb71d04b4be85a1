// The runtime's network-manager functions against a real ktnmd process. The library keeps one
// shared client per process that never reconnects, so everything runs against one daemon, in
// one test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "runtime/nm_client.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"

namespace {

class RecordingNmErrorHandler : public NmErrorHandler {
 public:
  void OnNmError(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

TEST(KtnmdRuntimeTest, ClientFunctionsReadWhatTheDaemonStores) {
  kt_testing::TempDirectory dir;
  setenv("TEMP", dir.Path().c_str(), 1);
  setenv("KT_PROFILE_DIR", dir.Path().c_str(), 1);
  kt_testing::DaemonProcess daemon(KT_KTNMD_PATH, dir.Path(), "ktnmd.dat");
  ASSERT_TRUE(daemon.Start({"--store", dir.File("store.db"), "--install-dir", dir.File("tavrin"),
                            "--import", KT_SAMPLE_SEED_PATH}))
      << daemon.StderrText();
  RecordingNmErrorHandler errors;
  NmSetErrorHandler(&errors);

  EXPECT_EQ(NmGetIntSetting("SNMP", "FrapTimeout", 1), 3000);
  EXPECT_EQ(NmGetIntSetting("SNMP", "NotThere", 17), 17);
  EXPECT_TRUE(NmSetIntSetting("SNMP", "PollInterval", 300));
  EXPECT_EQ(NmGetIntSetting("snmp", "pollinterval", 60), 300);

  // The viewer's read: capacity 20, a longer value fills the buffer without a terminator.
  EXPECT_TRUE(NmSetStringSetting("KTAlarms", "KestrixFileName", "ABCDEFGHIJKLMNOPQRSTUVWXY"));
  char buffer[24];
  std::memset(buffer, '#', sizeof buffer);
  NmGetStringSetting("KTAlarms", "KestrixFileName", "Kestrix", buffer, 20);
  EXPECT_EQ(std::string(buffer, 21), "ABCDEFGHIJKLMNOPQRST#");

  // A scrambled community name comes back byte for byte.
  const char scrambled[] = "\xb1\xad\xaf\xae\xb9\xa4";
  EXPECT_TRUE(NmSetStringSetting("NetMgr", "FradCommunity", scrambled));
  NmGetStringSetting("NetMgr", "FradCommunity", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, scrambled);

  char path[128];
  NmGetInstallDir(path, sizeof path);
  EXPECT_EQ(std::string(path), dir.File("tavrin") + "/");
  NmQueryPath(4, "LLC2.htm", path, sizeof path);
  EXPECT_EQ(std::string(path), dir.File("tavrin") + "/help/LLC2.htm");

  EXPECT_EQ(NmListAllUnits(),
            (std::vector<std::string>{"BRANCH7", "HQ", "NODE1", "NODE2", "NODE3"}));
  EXPECT_TRUE(errors.codes.empty());

  // Once the daemon is gone the shared client's calls fail and fall back to their defaults.
  ASSERT_EQ(daemon.Stop(), 0);
  EXPECT_EQ(NmGetIntSetting("SNMP", "PollInterval", 60), 60);
  EXPECT_FALSE(NmSetIntSetting("SNMP", "PollInterval", 1));
}

}  // namespace
