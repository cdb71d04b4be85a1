#pragma once
// The clamp of a number field when it loses focus: at most the first nine characters of its text,
// read as atoi reads them, decide. Above the maximum the text becomes the maximum, below the
// minimum the minimum; otherwise the text stays exactly as typed (leading zeros and trailing
// non-digits included).

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kClampedCharacters = 9;

// The text that replaces `text`, or nothing when it stays.
std::optional<std::string> ClampedFieldText(std::string_view text, int minimum, int maximum);
