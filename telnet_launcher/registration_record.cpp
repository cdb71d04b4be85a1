/*
 * Keeps one section for each launcher in a shared profile file, named by its process id in hex,
 * with the announced name and window. Writing and deleting build the section name the same way, so
 * a launcher removes its own entry.
 */
#include "telnet_launcher/registration_record.h"

#include <cstdio>

#include "platform/environment.h"
#include "platform/profile_file.h"

namespace launcher {
namespace {

std::string Hex(unsigned long value) {
  char text[2 * sizeof value + 1];
  // No padding and no prefix: 255 becomes FF.
  std::snprintf(text, sizeof text, "%lX", value);
  return text;
}

}  // namespace

std::string RegistrationFilePath() {
  return platform::ProfileDirectory() + kRegistrationFileName;
}

std::string RegistrationSection(pid_t launcherPid) {
  return Hex(static_cast<unsigned long>(launcherPid));
}

std::string WindowHandleText(unsigned long window) {
  return Hex(window);
}

bool WriteRegistration(const std::string& path, pid_t launcherPid, const std::string& name,
                       unsigned long window) {
  const std::string section = RegistrationSection(launcherPid);
  // Held across both writes, so that no other holder of this lock finds a name without its window.
  platform::ProfileFileLock lock(path);
  return platform::WriteProfileString(path, section, "Name", name) &&
         platform::WriteProfileString(path, section, "hWnd", WindowHandleText(window));
}

bool DeleteRegistration(const std::string& path, pid_t launcherPid) {
  platform::ProfileFileLock lock(path);
  return platform::DeleteProfileSection(path, RegistrationSection(launcherPid));
}

}  // namespace launcher
