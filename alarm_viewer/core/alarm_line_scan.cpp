#include "alarm_viewer/core/alarm_line_scan.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "alarm_viewer/core/alarm_keywords.h"
#include "alarm_viewer/core/alarm_record.h"

namespace {

constexpr std::string_view kLogMarker = "Log Opened";

bool StartsWith(const char* at, const char* end, std::string_view word) {
  return static_cast<std::size_t>(end - at) >= word.size() &&
         std::memcmp(at, word.data(), word.size()) == 0;
}

// The bytes that can change what is known of a line: its end, its first TAB, the first letters of
// the marker and of the keywords. None of the words holds TAB, CR or LF, so a word found before
// the line's first TAB lies wholly inside the text field, and one found in a line wholly inside it.
constexpr bool IsSignificant(char c) {
  return c == '\n' || c == '\t' || c == 'L' || c == 'P' || c == 'D';
}

class LineScanner {
 public:
  LineScanner(std::string_view block, ScannedLine* out, std::size_t capacity)
      : m_lineStart(block.data()),
        m_end(block.data() + block.size()),
        m_out(out),
        m_capacity(capacity) {}

  // Looks at one significant byte; true when out is full.
  bool Visit(const char* at) {
    switch (*at) {
      case '\n':
        return EndLine(at > m_lineStart && at[-1] == '\r' ? at - 1 : at, at + 1);
      case '\t':
        m_pastTab = true;
        break;
      case 'L':
        if (!m_marker && StartsWith(at, m_end, kLogMarker)) m_marker = true;
        break;
      case 'P':
        if (InText(at)) {
          if (StartsWith(at, m_end, "PU")) m_bits |= kPuBit;
          if (StartsWith(at, m_end, "Port")) m_bits |= kPortBit;
        }
        break;
      case 'D':
        if (InText(at) && StartsWith(at, m_end, "DLCI")) m_bits |= kDlciBit;
        break;
      default:
        break;
    }
    return false;
  }

  // The last line of the file, without a line end.
  void EndFile() {
    if (m_lineStart < m_end && m_count < m_capacity) EndLine(m_end, m_end);
  }

  const char* LineStart() const { return m_lineStart; }
  std::size_t Count() const { return m_count; }

 private:
  bool InText(const char* at) {
    return !m_pastTab && static_cast<std::size_t>(at - m_lineStart) >= kTextColumn;
  }

  bool EndLine(const char* lineEnd, const char* next) {
    m_out[m_count++] = {
        std::string_view(m_lineStart, static_cast<std::size_t>(lineEnd - m_lineStart)), m_bits,
        m_marker, static_cast<std::size_t>(next - lineEnd)};
    m_lineStart = next;
    m_pastTab = false;
    m_bits = 0;
    m_marker = false;
    return m_count == m_capacity;
  }

  const char* m_lineStart;
  const char* const m_end;
  ScannedLine* const m_out;
  const std::size_t m_capacity;
  std::size_t m_count = 0;
  bool m_pastTab = false;
  unsigned m_bits = 0;
  bool m_marker = false;
};

}  // namespace

bool IsLogMarker(std::string_view line) {
  return line.find(kLogMarker) != std::string_view::npos;
}

std::size_t ScanAlarmLines(std::string_view& block, bool atEnd, ScannedLine* out,
                           std::size_t capacity) {
  if (capacity == 0) return 0;
  LineScanner scanner(block, out, capacity);
  const char* at = block.data();
  const char* const end = block.data() + block.size();
  bool full = false;
#if defined(__SSE2__)
  // Sixteen bytes at a time. A word's first letter counts only when its second one follows, which
  // leaves mostly the line's LF and TAB to visit ("LINK", "FRAD" and "CPU" would be visited for
  // nothing otherwise); the bytes that the filter passes are visited in order.
  const auto spread = [](char c) { return _mm_set1_epi8(c); };
  const auto equal = [](__m128i bytes, __m128i c) { return _mm_cmpeq_epi8(bytes, c); };
  const __m128i lineFeed = spread('\n'), tab = spread('\t'), letterL = spread('L');
  const __m128i letterP = spread('P'), letterD = spread('D'), letterO = spread('o');
  const __m128i letterU = spread('U');
  for (; !full && end - at >= 17; at += 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i secondO = equal(second, letterO);
    const __m128i fieldEnds = _mm_or_si128(equal(first, lineFeed), equal(first, tab));
    const __m128i marker = _mm_and_si128(equal(first, letterL), secondO);
    const __m128i portOrPu =
        _mm_and_si128(equal(first, letterP), _mm_or_si128(secondO, equal(second, letterU)));
    const __m128i dlci = _mm_and_si128(equal(first, letterD), equal(second, letterL));
    const __m128i significant =
        _mm_or_si128(_mm_or_si128(fieldEnds, marker), _mm_or_si128(portOrPu, dlci));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(significant)); mask != 0 && !full;
         mask &= mask - 1) {
      full = scanner.Visit(at + std::countr_zero(mask));
    }
  }
#endif
  for (; !full && at < end; ++at) {
    if (IsSignificant(*at)) full = scanner.Visit(at);
  }
  if (!full && atEnd) scanner.EndFile();
  block =
      std::string_view(scanner.LineStart(), static_cast<std::size_t>(end - scanner.LineStart()));
  return scanner.Count();
}
