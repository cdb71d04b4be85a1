// ktctl: a command-line client of the daemons over the runtime library, for operators' scripts.

#include <cstdio>

#include "platform/program_words.h"
#include "runtime/diag_log.h"
#include "runtime/nm_client.h"
#include "tools/ktctl/commands.h"
#include "tools/ktctl/decimal_integer.h"
#include "tools/ktctl/subcommand_errors.h"

namespace {

constexpr long kLogSizeLimit = 500000;

// Reports and goes on; the exit status tells a script that something was reported.
class ReportingNmErrorHandler : public NmErrorHandler {
 public:
  explicit ReportingNmErrorHandler(ktctl::CommandContext& context) : m_context(context) {}
  void OnNmError(int code) override {
    std::fprintf(stderr, "Nm Error: error = %d\n", code);
    m_context.errorReported = true;
  }

 private:
  ktctl::CommandContext& m_context;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ktctl: talk to the daemons ktnmd and ktpmd from the command line", "ktctl"};
  app.require_subcommand(1);
  ktctl::CommandContext context;
  app.add_option("--log-level", context.logLevel,
                 "write the diagnostic log \"ktctl.log\" up to this level (2: every request)")
      ->transform(ktctl::DecimalInteger());
  app.set_version_flag("--version", platform::VersionLine("ktctl"));
  ktctl::AddNmCommands(app, context);
  ktctl::AddPmCommands(app, context);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (ktctl::ReportSubcommandError(app, error, stderr)) return ktctl::kUsageExitStatus;
    // --help and --version are ParseErrors too, with exit code 0.
    return app.exit(error) == 0 ? 0 : ktctl::kUsageExitStatus;
  }

  if (context.logLevel) {
    LogSetLevel(*context.logLevel);
    LogInit("ktctl.log", "ktctl", kLogSizeLimit, 0);
  }
  ReportingNmErrorHandler nmErrors(context);
  NmSetErrorHandler(&nmErrors);

  int status = context.action ? context.action() : 0;
  if (context.errorReported && status == 0) status = ktctl::kErrorReportedExitStatus;
  std::fflush(stdout);
  return status;
}
