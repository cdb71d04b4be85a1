#pragma once
// How the viewer's patterns are compiled, for the query and for the analysis of what its matches
// need alike: Latin-1 text (the logs' bytes are characters, never broken UTF-8), a line at a time
// ("\n" never matched), letter case as the operator asks, errors kept for the find bar rather
// than logged.

#include <re2/re2.h>

inline RE2::Options PatternOptions(bool matchCase) {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_case_sensitive(matchCase);
  options.set_never_nl(true);
  options.set_log_errors(false);
  return options;
}
