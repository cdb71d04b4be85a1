/*
 * Joins the telnet command line from a template and an address, and judges the address alone, so
 * the template's own options do not count against it.
 */
#include "telnet_launcher/telnet_command.h"

#include <algorithm>
#include <vector>

#include "platform/environment.h"
#include "platform/process.h"

namespace launcher {
namespace {

// telnet [options] [host [port]]
constexpr std::size_t kTelnetArgumentLimit = 2;

}  // namespace

std::string TelnetCommandTemplate() {
  if (auto value = platform::GetEnvironment("KT_TELNET_COMMAND"); value && !value->empty())
    return *value;
  return kDefaultTelnetCommand;
}

std::string BuildTelnetCommand(const std::string& commandTemplate, const std::string& address) {
  return commandTemplate + " " + address;
}

bool IsPlainAddress(const std::string& address) {
  if (address.find('"') != std::string::npos) return false;
  // The started line is split by the same rules, so the words counted here are the ones telnet
  // gets.
  const std::vector<std::string> words = platform::SplitCommandLine(address);
  return words.size() <= kTelnetArgumentLimit &&
         std::none_of(words.begin(), words.end(),
                      [](const std::string& word) { return word.starts_with('-'); });
}

}  // namespace launcher
