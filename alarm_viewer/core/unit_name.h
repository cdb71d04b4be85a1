#pragma once
// Unit names are compared as the original platform's _stricmp does: whole strings, ASCII letters
// without regard to case, every other byte as it stands.

#include <string_view>

bool SameUnitName(std::string_view a, std::string_view b);
