/*
 * Finds a literal by hunting for one of its bytes and checking the rest only around a hit. The
 * constructor folds the literal when case is ignored and picks the byte that is scarcest in the
 * sample; Find steps through that byte's positions with FindEither and confirms each with
 * MatchesAt. Searching changes no member, so a caller continues by passing a later `from`.
 */
#include "alarm_viewer/core/literal_scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char OtherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

// The first of either byte in [at, end); end when there is none.
const char* FindEither(const char* at, const char* end, char a, char b) {
  if (a == b) {
    const void* hit = std::memchr(at, a, static_cast<std::size_t>(end - at));
    return hit ? static_cast<const char*>(hit) : end;
  }
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(a);
  const __m128i wantB = _mm_set1_epi8(b);
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB)));
    // Bit i of the mask stands for byte i, so the lowest set bit is the earliest hit: mask
    // 0b101000 gives offset 3.
    if (mask != 0) return at + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  // Takes the last bytes, fewer than 16 after the wide loop, which a full load would overrun.
  for (; at < end; ++at) {
    if (*at == a || *at == b) return at;
  }
  return end;
}

}  // namespace

LiteralScan::LiteralScan(std::string_view literal, bool matchCase, std::string_view sample)
    : m_literal(literal), m_matchCase(matchCase) {
  if (!matchCase) {
    for (char& c : m_literal) c = Lower(c);
  }
  std::array<std::size_t, 256> counts{};
  // Counted in folded form, so that "E" and "e" add up under the byte the folded literal holds.
  for (char c : sample) ++counts[static_cast<unsigned char>(matchCase ? c : Lower(c))];
  for (std::size_t i = 1; i < m_literal.size(); ++i) {
    // Ties keep the earlier byte; with an empty sample every count is 0 and byte 0 stays chosen.
    if (counts[static_cast<unsigned char>(m_literal[i])] <
        counts[static_cast<unsigned char>(m_literal[m_rareIndex])]) {
      m_rareIndex = i;
    }
  }
  m_rare = m_literal[m_rareIndex];
  m_rareOtherCase = matchCase ? m_rare : OtherCase(m_rare);
}

bool LiteralScan::MatchesAt(const char* at) const {
  if (m_matchCase) return std::memcmp(at, m_literal.data(), m_literal.size()) == 0;
  for (std::size_t i = 0; i < m_literal.size(); ++i) {
    if (Lower(at[i]) != m_literal[i]) return false;
  }
  return true;
}

std::size_t LiteralScan::Find(std::string_view text, std::size_t from) const {
  const std::size_t length = m_literal.size();
  // `from` is compared with the size before the subtraction, which would otherwise wrap.
  if (length == 0 || from > text.size() || text.size() - from < length) {
    return std::string_view::npos;
  }
  const char* const begin = text.data();
  // The rare byte of an occurrence starting at `start` lies at start + m_rareIndex.
  const char* const last = begin + (text.size() - length) + m_rareIndex + 1;
  for (const char* at = begin + from + m_rareIndex; at < last; ++at) {
    at = FindEither(at, last, m_rare, m_rareOtherCase);
    if (at == last) break;
    const char* start = at - m_rareIndex;
    if (MatchesAt(start)) return static_cast<std::size_t>(start - begin);
  }
  return std::string_view::npos;
}
