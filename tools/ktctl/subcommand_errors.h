#pragma once
// The usage errors of ktctl's subcommand levels, said in words that help: a word that is no
// subcommand of its level is named, and the level's subcommands listed; a level left without its
// subcommand lists them too. Other usage errors are CLI11's own.

#include <CLI/CLI.hpp>
#include <cstdio>

namespace ktctl {

// After `app.parse` threw `error`: writes the line on `err` and returns true when the error is a
// missing or unknown subcommand; false, with nothing written, otherwise.
bool ReportSubcommandError(const CLI::App& app, const CLI::ParseError& error, std::FILE* err);

}  // namespace ktctl
