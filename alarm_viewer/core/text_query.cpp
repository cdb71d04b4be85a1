#include "alarm_viewer/core/text_query.h"

#include <re2/re2.h>

#include <array>
#include <cstring>

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return table;
}

constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

unsigned char Fold(char c) {
  return kFold[static_cast<unsigned char>(c)];
}

// The first place at or after `from` where the folded needle occurs in text, ignoring ASCII case:
// a scan for the needle's first byte (in either case, when it is a letter), then a compare of the
// rest.
std::size_t FindFolded(std::string_view text, std::string_view folded, std::size_t from) {
  if (folded.size() > text.size()) return std::string_view::npos;
  const std::size_t last = text.size() - folded.size();
  const unsigned char first = static_cast<unsigned char>(folded[0]);
  const bool letter = first >= 'a' && first <= 'z';
  for (std::size_t at = from; at <= last; ++at) {
    if (letter) {
      while (at <= last && Fold(text[at]) != first) ++at;
      if (at > last) break;
    } else {
      const void* hit = std::memchr(text.data() + at, first, last - at + 1);
      if (hit == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    }
    std::size_t i = 1;
    while (i < folded.size() && Fold(text[at + i]) == static_cast<unsigned char>(folded[i])) ++i;
    if (i == folded.size()) return at;
  }
  return std::string_view::npos;
}

}  // namespace

TextQuery::TextQuery(std::string_view text, TextQueryOptions options)
    : m_text(text), m_options(options) {
  if (m_text.empty()) return;
  if (options.regularExpression) {
    RE2::Options re2Options;
    re2Options.set_encoding(RE2::Options::EncodingLatin1);
    re2Options.set_case_sensitive(options.matchCase);
    re2Options.set_log_errors(false);
    re2Options.set_never_nl(true);
    m_pattern = std::make_unique<RE2>(re2::StringPiece(m_text.data(), m_text.size()), re2Options);
    if (!m_pattern->ok()) {
      m_error = m_pattern->error();
      if (m_error.empty()) m_error = "invalid regular expression";
    }
  } else if (!options.matchCase) {
    m_folded.reserve(m_text.size());
    for (char c : m_text) m_folded.push_back(static_cast<char>(Fold(c)));
  }
}

TextQuery::~TextQuery() = default;

std::size_t TextQuery::FindLiteral(std::string_view text, std::size_t from) const {
  if (from > text.size() || m_text.size() > text.size() - from) return std::string_view::npos;
  if (!m_options.matchCase) return FindFolded(text, m_folded, from);
  const void* hit = memmem(text.data() + from, text.size() - from, m_text.data(), m_text.size());
  return hit == nullptr ? std::string_view::npos
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

TextSpan TextQuery::FindFrom(std::string_view text, std::size_t from) const {
  constexpr TextSpan kNone{std::string_view::npos, 0};
  if (m_text.empty() || !Valid() || from > text.size()) return kNone;
  if (!m_pattern) {
    const std::size_t at = FindLiteral(text, from);
    return at == std::string_view::npos ? kNone : TextSpan{at, m_text.size()};
  }
  re2::StringPiece match;
  const re2::StringPiece whole(text.data(), text.size());
  if (!m_pattern->Match(whole, from, text.size(), RE2::UNANCHORED, &match, 1)) return kNone;
  return TextSpan{static_cast<std::size_t>(match.data() - text.data()), match.size()};
}

bool TextQuery::Matches(std::string_view line) const {
  if (m_text.empty() || !Valid()) return false;
  if (!m_pattern) return FindLiteral(line, 0) != std::string_view::npos;
  return RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), *m_pattern);
}

std::vector<TextSpan> TextQuery::Spans(std::string_view text) const {
  std::vector<TextSpan> spans;
  std::size_t from = 0;
  while (from <= text.size()) {
    const TextSpan span = FindFrom(text, from);
    if (span.start == std::string_view::npos) break;
    if (span.length == 0) {
      from = span.start + 1;
      continue;
    }
    spans.push_back(span);
    from = span.start + span.length;
  }
  return spans;
}
