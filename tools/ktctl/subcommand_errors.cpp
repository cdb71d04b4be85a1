#include "tools/ktctl/subcommand_errors.h"

#include <string>
#include <vector>

namespace ktctl {
namespace {

// The last subcommand on the command line: the level whose words CLI11 could not place.
const CLI::App* DeepestLevel(const CLI::App& app) {
  const CLI::App* level = &app;
  while (!level->get_subcommands().empty()) level = level->get_subcommands().front();
  return level;
}

std::string LevelName(const CLI::App* level) {
  std::string name = level->get_name();
  for (const CLI::App* parent = level->get_parent(); parent != nullptr;
       parent = parent->get_parent())
    name = parent->get_name() + " " + name;
  return name;
}

std::string SubcommandList(const CLI::App* level) {
  std::string list;
  for (const CLI::App* command : level->get_subcommands([](const CLI::App*) { return true; })) {
    if (!list.empty()) list += ", ";
    list += command->get_name();
  }
  return list;
}

}  // namespace

bool ReportSubcommandError(const CLI::App& app, const CLI::ParseError& error, std::FILE* err) {
  if (error.get_exit_code() == 0) return false;
  const CLI::App* level = DeepestLevel(app);
  const std::string list = SubcommandList(level);
  if (list.empty()) return false;
  std::string unknown;
  // Words that no level could place fall through to the levels above.
  for (const std::string& word : app.remaining(true)) {
    if (!word.empty() && word[0] != '-') {
      unknown = word;
      break;
    }
  }
  if (unknown.empty()) {
    std::fprintf(err, "%s: a subcommand is required: %s\n", LevelName(level).c_str(), list.c_str());
  } else {
    std::fprintf(err, "%s: unknown subcommand \"%s\"; the subcommands are: %s\n",
                 LevelName(level).c_str(), unknown.c_str(), list.c_str());
  }
  return true;
}

}  // namespace ktctl
