/*
 * Packs a name into 16-bit words, three characters to a word as base-40 digits, and unpacks it
 * again. ParamsFromName and NameFromParams carry three such words, so up to nine characters, in
 * two 32-bit parameters. Digit 0 means no character, which lets short names go without a length.
 */
#include "protocol/name_packing.h"

namespace {

// Three digits reach at most 40 * 40 * 40 - 1 = 63999, which fits 16 bits.
constexpr unsigned kBase = 40;
constexpr int kCharactersPerWord = 3;

// Lower-case letters and punctuation all become 37 and come back as a dot.
unsigned PackingCode(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 1;
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0') + 27;
  return 37;
}

char UnpackedCharacter(unsigned digit) {
  if (digit >= 1 && digit <= 26) return static_cast<char>('A' + (digit - 1));
  if (digit >= 27 && digit <= 36) return static_cast<char>('0' + (digit - 27));
  return '.';
}

}  // namespace

// Returns the first character that did not fit, or the terminator.
const char* PackName(const char* text, std::uint16_t* words, int count) {
  for (int i = 0; i < count; ++i) words[i] = 0;
  int word = 0;
  int inWord = 0;
  while (*text != '\0' && word < count) {
    // AB1 goes 1, then 1 * 40 + 2 = 42, then 42 * 40 + 28 = 1708. AB alone stays 42, whose leading
    // digit is 0 and is skipped when unpacking.
    words[word] = static_cast<std::uint16_t>(words[word] * kBase + PackingCode(*text));
    ++text;
    if (++inWord == kCharactersPerWord) {
      ++word;
      inWord = 0;
    }
  }
  return text;
}

// The output needs room for three characters a word and the terminator. The result points at that
// terminator, so another call can carry on there.
char* UnpackName(const std::uint16_t* words, int count, char* output) {
  for (int i = 0; i < count; ++i) {
    const unsigned word = words[i];
    const unsigned digits[kCharactersPerWord] = {word / (kBase * kBase) % kBase,
                                                 word / kBase % kBase, word % kBase};
    for (unsigned digit : digits) {
      if (digit != 0) *output++ = UnpackedCharacter(digit);
    }
  }
  *output = '\0';
  return output;
}

// The output must hold ten characters.
void NameFromParams(std::int32_t lParam, std::int32_t wParam, char* output) {
  const auto l = static_cast<std::uint32_t>(lParam);
  const auto w = static_cast<std::uint32_t>(wParam);
  const std::uint16_t lWords[2] = {static_cast<std::uint16_t>(l & 0xFFFF),
                                   static_cast<std::uint16_t>(l >> 16)};
  const std::uint16_t wWord = static_cast<std::uint16_t>(w & 0xFFFF);
  char* end = UnpackName(lWords, 2, output);
  UnpackName(&wWord, 1, end);
}

void ParamsFromName(const char* name, std::int32_t& lParam, std::int32_t& wParam) {
  std::uint16_t words[3];
  PackName(name, words, 3);
  // The first word goes into the low half, where NameFromParams looks for it.
  lParam = static_cast<std::int32_t>(static_cast<std::uint32_t>(words[1]) << 16 | words[0]);
  wParam = static_cast<std::int32_t>(words[2]);
}
