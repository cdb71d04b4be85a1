#pragma once
// For the tests that run kestrix as an operator runs it: every day's alarm file under the install
// directory holding the same log, real ktnmd (serving that directory) and ktpmd, a private X server
// (QT_QPA_PLATFORM=xcb) and the real program on it, ready once it has shown its first page and its
// window has the keyboard focus.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/wait_until.h"
#include "testing/xvfb_server.h"

namespace kestrix_on_x {

constexpr const char* kExtensions[] = {".SUN", ".MON", ".TUE", ".WED", ".THU", ".FRI", ".SAT"};

// A program that starts on a private X server and prints is slower than a daemon's answer.
constexpr std::chrono::seconds kProgramPatience{15};

inline bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

class KestrixOnX {
 public:
  explicit KestrixOnX(const kt_testing::TempDirectory& dir)
      : m_dir{dir},
        m_install{dir.Path() + "/install/"},
        m_nmd{KT_KTNMD_PATH, dir.Path(), "ktnmd.dat"},
        m_pmd{KT_KTPMD_PATH, dir.Path(), "ktpmd.dat"} {}

  // Writes `log` as every day's file, starts the daemons, the X server and kestrix with
  // `arguments`, its screenshots in "shots" of the directory and `extra` in its environment, and
  // focuses its window. Use it under ASSERT_NO_FATAL_FAILURE.
  void Start(const std::string& log, const std::vector<std::string>& arguments,
             const kt_testing::Environment& extra = {}) {
    std::filesystem::create_directories(m_install + "kestrix");
    for (const char* extension : kExtensions)
      ASSERT_TRUE(kt_testing::WriteTextFile(m_install + "kestrix/Kestrix" + extension, log));
    ASSERT_TRUE(
        m_nmd.Start({"--store", m_dir.File("nm.db"), "--port", "0", "--install-dir", m_install}))
        << m_nmd.StderrText();
    ASSERT_TRUE(m_pmd.Start({"--port", "0"})) << m_pmd.StderrText();
    ASSERT_TRUE(m_server.Start());
    m_x = {{"DISPLAY", m_server.DisplayName()}};

    const std::string shots = m_dir.File("shots");
    kt_testing::Environment environment = extra;
    environment.insert({{"DISPLAY", m_server.DisplayName()},
                        {"QT_QPA_PLATFORM", "xcb"},
                        {"KT_MESSAGE_BOX_LOG", m_dir.File("boxes.log")},
                        {"KT_SCREENSHOT_DIR", shots}});
    std::vector<std::string> command = {KT_KESTRIX_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(m_kestrix.Start(command, environment, m_dir.File("kestrix.err")));
    // The picture is taken once the start-up read has shown its page.
    ASSERT_TRUE(kt_testing::WaitUntil([&] { return Exists(shots + "/kestrix-main.png"); },
                                      kProgramPatience))
        << kt_testing::ReadTextFile(m_dir.File("kestrix.err"));

    const kt_testing::ProgramResult found =
        kt_testing::RunProgram({"/usr/bin/xdotool", "search", "--sync", "--name", "^Kestrix$"}, m_x,
                               std::chrono::seconds(10));
    ASSERT_EQ(found.exitStatus, 0) << found.err;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    ASSERT_EQ(kt_testing::RunProgram({"/usr/bin/xdotool", "windowfocus", "--sync", window}, m_x)
                  .exitStatus,
              0);
  }

  // Ends kestrix as its peers end it, by wm_CloseNow through ktpmd, and checks that it showed no
  // message box.
  void CloseNow() {
    const kt_testing::ProgramResult closeNow =
        kt_testing::RunProgram({KT_KTCTL_PATH, "pm", "send-event", "26", "wm_CloseNow"}, {});
    EXPECT_EQ(closeNow.out, "1\n") << closeNow.err;
    EXPECT_EQ(m_kestrix.Wait(std::chrono::seconds(10)), 0);
    EXPECT_EQ(kt_testing::ReadTextFile(m_dir.File("boxes.log")), "");
  }

  // Where the alarm files lie, with a trailing "/".
  const std::string& Install() const { return m_install; }
  // The environment that reaches the private X server.
  const kt_testing::Environment& X() const { return m_x; }

 private:
  const kt_testing::TempDirectory& m_dir;
  std::string m_install;
  kt_testing::DaemonProcess m_nmd;
  kt_testing::DaemonProcess m_pmd;
  kt_testing::XvfbServer m_server;
  kt_testing::ChildProcess m_kestrix;
  kt_testing::Environment m_x;
};

}  // namespace kestrix_on_x
