#pragma once
// The boxes that tell the user why no telnet window was announced: error icon, OK button, no
// owner window. They go through platform::ShowMessageBox, so the installed presenter shows them.

#include <string>

namespace launcher {

inline constexpr const char* kStartFailedCaption = "Error Starting Windows Telnet";
inline constexpr const char* kLocateFailedText = "Unable To Locate Application Window";
inline constexpr const char* kLocateFailedCaption = "GetWinTelnetInfo Failed";
inline constexpr const char* kWindowNotFoundText = "Window Not Found";

// "CmdLine = %s\nErrorCode = 0x%08lX".
std::string StartFailureText(const std::string& commandLine, unsigned long errorCode);

void ShowStartFailure(const std::string& commandLine, unsigned long errorCode);
// Two boxes, the second once the first is closed.
void ShowWindowNotFound();

}  // namespace launcher
