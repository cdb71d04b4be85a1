#pragma once
// The command line of ktpmd:
//   ktpmd [--port N] [--programs FILE]
// Help and usage errors come from CLI11: a usage error is a message on stderr and exit status 2;
// --help prints the usage, --version "ktpmd VERSION", both with exit status 0.

#include <cstdint>
#include <optional>
#include <string>

namespace ktpmd {

struct PmdOptions {
  std::uint16_t port = 0;
  std::string programsPath;
};

constexpr int kUsageExitStatus = 2;

struct ParsedOptions {
  std::optional<PmdOptions> options;
  int exitStatus = 0;
};

ParsedOptions ParsePmdOptions(int argc, const char* const* argv);

}  // namespace ktpmd
