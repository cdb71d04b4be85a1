/*
 * Turns the command line into either a filled set of options or an exit status to end with. CLI11
 * writes the values straight into one local options object and runs the checks during the parse,
 * so neither the store nor the seed file is opened here. The two directories are completed after a
 * successful parse, because the help folder's default is built from the final installation
 * directory.
 */
#include "daemons/ktnmd/ktnmd_options.h"

#include <CLI/CLI.hpp>

#include "daemons/ktnmd/nm_procedures.h"
#include "platform/environment.h"
#include "platform/program_words.h"

namespace ktnmd {

ParsedOptions ParseNmdOptions(int argc, const char* const* argv) {
  CLI::App app{
      "ktnmd: the substitute network-manager daemon. Serves settings and units from a "
      "SQLite store on 127.0.0.1 and writes its port to \"ktnmd.dat\" in $TEMP.",
      "ktnmd"};
  NmdOptions options;
  // Set before the option is registered: capture_default_str copies the value at that moment into
  // the help text.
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
  app.add_option("--help-dir", options.helpDirectory,
                 "the folder of the help documents that procedure " + std::to_string(kNmQueryPath) +
                     " (selector 4) answers with "
                     "(default: the installation directory's help/)");
  auto* import = app.add_option("--import", options.importPath,
                                "a seed file of [section] key=value lines and [Unit:NAME] "
                                "sections to load into the store before serving");
  app.add_flag("--import-only", options.importOnly, "exit after the import")->needs(import);
  app.set_version_flag("--version", platform::VersionLine("ktnmd"));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and the version are ParseErrors too, with exit code 0.
    const int status = app.exit(error);
    // CLI11 has a different nonzero code for each kind of error; they are folded into one status
    // here.
    return ParsedOptions{std::nullopt, status == 0 ? 0 : kUsageExitStatus};
  }
  // The order matters: "/opt/x" first becomes "/opt/x/", from which an unset help folder becomes
  // "/opt/x/help/".
  options.installDirectory = InstallDirectoryWithSlash(options.installDirectory);
  options.helpDirectory = options.helpDirectory.empty()
                              ? options.installDirectory + "help/"
                              : InstallDirectoryWithSlash(options.helpDirectory);
  return ParsedOptions{options, 0};
}

}  // namespace ktnmd
