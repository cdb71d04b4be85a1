#pragma once
// Integers on ktctl's command line are decimal, as operators write them and as ktnmd's seed files
// read them: "010" is ten and "0x10" is no number. CLI11 alone would read "010" as octal eight
// and "0x10" as sixteen. DecimalInteger checks a 32-bit decimal integer (an optional sign, then
// digits) and hands CLI11 its plain form; add it as a transform, before any range check.

#include <CLI/CLI.hpp>

namespace ktctl {

const CLI::Validator& DecimalInteger();

}  // namespace ktctl
