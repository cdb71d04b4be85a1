#pragma once
// The product's atoi-like reading of a number from text, where the original takes what leads a
// text and lets the rest go (the editor's number fields, the dates of the alarm log files):
// leading white space, an optional sign, then decimal digits up to the first other character; no
// digits gives 0. Unlike atoi, a value beyond int's range gives INT_MAX or INT_MIN instead of
// undefined behaviour. Numbers that must be refused when mistyped are read by strict_decimal.h.

#include <string_view>

namespace platform {

int AtoiValue(std::string_view text);

}  // namespace platform
