/*
 * Compares MatchSet with a plain vector of bools on membership, rank, selection and nearest
 * matches. A set of known size is filled through SetShared and sealed before it is queried; once
 * sealed, it grows at its end through Append.
 */
#include "alarm_viewer/core/match_set.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The set against a plain vector of bools, for every question it answers.
void ExpectAnswersAsTheModel(const MatchSet& set, const std::vector<bool>& model) {
  ASSERT_EQ(set.Size(), model.size());
  std::vector<std::size_t> matches;
  for (std::size_t i = 0; i < model.size(); ++i) {
    EXPECT_EQ(set.Test(i), model[i]) << i;
    // The match at i is added only afterwards, so Rank counts strictly before i: with matches at 0
    // and 3, Rank(3) is 1.
    EXPECT_EQ(set.Rank(i), matches.size()) << i;
    if (model[i]) matches.push_back(i);
  }
  ASSERT_EQ(set.Count(), matches.size());
  // The size itself is a valid argument and gives the total.
  EXPECT_EQ(set.Rank(model.size()), matches.size());
  for (std::size_t k = 0; k < matches.size(); ++k) EXPECT_EQ(set.Select(k), matches[k]) << k;
  for (std::size_t i = 0; i < model.size(); ++i) {
    const auto next = std::lower_bound(matches.begin(), matches.end(), i);
    // Both neighbour searches include i. With matches at 2 and 5, NextFrom and PreviousFrom give 2
    // and 2 from 2, but 5 and 2 from 3.
    EXPECT_EQ(set.NextFrom(i),
              next == matches.end() ? std::nullopt : std::optional<std::size_t>(*next))
        << i;
    const auto after = std::upper_bound(matches.begin(), matches.end(), i);
    EXPECT_EQ(set.PreviousFrom(i),
              after == matches.begin() ? std::nullopt : std::optional<std::size_t>(*(after - 1)))
        << i;
  }
}

TEST(MatchSetTest, AnswersRankSelectAndNeighboursAtEveryDensity) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(7);
  for (double density : {0.0, 0.001, 0.01, 0.3, 1.0}) {
    for (std::size_t size : {0u, 1u, 63u, 64u, 65u, 511u, 512u, 513u, 3000u}) {
      std::bernoulli_distribution pick(density);
      std::vector<bool> model(size);
      MatchSet set(size);
      for (std::size_t i = 0; i < size; ++i) {
        model[i] = pick(random);
        if (model[i]) set.SetShared(i);
      }
      set.Seal();
      SCOPED_TRACE(testing::Message() << "density " << density << " size " << size);
      ExpectAnswersAsTheModel(set, model);
    }
  }
}

TEST(MatchSetTest, AppendedAlarmsJoinASealedSet) {
  for (std::size_t start : {0u, 5u, 64u, 512u, 1000u}) {
    std::vector<bool> model(start);
    MatchSet set(start);
    for (std::size_t i = 0; i < start; i += 3) {
      model[i] = true;
      set.SetShared(i);
    }
    set.Seal();
    // With start 0 the set is sealed empty and every member arrives through Append.
    for (std::size_t i = 0; i < 1500; ++i) {
      const bool matches = i % 7 == 0;
      model.push_back(matches);
      set.Append(matches);
    }
    SCOPED_TRACE(testing::Message() << "start " << start);
    ExpectAnswersAsTheModel(set, model);
  }
}

}  // namespace
