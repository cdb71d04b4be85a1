#include "daemons/ktnmd/ktnmd_options.h"

#include <CLI/CLI.hpp>

#include "daemons/ktnmd/nm_procedures.h"
#include "platform/environment.h"

namespace ktnmd {

ParsedOptions ParseNmdOptions(int argc, const char* const* argv) {
  CLI::App app{
      "ktnmd: the substitute network-manager daemon. Serves settings and units from a "
      "SQLite store on 127.0.0.1 and writes its port to \"ktnmd.dat\" in $TEMP.",
      "ktnmd"};
  NmdOptions options;
  options.installDirectory = platform::DefaultInstallDirectory();
  app.add_option("--store", options.storePath, "the SQLite store (created when missing)")
      ->required()
      // SQLite takes an empty name for a private database that vanishes at the stop.
      ->check(CLI::Validator(
          [](const std::string& path) {
            return path.empty() ? std::string("the store needs a file name") : std::string();
          },
          "FILE"));
  app.add_option("--port", options.port, "the TCP port on 127.0.0.1 (0: any free port)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--install-dir", options.installDirectory,
                 "the installation directory that procedures " + std::to_string(kNmQueryPath) +
                     " and " + std::to_string(kNmGetInstallDir) + " answer with")
      ->capture_default_str();
  auto* import = app.add_option("--import", options.importPath,
                                "a seed file of [section] key=value lines and [Unit:NAME] "
                                "sections to load into the store before serving");
  app.add_flag("--import-only", options.importOnly, "exit after the import")->needs(import);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help is a ParseError too, with exit code 0.
    const int status = app.exit(error);
    return ParsedOptions{std::nullopt, status == 0 ? 0 : kUsageExitStatus};
  }
  options.installDirectory = InstallDirectoryWithSlash(options.installDirectory);
  return ParsedOptions{options, 0};
}

}  // namespace ktnmd
