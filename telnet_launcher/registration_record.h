#pragma once
// The registration record in "KTREG.INI": while an announcement is under way, the section named
// by the launcher's process id ("%lX") holds "Name" (the -O value, possibly empty) and "hWnd"
// (the telnet window, "%lX"). Several launchers may announce at once, so every read-modify-write
// of the file holds the file's lock; the profile calls replace the file atomically.

#include <sys/types.h>

#include <string>

namespace launcher {

inline constexpr const char* kRegistrationFileName = "KTREG.INI";

// "KTREG.INI" in the profile directory.
std::string RegistrationFilePath();

std::string RegistrationSection(pid_t launcherPid);
std::string WindowHandleText(unsigned long window);

// Writes "Name", then "hWnd". False when the file could not be written.
bool WriteRegistration(const std::string& path, pid_t launcherPid, const std::string& name,
                       unsigned long window);
// Deletes the launcher's whole section. False when the file could not be rewritten.
bool DeleteRegistration(const std::string& path, pid_t launcherPid);

}  // namespace launcher
