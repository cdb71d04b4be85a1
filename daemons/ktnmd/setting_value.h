#pragma once
// What a setting holds.

#include <cstdint>
#include <string>
#include <variant>

namespace ktnmd {

// An integer as stored (a store edited by hand may hold any 64-bit value), or a text.
using SettingValue = std::variant<std::int64_t, std::string>;

}  // namespace ktnmd
