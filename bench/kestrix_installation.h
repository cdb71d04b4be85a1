#pragma once
// A private installation for kestrix benchmarks: the work directory with its locator, profile,
// install and screenshot directories, and real ktnmd and ktpmd processes on port 0. The including
// target defines KT_KTNMD_PATH and KT_KTPMD_PATH.

#include <filesystem>
#include <string>

#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"

namespace bench {

class KestrixInstallation {
 public:
  bool SetUp(std::string& error) {
    for (const char* directory : {"temp", "profile", "tavrin/kestrix", "tavrin/logs", "shots"})
      std::filesystem::create_directories(m_work.File(directory));
    // The daemons publish their ports only in a directory that is the user's alone.
    std::filesystem::permissions(m_work.File("temp"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    if (!m_ktnmd.Start({"--store", m_work.File("nm.db"), "--port", "0", "--install-dir",
                        InstallDirectory()})) {
      error = "ktnmd: " + m_ktnmd.StderrText();
      return false;
    }
    if (!m_ktpmd.Start({"--port", "0"})) {
      error = "ktpmd: " + m_ktpmd.StderrText();
      return false;
    }
    return true;
  }

  std::string InstallDirectory() const { return m_work.File("tavrin/"); }
  std::string ShotDirectory() const { return m_work.File("shots"); }
  std::string Work(const std::string& name) const { return m_work.File(name); }
  kt_testing::Environment ProgramEnvironment() const {
    return {{"TEMP", m_work.File("temp/")},
            {"KT_PROFILE_DIR", m_work.File("profile")},
            {"KT_SCREENSHOT_DIR", ShotDirectory()},
            {"KT_MESSAGE_BOX_LOG", m_work.File("boxes.log")}};
  }

 private:
  kt_testing::TempDirectory m_work;
  kt_testing::DaemonProcess m_ktnmd{KT_KTNMD_PATH, m_work.File("temp/"), "ktnmd.dat"};
  kt_testing::DaemonProcess m_ktpmd{KT_KTPMD_PATH, m_work.File("temp/"), "ktpmd.dat"};
};

}  // namespace bench
