#pragma once
// Reading a whole text as one 32-bit decimal number: optional blanks, an optional sign, at least
// one digit, optional blanks, and nothing else, within the int32 range. Stricter than atoi on
// purpose: "12abc" or "" is not a number, so a text setting that does not hold one is never
// mistaken for an integer.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ktnmd {

std::optional<std::int32_t> ParseDecimalInt32(std::string_view text);

}  // namespace ktnmd
