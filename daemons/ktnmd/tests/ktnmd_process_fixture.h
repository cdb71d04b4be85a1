#pragma once
// The fixture of the tests that run ktnmd as a real process: a temporary directory that is TEMP
// and holds the store, the daemon started on any free port, and raw clients that read integer
// settings. Needs KT_KTNMD_PATH, the path of the ktnmd program.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "daemons/testing/nm_requests.h"
#include "testing/daemon_process.h"
#include "testing/raw_client.h"
#include "testing/temp_directory.h"

namespace ktnmd::testing {

class KtnmdProcessFixture : public ::testing::Test {
 protected:
  std::vector<std::string> StoreArguments(std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments{"--store", m_dir.File("store.db"), "--install-dir",
                                       m_dir.File("tavrin")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  void StartDaemon(std::vector<std::string> more = {}) {
    ASSERT_TRUE(m_daemon.Start(StoreArguments(std::move(more)))) << m_daemon.StderrText();
  }
  void ConnectClient(kt_testing::RawClient& client) {
    ASSERT_TRUE(client.Connect(m_daemon.Port()));
  }
  // The value of a 701 call; a missing reply or a nonzero result code fails the test.
  std::int32_t ReadInt(kt_testing::RawClient& client, const std::string& section,
                       const std::string& key, std::int32_t fallback) {
    const auto reply = client.Call(daemons::testing::GetIntRequest(section, key, fallback));
    if (!reply) {
      ADD_FAILURE() << "no reply";
      return fallback;
    }
    daemons::testing::ReplyFields fields(*reply);
    EXPECT_EQ(fields.Int(), 0);
    return fields.Int();
  }

  kt_testing::TempDirectory m_dir;
  kt_testing::DaemonProcess m_daemon{KT_KTNMD_PATH, m_dir.Path(), "ktnmd.dat"};
};

}  // namespace ktnmd::testing
