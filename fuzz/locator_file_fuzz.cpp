// The clients' locator file readers over any file contents: ktnmd's (the first decimal number,
// wrapping modulo 65536, read as signed 16 bits) and ktpmd's (scanf's unsigned short). Both must
// give the same port for a file that holds a number from 0 to 65535 behind white space, and the
// network manager's must follow its wrapping rule for any number.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "runtime/nm_client.h"
#include "runtime/pm_client.h"

namespace {

using fuzz::Check;

template <typename Reader>
auto ReadFrom(const std::string& contents, Reader reader) {
  // fmemopen of no bytes is refused; an empty file reads like one without a number.
  std::string copy = contents.empty() ? std::string(" ") : contents;
  std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
  Check(file != nullptr);
  auto port = reader(file);
  std::fclose(file);
  return port;
}

// The rule, written out: white space, an optional sign, digits taken modulo 65536.
std::optional<std::uint16_t> ModelPort(const std::string& contents) {
  std::size_t at = 0;
  while (at < contents.size() && std::isspace(static_cast<unsigned char>(contents[at]))) ++at;
  bool negative = false;
  if (at < contents.size() && (contents[at] == '-' || contents[at] == '+')) {
    negative = contents[at] == '-';
    ++at;
  }
  if (at >= contents.size() || !std::isdigit(static_cast<unsigned char>(contents[at])))
    return std::nullopt;
  std::uint32_t value = 0;
  for (; at < contents.size() && std::isdigit(static_cast<unsigned char>(contents[at])); ++at) {
    value = (value * 10 + static_cast<std::uint32_t>(contents[at] - '0')) % 65536;
  }
  if (negative) value = (65536 - value) % 65536;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  const auto nm = ReadFrom(contents, [](std::FILE* file) { return ReadNmLocatorPort(file); });
  const auto pm = ReadFrom(contents, [](std::FILE* file) { return ReadPmLocatorPort(file); });
  Check(nm == ModelPort(contents));

  std::size_t at = 0;
  while (at < contents.size() && std::isspace(static_cast<unsigned char>(contents[at]))) ++at;
  std::size_t end = at;
  while (end < contents.size() && end - at < 6 &&
         std::isdigit(static_cast<unsigned char>(contents[end])))
    ++end;
  const bool plainPort =
      end > at && end - at <= 5 &&
      (end == contents.size() || !std::isdigit(static_cast<unsigned char>(contents[end]))) &&
      std::stoul(contents.substr(at, end - at)) <= 65535;
  if (plainPort) {
    const auto port = static_cast<std::uint16_t>(std::stoul(contents.substr(at, end - at)));
    Check(nm == port);
    Check(pm == port);
  }
  return 0;
}
