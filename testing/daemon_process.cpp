/*
 * Runs a daemon on top of ChildProcess and learns its port from the locator file it writes. Start
 * removes the old file, launches the daemon and polls until the file holds a full line or the
 * process ends. Stop and Kill signal the process and then reap it.
 */
#include "testing/daemon_process.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "testing/text_files.h"
#include "testing/wait_until.h"

namespace kt_testing {

// The stderr path is built from the members, since the parameters have been moved from by then.
DaemonProcess::DaemonProcess(std::string program, std::string locatorDirectory,
                             std::string locatorFileName)
    : m_program(std::move(program)),
      m_locatorDirectory(std::move(locatorDirectory)),
      m_locatorFileName(std::move(locatorFileName)),
      m_stderrPath(m_locatorDirectory + "/" + m_locatorFileName + ".stderr") {}

bool DaemonProcess::Start(const std::vector<std::string>& arguments, const Environment& extra,
                          std::chrono::milliseconds bound) {
  // A file left by an earlier run would otherwise be read as the new daemon's port.
  unlink(LocatorPath().c_str());
  std::vector<std::string> argv{m_program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Environment environment = extra;
  // emplace keeps an existing entry, so a TEMP given in extra wins.
  environment.emplace("TEMP", m_locatorDirectory);
  if (!m_process.Start(argv, environment, m_stderrPath)) return false;
  // The locator file is whole once its line has ended; a daemon that ends first publishes none.
  bool ended = false;
  std::string text;
  WaitUntil(
      [&] {
        text = ReadTextFile(LocatorPath());
        if (!text.empty() && text.back() == '\n') return true;
        ended = m_process.Wait(std::chrono::milliseconds(0)) != -1;
        return ended;
      },
      bound);
  if (ended || text.empty() || text.back() != '\n') return false;
  // "4023\n" gives 4023; text without leading digits gives 0, which counts as failure.
  m_port = static_cast<std::uint16_t>(std::strtoul(text.c_str(), nullptr, 10));
  return m_port != 0;
}

int DaemonProcess::Stop() {
  if (!m_process.Running()) return -1;
  m_process.Signal(SIGTERM);
  return m_process.Wait();
}

void DaemonProcess::Kill() {
  if (!m_process.Running()) return;
  m_process.Signal(SIGKILL);
  m_process.Wait();
}

std::string DaemonProcess::StderrText() const {
  return ReadTextFile(m_stderrPath);
}

}  // namespace kt_testing
