#include "telnet_launcher/launch_request.h"

namespace launcher {

LaunchRequest ParseLaunchRequest(const std::string& commandLine) {
  const std::string line = commandLine.substr(0, kCommandLineLimit);
  LaunchRequest request;
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(pos, end - pos);
    pos = end;
    // A lone dash is skipped. "-A" alone passes with an empty value, which clears an earlier
    // address.
    if (word.size() < 2 || word[0] != '-') continue;
    const std::string value = word.substr(2);
    switch (word[1]) {
      case 'A':
      case 'a':
        request.address = value.substr(0, kAddressLimit);
        break;
      case 'O':
      case 'o':
        request.name = value.substr(0, kNameLimit);
        break;
      default:
        break;
    }
  }
  return request;
}

std::string LauncherUsage() {
  return std::string("Usage: ") + kLauncherProgramName +
         " -A<address> -O<name>\n"
         "Waits hidden for \"wm_NMStartTelnet\", starts telnet on the address in a terminal, "
         "announces\nthe telnet window with \"wm_NMRegister\" and \"KTREG.INI\", and ends.\n\n"
         "  -A<address>  the host to connect to, optionally a TAB and a port\n"
         "  -O<name>     the name to announce (at most 19 characters)\n" +
         platform::DescribeLongWords(kLauncherLongWords, std::string_view("-A<address>").size());
}

// Argument borders are lost here: "-Omy host" as one argument is later read as "-Omy" and an
// ignored "host".
std::string JoinArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace launcher
