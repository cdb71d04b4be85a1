#pragma once
// The strict reading of a decimal integer, for every number that a person or a file gives the
// system where a mistyped one must be refused (ktctl's arguments and event fields, ktpmd's program
// table, ktnmd's seed files and stored texts): an optional sign, then at least one digit, within
// the int32 range, and nothing else. "010" is ten; "0x10", "12abc", "+-1" and "" are no number.
// Surrounding blanks (spaces and tabs) are refused unless the caller allows them. The product's
// own atoi-like reading, which takes whatever leads a text, is atoi_value.h.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class SurroundingBlanks { Refused, Allowed };

std::optional<std::int32_t> ParseDecimalInt32(
    std::string_view text, SurroundingBlanks blanks = SurroundingBlanks::Refused);

}  // namespace platform
