// "ktctl nm ...": one subcommand per network-manager procedure, over the runtime's client.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "protocol/nm_protocol.h"
#include "runtime/nm_client.h"
#include "tools/ktctl/commands.h"
#include "tools/ktctl/decimal_integer.h"
#include "tools/ktctl/request_failure.h"

namespace ktctl {
namespace {

// Large enough for any string one reply can carry, with its terminator.
constexpr int kPathCapacity = 32768;
constexpr int kDefaultStringCapacity = 256;

struct NmArguments {
  std::string section;
  std::string key;
  int integer = 0;
  std::string text;
  int capacity = kDefaultStringCapacity;
};

// A subcommand's help names the procedure it makes: "what (number)" and the rest.
std::string Help(const char* what, std::int32_t procedure, const char* rest) {
  return std::string(what) + " (" + std::to_string(procedure) + ")" + rest;
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

// A client exists once a call has been tried; without one, the error handler has already said
// that no daemon could be reached.
int StatusAfterCall() {
  const NmClient* client = NmSharedClient();
  return client == nullptr ? 0 : StatusOfLastResult(client->LastResult(), stderr);
}

// On a failed call the text is the library's fallback, printed as when no daemon is found; the
// exit status tells it from an answer.
int PrintAfterCall(const std::string& text) {
  Print(text);
  return StatusAfterCall();
}

CLI::App* AddSettingPositionals(CLI::App* command, NmArguments& arguments) {
  command->add_option("SECTION", arguments.section, "settings section, e.g. SNMP")->required();
  command->add_option("KEY", arguments.key, "key within the section, e.g. PollInterval")
      ->required();
  return command;
}

using SharedArguments = std::shared_ptr<NmArguments>;

// get-int and get-string: a setting read, or its DEFAULT.
void AddSettingReads(CLI::App* nm, CommandContext& context, const SharedArguments& arguments) {
  CLI::App* getInt = AddSettingPositionals(
      nm->add_subcommand(
          "get-int", Help("print an integer setting", kNmGetIntSetting, ", or DEFAULT when none")),
      *arguments);
  getInt->add_option("DEFAULT", arguments->integer, "the value when none is stored")
      ->required()
      ->transform(DecimalInteger());
  getInt->callback([&context, arguments] {
    context.action = [arguments] {
      const int value =
          NmGetIntSetting(arguments->section.c_str(), arguments->key.c_str(), arguments->integer);
      return PrintAfterCall(std::to_string(value));
    };
  });

  CLI::App* getString = AddSettingPositionals(
      nm->add_subcommand("get-string", Help("print a text setting", kNmGetStringSetting,
                                            ", or DEFAULT when none")),
      *arguments);
  getString->add_option("DEFAULT", arguments->text, "the value when none is stored")->required();
  getString
      ->add_option("CAPACITY", arguments->capacity,
                   "the buffer's size: a longer value is cut to this many bytes")
      ->transform(DecimalInteger())
      ->check(CLI::Range(1, kPathCapacity - 1))
      ->capture_default_str();
  getString->callback([&context, arguments] {
    context.action = [arguments] {
      // One byte more than the capacity: a value that fills the buffer has no terminator.
      std::vector<char> buffer(static_cast<std::size_t>(arguments->capacity) + 1, '\0');
      // Without a daemon the library leaves the buffer as it was: print the default then too.
      arguments->text.copy(buffer.data(), static_cast<std::size_t>(arguments->capacity));
      NmGetStringSetting(arguments->section.c_str(), arguments->key.c_str(),
                         arguments->text.c_str(), buffer.data(), arguments->capacity);
      return PrintAfterCall(buffer.data());
    };
  });
}

// set-int and set-string: a setting stored.
void AddSettingWrites(CLI::App* nm, CommandContext& context, const SharedArguments& arguments) {
  CLI::App* setInt = AddSettingPositionals(
      nm->add_subcommand(
          "set-int", Help("store an integer setting", kNmSetIntSetting, "; prints true or false")),
      *arguments);
  setInt->add_option("VALUE", arguments->integer, "the value to store")
      ->required()
      ->transform(DecimalInteger());
  setInt->callback([&context, arguments] {
    context.action = [arguments] {
      const bool stored =
          NmSetIntSetting(arguments->section.c_str(), arguments->key.c_str(), arguments->integer);
      return PrintAfterCall(stored ? "true" : "false");
    };
  });

  CLI::App* setString = AddSettingPositionals(
      nm->add_subcommand("set-string", Help("store a text setting", kNmSetStringSetting,
                                            "; prints true or false")),
      *arguments);
  setString->add_option("VALUE", arguments->text, "the text to store")->required();
  setString->callback([&context, arguments] {
    context.action = [arguments] {
      const bool stored = NmSetStringSetting(arguments->section.c_str(), arguments->key.c_str(),
                                             arguments->text.c_str());
      return PrintAfterCall(stored ? "true" : "false");
    };
  });
}

// query-path and install-dir: the places ktnmd names.
void AddPathQueries(CLI::App* nm, CommandContext& context, const SharedArguments& arguments) {
  CLI::App* queryPath = nm->add_subcommand(
      "query-path", Help("print the location of a file", kNmQueryPath, "; selector 4: help"));
  queryPath->add_option("SELECTOR", arguments->integer, "the kind of file")
      ->required()
      ->transform(DecimalInteger());
  queryPath->add_option("FILE", arguments->text, "the file's name")->required();
  queryPath->callback([&context, arguments] {
    context.action = [arguments] {
      std::vector<char> path(kPathCapacity, '\0');
      NmQueryPath(arguments->integer, arguments->text.c_str(), path.data(), kPathCapacity);
      return PrintAfterCall(path.data());
    };
  });

  CLI::App* installDir = nm->add_subcommand(
      "install-dir", Help("print the installation directory", kNmGetInstallDir, ""));
  installDir->callback([&context] {
    context.action = [] {
      std::vector<char> directory(kPathCapacity, '\0');
      NmGetInstallDir(directory.data(), kPathCapacity);
      return PrintAfterCall(directory.data());
    };
  });
}

// units: the configured units' names.
void AddUnitList(CLI::App* nm, CommandContext& context) {
  CLI::App* units =
      nm->add_subcommand("units", Help("print the configured units, one a line", kNmListUnits, ""));
  units->callback([&context] {
    context.action = [] {
      for (const std::string& name : NmListAllUnits()) Print(name);
      return StatusAfterCall();
    };
  });
}

}  // namespace

void AddNmCommands(CLI::App& app, CommandContext& context) {
  CLI::App* nm = app.add_subcommand("nm", "talk to the network manager ktnmd");
  nm->require_subcommand(1);
  nm->fallthrough();
  // The callbacks run after parsing, when the arguments are complete; they outlive this call.
  const auto arguments = std::make_shared<NmArguments>();
  AddSettingReads(nm, context, arguments);
  AddSettingWrites(nm, context, arguments);
  AddPathQueries(nm, context, arguments);
  AddUnitList(nm, context);
  // ktctl's own options (--log-level) may follow a subcommand's words.
  for (CLI::App* command : nm->get_subcommands([](CLI::App*) { return true; }))
    command->fallthrough();
}

}  // namespace ktctl
