#include "alarm_viewer/core/alarm_keywords.h"

#include <cstring>

unsigned KeywordBits(std::string_view text) {
  // Two walks over the text, one from each 'P' (Port, PU) and one from each 'D' (DLCI); each ends
  // as soon as what it looks for is found.
  unsigned bits = 0;
  const char* const end = text.data() + text.size();
  const char* at = text.data();
  while (!text.empty() && (bits & (kPortBit | kPuBit)) != (kPortBit | kPuBit)) {
    at = static_cast<const char*>(std::memchr(at, 'P', static_cast<std::size_t>(end - at)));
    if (!at) break;
    const std::size_t left = static_cast<std::size_t>(end - at);
    if (left >= 2 && at[1] == 'U') bits |= kPuBit;
    if (left >= 4 && std::memcmp(at + 1, "ort", 3) == 0) bits |= kPortBit;
    ++at;
  }
  at = text.data();
  while (!text.empty()) {
    at = static_cast<const char*>(std::memchr(at, 'D', static_cast<std::size_t>(end - at)));
    if (!at) break;
    if (end - at >= 4 && std::memcmp(at + 1, "LCI", 3) == 0) {
      bits |= kDlciBit;
      break;
    }
    ++at;
  }
  return bits;
}
