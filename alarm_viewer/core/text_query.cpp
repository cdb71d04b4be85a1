/*
 * Compiles a query once, in the constructor, into either a literal scan or an RE2 pattern, and
 * later answers from whichever of the two exists. Matches only asks whether a line holds a match,
 * while Spans walks along a text with repeated FindFrom calls, each starting where the previous
 * match ended.
 */
#include "alarm_viewer/core/text_query.h"

#include <re2/re2.h>

#include "alarm_viewer/core/literal_scan.h"
#include "alarm_viewer/core/pattern_options.h"

TextQuery::TextQuery(std::string_view text, TextQueryOptions options)
    : m_text(text), m_options(options) {
  if (m_text.empty()) return;
  if (options.regularExpression) {
    m_pattern = std::make_unique<RE2>(re2::StringPiece(m_text.data(), m_text.size()),
                                      PatternOptions(options.matchCase));
    if (!m_pattern->ok()) {
      m_error = m_pattern->error();
      // Valid() looks only at whether m_error is empty, so a failed pattern must leave some text
      // here.
      if (m_error.empty()) m_error = "invalid regular expression";
    }
  } else {
    m_literal = std::make_unique<LiteralScan>(m_text, options.matchCase, std::string_view());
  }
}

TextQuery::~TextQuery() = default;

TextSpan TextQuery::FindFrom(std::string_view text, std::size_t from) const {
  constexpr TextSpan kNone{std::string_view::npos, 0};
  // An empty query builds neither matcher, so this test has to come before either pointer is used.
  if (m_text.empty() || !Valid() || from > text.size()) return kNone;
  if (!m_pattern) {
    const std::size_t at = m_literal->Find(text, from);
    return at == std::string_view::npos ? kNone : TextSpan{at, m_text.size()};
  }
  re2::StringPiece match;
  const re2::StringPiece whole(text.data(), text.size());
  // The whole text goes in with a start offset, not a shortened text, so "^" still means the
  // line's own start.
  if (!m_pattern->Match(whole, from, text.size(), RE2::UNANCHORED, &match, 1)) return kNone;
  return TextSpan{static_cast<std::size_t>(match.data() - text.data()), match.size()};
}

bool TextQuery::Matches(std::string_view line) const {
  if (m_text.empty() || !Valid()) return false;
  if (!m_pattern) return m_literal->Find(line, 0) != std::string_view::npos;
  return RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), *m_pattern);
}

std::vector<TextSpan> TextQuery::Spans(std::string_view text) const {
  std::vector<TextSpan> spans;
  std::size_t from = 0;
  while (from <= text.size()) {
    const TextSpan span = FindFrom(text, from);
    if (span.start == std::string_view::npos) break;
    if (span.length == 0) {
      // Without the extra step an empty match would be found again for ever. With "x*" on "ab",
      // from goes 0, 1, 2, 3 and the loop ends with no spans.
      from = span.start + 1;
      continue;
    }
    spans.push_back(span);
    from = span.start + span.length;
  }
  return spans;
}
