// "ktctl pm ...": the process manager's event ids, windows and program starts, listening for its
// events, and having it send events.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/ktctl/commands.h"
#include "tools/ktctl/pm_actions.h"

namespace ktctl {
namespace {

// One instance serves all the pm subcommands. A command line selects exactly one of them, so
// sharing `name` or `program` cannot mix values of two.
struct PmArguments {
  std::int32_t program = 0;
  std::string name;
  std::string arguments;
  std::string event;
  std::vector<std::string> fields;
};

// Positionals are filled in the order they are added, so calling this first makes PROGRAM the
// first argument. The command is returned so that the call can wrap add_subcommand.
CLI::App* AddProgramPositional(CLI::App* command, PmArguments& arguments) {
  command->add_option("PROGRAM", arguments.program, "program number, e.g. 26 (the alarm viewer)")
      ->required();
  return command;
}

}  // namespace

void AddPmCommands(CLI::App& app, CommandContext& context) {
  CLI::App* pm = app.add_subcommand("pm", "talk to the process manager ktpmd");
  pm->require_subcommand(1);
  // CLI11 copies this setting into subcommands as they are created, so it has to precede them; it
  // lets --log-level follow a pm subcommand.
  pm->fallthrough();
  // The callbacks run after parsing, when the arguments are complete; they outlive this call.
  auto arguments = std::make_shared<PmArguments>();

  CLI::App* eventId = pm->add_subcommand("event-id", "print the id that ktpmd gives an event (12)");
  eventId->add_option("NAME", arguments->name, "event name, e.g. wm_ShowUnit")->required();
  eventId->callback([&context, arguments] {
    // The action holds its own share of the arguments, because it runs after AddPmCommands has
    // returned and parsing is over.
    context.action = [arguments] { return PmEventIdAction(arguments->name, stdout, stderr); };
  });

  CLI::App* findWindow = AddProgramPositional(
      pm->add_subcommand("find-window", "print the window of a running program (14), 0 for none"),
      *arguments);
  findWindow->add_option("NAME", arguments->name, "program name")->required();
  findWindow->callback([&context, arguments] {
    context.action = [arguments] {
      return PmFindWindowAction(arguments->program, arguments->name, stdout, stderr);
    };
  });

  CLI::App* start = AddProgramPositional(
      pm->add_subcommand("start",
                         "start a program through ktpmd (14, then 7) and say whether it "
                         "started"),
      *arguments);
  start->add_option("NAME", arguments->name, "program name (at most 15 characters are sent)")
      ->required();
  // Text with blanks must be quoted in the shell: "unit NODE1" arrives whole, while unquoted NODE1
  // would be a surplus argument and a usage error.
  start->add_option("ARGS", arguments->arguments, "the argument string, as one word")->required();
  start->callback([&context, arguments] {
    context.action = [arguments] {
      return PmStartAction(arguments->program, arguments->name, arguments->arguments, stdout,
                           stderr);
    };
  });

  CLI::App* listen = AddProgramPositional(
      pm->add_subcommand("listen",
                         "register as PROGRAM and print one line per event until "
                         "wm_CloseNow arrives or a signal ends it"),
      *arguments);
  listen->callback([&context, arguments] {
    // This action returns only when listening ends, so main sets its exit status then.
    context.action = [arguments] { return PmListenAction(arguments->program, stdout, stderr); };
  });

  CLI::App* sendEvent = AddProgramPositional(
      pm->add_subcommand("send-event",
                         "have ktpmd send an event to every registered program of "
                         "the number, and print how many it reached"),
      *arguments);
  sendEvent->add_option("EVENT", arguments->event, "event name, e.g. wm_ShowUnit")->required();
  // A vector takes all the remaining words, so it is added last: "send-event 26 wm_ShowUnit NODE1"
  // gives the fields {NODE1}. It is not required; an empty list sends the event without fields.
  sendEvent->add_option("FIELD", arguments->fields,
                        "the event's fields in order (a packed name as its text, e.g. ABC)");
  sendEvent->callback([&context, arguments] {
    context.action = [arguments] {
      // A bad field gives status 2, the same as a usage error from CLI11, though it is found only
      // when the action runs.
      return PmSendEventAction(arguments->program, arguments->event, arguments->fields, stdout,
                               stderr);
    };
  });
}

}  // namespace ktctl
