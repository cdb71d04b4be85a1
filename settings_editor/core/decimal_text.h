#pragma once
// Numbers are held as the text that a page shows and become integers only when they are saved or
// clamped.

#include <string>
#include <string_view>

// Reads text as the C library's atoi does: leading white space, an optional sign, then decimal
// digits up to the first other character; no digits gives 0. Unlike atoi, a value beyond int's
// range gives INT_MAX or INT_MIN instead of undefined behaviour.
int AtoiValue(std::string_view text);

// Base 10, with a minus sign for a negative value.
std::string DecimalText(int value);
