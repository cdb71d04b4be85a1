#pragma once
// The command line of ktnmd:
//   ktnmd --store FILE [--port N] [--install-dir DIR] [--help-dir DIR]
//         [--import SEED.ini [--import-only]]
// Help and usage errors come from CLI11. A usage error is a clear message on stderr and exit
// status 2; --help prints the usage, --version "ktnmd VERSION", both with exit status 0.

#include <cstdint>
#include <optional>
#include <string>

namespace ktnmd {

struct NmdOptions {
  std::string storePath;
  std::uint16_t port = 0;
  // Ends with "/".
  std::string installDirectory;
  // Where help documents are found; ends with "/". Default: <installDirectory>help/.
  std::string helpDirectory;
  std::string importPath;
  bool importOnly = false;
};

constexpr int kUsageExitStatus = 2;

// The options, or the exit status to end with at once (help printed, usage error reported).
struct ParsedOptions {
  std::optional<NmdOptions> options;
  int exitStatus = 0;
};

ParsedOptions ParseNmdOptions(int argc, const char* const* argv);

}  // namespace ktnmd
