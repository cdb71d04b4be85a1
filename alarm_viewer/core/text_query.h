#pragma once
// TextQuery: what the operator looks for in the day's alarms, compiled once and then matched
// against many lines from several threads at once (a compiled query is never changed).
//
// A literal query is a plain substring scan, with or without regard to letter case (ASCII letters
// only: the logs are Latin-1 text). A regular expression goes through RE2, whose matching time is
// linear in the line whatever the pattern, so no pattern can stall the viewer; it is matched as
// Latin-1 against one line at a time ("^" and "$" are the line's ends).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LiteralScan;

namespace re2 {
class RE2;
}

struct TextQueryOptions {
  bool matchCase = false;
  bool regularExpression = false;
};

struct TextSpan {
  std::size_t start;
  std::size_t length;
};

class TextQuery {
 public:
  // An empty text matches nothing. A pattern that does not compile matches nothing and gives
  // RE2's message from Error().
  TextQuery(std::string_view text, TextQueryOptions options);
  ~TextQuery();
  TextQuery(const TextQuery&) = delete;
  TextQuery& operator=(const TextQuery&) = delete;

  bool Empty() const { return m_text.empty(); }
  bool Valid() const { return m_error.empty(); }
  const std::string& Error() const { return m_error; }
  const std::string& Text() const { return m_text; }
  TextQueryOptions Options() const { return m_options; }

  bool Matches(std::string_view line) const;
  // Every match in text, left to right and not overlapping (for highlighting); an empty match of
  // a regular expression is skipped.
  std::vector<TextSpan> Spans(std::string_view text) const;

 private:
  // Where the first match at or after `from` starts, and its length; npos when there is none.
  TextSpan FindFrom(std::string_view text, std::size_t from) const;

  std::string m_text;
  TextQueryOptions m_options;
  std::string m_error;
  std::unique_ptr<LiteralScan> m_literal;  // a literal query's scan
  std::unique_ptr<re2::RE2> m_pattern;
};
