#include "alarm_viewer/core/pattern_prefilter.h"

#include <re2/filtered_re2.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "alarm_viewer/core/literal_scan.h"
#include "alarm_viewer/core/pattern_options.h"

namespace {

// Shorter literals are found too often to save a pattern match.
constexpr int kShortestLiteral = 3;

bool Passes(const re2::FilteredRE2& filter, const std::vector<int>& atoms) {
  std::vector<int> potential;
  filter.AllPotentials(atoms, &potential);
  return !potential.empty();
}

std::size_t Occurrences(const std::string& literal, std::string_view sample) {
  const LiteralScan scan(literal, false, {});
  std::size_t count = 0;
  for (std::size_t at = 0; (at = scan.Find(sample, at)) != std::string_view::npos; ++at) ++count;
  return count;
}

// The longest text (of kShortestLiteral bytes at least) that every one of the atoms holds; empty
// when there is none.
std::string LongestCommonPart(const std::vector<std::string>& atoms) {
  if (atoms.empty()) return {};
  const std::string* shortest = &atoms.front();
  for (const std::string& atom : atoms) {
    if (atom.size() < shortest->size()) shortest = &atom;
  }
  for (std::size_t length = shortest->size(); length >= kShortestLiteral; --length) {
    for (std::size_t start = 0; start + length <= shortest->size(); ++start) {
      const std::string_view part(shortest->data() + start, length);
      bool inAll = true;
      for (const std::string& atom : atoms) inAll = inAll && atom.find(part) != std::string::npos;
      if (inAll) return std::string(part);
    }
  }
  return {};
}

// Whether every match needs `part`: the filter fails once the atoms holding it are gone.
bool Needs(const re2::FilteredRE2& filter, const std::vector<std::string>& atoms,
           std::string_view part) {
  std::vector<int> without;
  for (int i = 0; i < static_cast<int>(atoms.size()); ++i) {
    if (atoms[i].find(part) == std::string::npos) without.push_back(i);
  }
  return !Passes(filter, without);
}

}  // namespace

std::string RequiredLiteral(std::string_view pattern, TextQueryOptions options,
                            std::string_view sample) {
  re2::FilteredRE2 filter(kShortestLiteral);
  int id = 0;
  if (filter.Add(re2::StringPiece(pattern.data(), pattern.size()),
                 PatternOptions(options.matchCase), &id) != RE2::NoError) {
    return {};
  }
  std::vector<std::string> atoms;
  filter.Compile(&atoms);
  if (atoms.empty() || Passes(filter, {})) return {};
  // Literals every match needs: atoms needed on their own, and what the atoms of a choice
  // (" dlci 500 inactive" | " dlci 501 inactive" | ...) all hold.
  std::vector<std::string> needed, choices;
  for (const std::string& atom : atoms) {
    (Needs(filter, atoms, atom) ? needed : choices).push_back(atom);
  }
  const std::string common = LongestCommonPart(choices);
  if (!common.empty() && Needs(filter, atoms, common)) needed.push_back(common);
  std::string rarest;
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  for (const std::string& literal : needed) {
    const std::size_t count = Occurrences(literal, sample);
    if (count < fewest || (count == fewest && literal.size() > rarest.size())) {
      fewest = count;
      rarest = literal;
    }
  }
  return rarest;
}
