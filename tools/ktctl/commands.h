#pragma once
// The command line of ktctl: the shared options and exit status (main.cpp) and the subcommand
// groups that add themselves to it, "nm" (nm_commands.cpp) and "pm" (pm_commands.cpp).
//
// A subcommand's callback only chooses what to do: it stores its work in CommandContext::action.
// main runs the action once the whole command line has been parsed and the diagnostic log set up,
// so an option such as --log-level takes effect whatever its place on the line.

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>

namespace ktctl {

// Usage errors (from CLI11) end ktctl with this status; errors reported by a daemon with 1.
constexpr int kUsageExitStatus = 2;
constexpr int kErrorReportedExitStatus = 1;

struct CommandContext {
  // --log-level N: LogSetLevel(N) and the "ktctl.log" diagnostic log.
  std::optional<int> logLevel;
  // The chosen subcommand's work; returns the exit status it wants (0 when all went well).
  std::function<int()> action;
  // Set by the error handlers whenever a daemon error is reported; the exit status is then 1
  // at least.
  bool errorReported = false;
};

// Adds "ktctl nm ...".
void AddNmCommands(CLI::App& app, CommandContext& context);
// Adds "ktctl pm ...".
void AddPmCommands(CLI::App& app, CommandContext& context);

}  // namespace ktctl
