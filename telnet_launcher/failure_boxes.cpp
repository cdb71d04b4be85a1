/*
 * Composes the launcher's failure texts and passes them to the shared message box call, all in one
 * style.
 */
#include "telnet_launcher/failure_boxes.h"

#include <cstdio>

#include "platform/message_box.h"

namespace launcher {
namespace {

constexpr unsigned kFailureStyle = platform::kBoxOk | platform::kBoxIconError;

}  // namespace

std::string StartFailureText(const std::string& commandLine, unsigned long errorCode) {
  // Two hex digits for each byte and the terminator, so the widest code fits. Shorter codes are
  // padded to eight digits: 2 gives 00000002.
  char code[2 * sizeof errorCode + 1];
  std::snprintf(code, sizeof code, "%08lX", errorCode);
  return "CmdLine = " + commandLine + "\nErrorCode = 0x" + code;
}

void ShowStartFailure(const std::string& commandLine, unsigned long errorCode) {
  platform::ShowMessageBox(StartFailureText(commandLine, errorCode), kStartFailedCaption,
                           kFailureStyle);
}

void ShowWindowNotFound() {
  platform::ShowMessageBox(kLocateFailedText, kLocateFailedCaption, kFailureStyle);
  platform::ShowMessageBox(kWindowNotFoundText, kStartFailedCaption, kFailureStyle);
}

}  // namespace launcher
