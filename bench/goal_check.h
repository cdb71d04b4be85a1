#pragma once
// The goal lines of the benchmarks. A goal compares two measurements taken in alternating rounds
// of one run (so that the machine's other load falls on both alike) and prints one line:
//
//   GOAL <what>: median <m>x, range <lo>-<hi>x over <n> rounds (limit: at most <x> ...): holds
//
// A goal judged on the median holds when the median ratio is within the limit; one judged on
// every round holds only when every round's ratio is. "fails" replaces "holds" otherwise.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

enum class GoalBound { AtMost, AtLeast };
enum class GoalJudged { OnMedian, OnEveryRound };

struct GoalRatios {
  std::vector<double> ratios;

  void Add(double ratio) { ratios.push_back(ratio); }
  double Median() const {
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    if (n == 0) return 0;
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  double Lowest() const {
    return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
  }
  double Highest() const {
    return ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  }
};

// Prints the goal's line on stdout and returns whether it holds.
inline bool ReportGoal(const std::string& what, const GoalRatios& rounds, GoalBound bound,
                       double limit, GoalJudged judged) {
  const auto within = [&](double ratio) {
    return bound == GoalBound::AtMost ? ratio <= limit : ratio >= limit;
  };
  bool holds = !rounds.ratios.empty();
  if (judged == GoalJudged::OnMedian) {
    holds = holds && within(rounds.Median());
  } else {
    for (double ratio : rounds.ratios) holds = holds && within(ratio);
  }
  std::printf("GOAL %s: median %.3fx, range %.3f-%.3fx over %zu rounds (limit: %s %.2fx, %s): %s\n",
              what.c_str(), rounds.Median(), rounds.Lowest(), rounds.Highest(),
              rounds.ratios.size(), bound == GoalBound::AtMost ? "at most" : "at least", limit,
              judged == GoalJudged::OnMedian ? "on the median" : "in every round",
              holds ? "holds" : "fails");
  std::fflush(stdout);
  return holds;
}

}  // namespace bench
