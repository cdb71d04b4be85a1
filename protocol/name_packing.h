#pragma once
// Short names packed into 16-bit words, three characters to a word in base 40: 0 ends the text
// (and is skipped when unpacking), 1-26 are 'A'-'Z', 27-36 are '0'-'9', 37 stands for any other
// character and comes back, like the unused 38 and 39, as '.'.
//
// Three events carry a name of up to nine characters in two int32 fields: characters 1-3 in the
// low half of lParam, 4-6 in its high half, 7-9 in the low half of wParam.

#include <cstdint>

// Capacity of a name unpacked by NameFromParams: nine characters and the terminator.
constexpr int kPackedNameCapacity = 10;

// Clears the count words, then packs the text into them; returns the position of the first
// character not packed. A last word of fewer than three characters is not shifted further.
const char* PackName(const char* text, std::uint16_t* words, int count);

// Writes up to 3 * count characters and a terminator at output; returns the terminator's position.
char* UnpackName(const std::uint16_t* words, int count, char* output);

// output needs kPackedNameCapacity bytes.
void NameFromParams(std::int32_t lParam, std::int32_t wParam, char* output);

// The inverse of NameFromParams for a name of up to nine characters (the rest is cut).
void ParamsFromName(const char* name, std::int32_t& lParam, std::int32_t& wParam);
