#pragma once
// LiteralScan: where a literal occurs in a long stretch of text (many lines back to back), with or
// without regard to ASCII letter case. It looks first for the literal's rarest byte (judged on a
// sample of the text to be searched) with a wide compare of 16 bytes at a time, in both cases when
// that byte is a letter and case does not matter, and compares the rest only where it is found:
// in a log most bytes are never looked at twice.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class LiteralScan {
 public:
  // literal must not be empty; sample is text like the text to be searched (may be empty).
  LiteralScan(std::string_view literal, bool matchCase, std::string_view sample);

  std::size_t Length() const { return m_literal.size(); }
  // The first occurrence that starts at or after `from` and ends by text.size(); npos when none.
  std::size_t Find(std::string_view text, std::size_t from) const;

 private:
  bool MatchesAt(const char* at) const;

  std::string m_literal;  // in lower case when case does not matter
  bool m_matchCase;
  std::size_t m_rareIndex = 0;  // which byte of the literal is looked for first
  char m_rare = 0;
  char m_rareOtherCase = 0;  // the same letter in the other case, or m_rare itself
};
