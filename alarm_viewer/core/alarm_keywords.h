#pragma once
// The level keywords of an alarm's text field: "Port", "PU" and "DLCI", plain case-sensitive
// substrings ("CPU" holds "PU", "port" is no port alarm), each found independently.

#include <string_view>

inline constexpr unsigned kPortBit = 1;
inline constexpr unsigned kPuBit = 2;
inline constexpr unsigned kDlciBit = 4;

// The bits of the keywords that occur in text.
unsigned KeywordBits(std::string_view text);
