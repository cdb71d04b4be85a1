#include "telnet_launcher/telnet_command.h"

#include "platform/environment.h"

namespace launcher {

std::string TelnetCommandTemplate() {
  if (auto value = platform::GetEnvironment("KT_TELNET_COMMAND"); value && !value->empty())
    return *value;
  return kDefaultTelnetCommand;
}

std::string BuildTelnetCommand(const std::string& commandTemplate, const std::string& address) {
  return commandTemplate + " " + address;
}

bool IsPlainAddress(const std::string& address) {
  if (!address.empty() && address.front() == '-') return false;
  return address.find_first_of("\t\"") == std::string::npos;
}

}  // namespace launcher
