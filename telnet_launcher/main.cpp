// TelnetLauncher: started with -A<address> and -O<name>, waits hidden for "wm_NMStartTelnet",
// starts telnet in a terminal window, announces the window and ends. --help and --version are
// answered before the display is opened.

#include <X11/Xlib.h>

#include <cstdio>

#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/program_words.h"
#include "platform/scripted_message_boxes.h"
#include "platform/window_system_request.h"
#include "telnet_launcher/launch_request.h"
#include "telnet_launcher/registration_record.h"
#include "telnet_launcher/telnet_launcher.h"
#include "telnet_launcher/x11_launcher_platform.h"
#include "telnet_launcher/x11_main_window.h"
#include "telnet_launcher/x11_message_box.h"
#include "telnet_launcher/x11_message_loop.h"
#include "telnet_launcher/x11_session.h"

int main(int argc, char** argv) {
  // Answered before the display is opened.
  const platform::ProgramWords words =
      platform::TakeLongWords(platform::ArgumentsOf(argc, argv), launcher::kLauncherLongWords);
  if (const auto status = platform::AnswerHelpOrVersion(words, launcher::kLauncherProgramName,
                                                        launcher::LauncherUsage()))
    return *status;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    std::fprintf(
        stderr, "%s\n",
        platform::CannotOpenDisplayLine(launcher::kLauncherProgramName, name ? name : "").c_str());
    return 1;
  }
  // Telnet inherits no handles of ours, the X connection included.
  platform::KeepFromStartedPrograms(ConnectionNumber(display));
  launcher::InstallX11ErrorTrap();
  // The message numbers come first, before the command line is read.
  const launcher::X11Atoms atoms = launcher::InternAtoms(display);
  const launcher::LaunchRequest request =
      launcher::ParseLaunchRequest(launcher::JoinArguments(argc, argv));

  if (!platform::InstallScriptedMessageBoxesIfAsked())
    platform::SetMessageBoxPresenter(launcher::X11MessageBoxPresenter(display, atoms));

  const Window mainWindow = launcher::CreateMainWindow(display, atoms, platform::OwnProcessId());
  if (mainWindow == None) {
    XCloseDisplay(display);
    return 0;
  }
  {
    launcher::X11LauncherPlatform x11(display, atoms, mainWindow);
    launcher::CTelnetLauncher telnetLauncher(x11, request, platform::OwnProcessId(),
                                             launcher::RegistrationFilePath());
    launcher::RunMessageLoop(display, atoms, mainWindow, telnetLauncher);
  }
  platform::SetMessageBoxPresenter({});
  XDestroyWindow(display, mainWindow);
  XCloseDisplay(display);
  return 0;
}
