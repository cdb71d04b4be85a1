/*
 * Turns the command line into either filled options or an exit status for main to return at once.
 */
#include "daemons/ktpmd/ktpmd_options.h"

#include <CLI/CLI.hpp>

#include "platform/program_words.h"

namespace ktpmd {

ParsedOptions ParsePmdOptions(int argc, const char* const* argv) {
  CLI::App app{
      "ktpmd: the substitute process-manager daemon. Registers programs for events, "
      "gives event ids and program command lines on 127.0.0.1, sends events as UDP "
      "datagrams, and writes its port to \"ktpmd.dat\" in $TEMP.",
      "ktpmd"};
  PmdOptions options;
  // CLI11 keeps a reference to the bound field and fills it during parse, so options must outlive
  // that call.
  app.add_option("--port", options.port, "the TCP port on 127.0.0.1 (0: any free port)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--programs", options.programsPath,
                 "a file of NUMBER=COMMAND lines (\"%1\" stands for the quoted argument) that "
                 "add to or replace the built-in programs (37=xdg-open %1)");
  app.set_version_flag("--version", platform::VersionLine("ktpmd"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version requests arrive as exceptions too; exit prints their text and returns 0,
    // while any other status becomes kUsageExitStatus.
    const int status = app.exit(error);
    return ParsedOptions{std::nullopt, status == 0 ? 0 : kUsageExitStatus};
  }
  return ParsedOptions{options, 0};
}

}  // namespace ktpmd
