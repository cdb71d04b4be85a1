#include "tools/ktctl/commands.h"

namespace ktctl {

void AddPmCommands(CLI::App& /*app*/, CommandContext& /*context*/) {}

}  // namespace ktctl
