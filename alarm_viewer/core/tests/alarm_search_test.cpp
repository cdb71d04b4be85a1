/*
 * Checks searches over an alarm store against a simple model that matches each line of a category
 * on its own. MakeDay produces the log text, ReadLogContents fills the store from it, Model gives
 * the expected flags, and ExpectSameAsModel compares them with a MatchSet. Positions in both count
 * within the searched category, not within the whole day. The same model serves the threaded
 * search, the search for the nearest match, the background search and the extension of a result
 * after new alarms arrive.
 */
#include "alarm_viewer/core/alarm_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/testing/recording_display.h"

namespace {

constexpr AlarmCategory kCategories[] = {
    AlarmCategory::All,    AlarmCategory::Port,       AlarmCategory::PU,
    AlarmCategory::DLCI,   AlarmCategory::PortPU,     AlarmCategory::PortDLCI,
    AlarmCategory::PUDLCI, AlarmCategory::PortPUDLCI,
};

// A day of `lines` alarms of every level, some naming the unit "LINK7".
std::string MakeDay(std::size_t lines) {
  // The texts repeat every six lines and fall into different categories; "Port 12 DLCI 504
  // inactive" belongs to two.
  static const char* const kTexts[] = {
      "Port 3 down", "PU LINK2 inactive",         "DLCI 503 inactive",
      "Link up",     "Port 12 DLCI 504 inactive", "CPU load high"};
  // The marker is not stored as an alarm, so the store ends up with exactly the requested number
  // of lines.
  std::string day = "Log Opened 05/04/98 00:00:00\n";
  for (std::size_t i = 0; i < lines; ++i) {
    day += AlarmLine("10:00:00", i % 13 == 0 ? "LINK7" : "NODE1",
                     std::string(kTexts[i % 6]) + " #" + std::to_string(i)) +
           (i % 5 == 0 ? "\r\n" : "\n");
  }
  return day;
}

// Computes the expected flags one line at a time, with no blocks or threads involved.
std::vector<bool> Model(const AlarmCategoryStore& store, AlarmCategory category,
                        const TextQuery& query) {
  std::vector<bool> model;
  for (std::size_t i = 0; i < store.Count(category); ++i) {
    model.push_back(query.Matches(store.Line(category, i)));
  }
  return model;
}

void ExpectSameAsModel(const MatchSet& set, const std::vector<bool>& model) {
  // Stops at a wrong size, so that the loop does not test positions the set does not have.
  ASSERT_EQ(set.Size(), model.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(set.Test(i), model[i]) << i;
    count += model[i];
  }
  // Count is compared with a sum taken here, so a count that disagrees with the flags is noticed
  // too.
  EXPECT_EQ(set.Count(), count);
}

TEST(AlarmSearchTest, FindsWhatALineByLineMatchFindsInEveryCategoryOnAnyThreads) {
  const std::string day = MakeDay(30'000);
  // In the options, the first flag matches case and the second makes the text a pattern.
  // "#1[0-9]*7" with the TAB after it finds #17 and #107 but not #170.
  const TextQuery queries[] = {TextQuery("inactive", {}), TextQuery("LINK7", {true, false}),
                               TextQuery("#1[0-9]*7\\t", {false, true}), TextQuery("nothing", {})};
  // Read by one thread and by three, so that the store has one piece and several.
  for (std::size_t readThreads : {1u, 3u}) {
    ViewerState state;
    ReadLogContents(state, day, 4096, readThreads);
    ASSERT_EQ(state.store.Count(AlarmCategory::All), 30'000u);
    for (const TextQuery& query : queries) {
      for (AlarmCategory category : kCategories) {
        const std::vector<bool> model = Model(state.store, category, query);
        for (std::size_t threads : {1u, 2u, 8u}) {
          SCOPED_TRACE(testing::Message()
                       << "query " << query.Text() << " category " << int(category) << " threads "
                       << threads << " read by " << readThreads);
          // The result must not depend on how many threads search or on how many pieces the store
          // was read in.
          ExpectSameAsModel(SearchAlarms(state.store, category, query, threads), model);
        }
      }
    }
  }
}

TEST(AlarmSearchTest, FindsTheNearestMatchEitherWayFromAnyRow) {
  ViewerState state;
  ReadLogContents(state, MakeDay(5000), 4096, 3);
  // The TAB ends the number, so #400 to #499 match and #4000 does not.
  const TextQuery pattern("#4[0-9]{2}\\t", {false, true});
  for (AlarmCategory category : {AlarmCategory::All, AlarmCategory::DLCI}) {
    const std::vector<bool> model = Model(state.store, category, pattern);
    const std::size_t count = model.size();
    // Makes sure that there are matches to find; otherwise the comparisons could all agree on
    // nothing.
    ASSERT_GT(std::count(model.begin(), model.end(), true), 3);
    // Covers both ends and count itself, one past the last row. In the full listing the matches
    // are rows 400 to 499, so from row 1666 a forward search finds nothing and a backward one
    // finds 499.
    for (std::size_t from : {std::size_t{0}, std::size_t{1}, count / 3, count - 1, count}) {
      std::optional<std::size_t> forward, backward;
      for (std::size_t i = from; i < count && !forward; ++i) {
        if (model[i]) forward = i;
      }
      // The starting row itself is included, and a start past the end is moved to the last row:
      // from 5000 of 5000 rows, the first one looked at is 4999. From 0, only row 0 is looked at.
      for (std::size_t i = std::min(from, count - 1) + 1; i-- > 0 && !backward;) {
        if (model[i]) backward = i;
      }
      SCOPED_TRACE(testing::Message() << "category " << int(category) << " from " << from);
      EXPECT_EQ(FindAlarmFrom(state.store, category, pattern, from, SearchDirection::Forward),
                forward);
      EXPECT_EQ(FindAlarmFrom(state.store, category, pattern, from, SearchDirection::Backward),
                backward);
    }
    EXPECT_EQ(
        FindAlarmFrom(state.store, category, TextQuery("nothing", {}), 0, SearchDirection::Forward),
        std::nullopt);
  }
}

TEST(AlarmSearchTest, AHitAcrossTwoLinesHeldBackToBackIsNoMatch) {
  // Lines added one by one lie back to back without their line ends.
  ViewerState state;
  // The first line ends in "ab" and the second begins with "cd", so a search over the joined bytes
  // would see "abcd" where no single line has it.
  state.store.Add("05/04/98 10:00:00 NODE1   Port 1 ab", "");
  state.store.Add("cd Port 2", "");
  state.store.Add("05/04/98 10:00:01 NODE1   Port 3 abcd", "");
  for (const TextQuery* query : {new TextQuery("abcd", {}), new TextQuery("ab ?cd", {false, true}),
                                 new TextQuery("bcd", {true, false})}) {
    const MatchSet set = SearchAlarms(state.store, AlarmCategory::All, *query, 1);
    EXPECT_EQ(set.Count(), 1u) << query->Text();
    // Only the third line holds the text by itself.
    EXPECT_TRUE(set.Test(2)) << query->Text();
    delete query;
  }
}

TEST(AlarmSearchTest, PatternsWithAndWithoutARequiredLiteralFindWhatALineMatchFinds) {
  const std::string day = MakeDay(20'000);
  ViewerState state;
  ReadLogContents(state, day, 4096, 2);
  // "Port|PU" has no piece of text that each match must contain, while the others do. The pattern
  // with ^ must match at the start of each line, not just at the start of the stored text.
  for (const char* pattern : {"Port [0-9]+ DLCI 50[0-9] inactive", "^05/04/98 10:00:00 LINK7",
                              "Port|PU", "#[0-9]*3\\t", "down #1[0-9]{3}\\b"}) {
    for (bool matchCase : {false, true}) {
      const TextQuery query(pattern, {matchCase, true});
      // A pattern that does not compile would make the comparison below meaningless.
      ASSERT_TRUE(query.Valid()) << pattern;
      for (AlarmCategory category : {AlarmCategory::All, AlarmCategory::PortDLCI}) {
        SCOPED_TRACE(testing::Message() << pattern << " case " << matchCase);
        ExpectSameAsModel(SearchAlarms(state.store, category, query, 3),
                          Model(state.store, category, query));
      }
    }
  }
}

TEST(AlarmSearchTest, AnEmptyListingOrQueryFindsNothing) {
  ViewerState state;
  // An empty store gives a set of size 0.
  EXPECT_EQ(SearchAlarms(state.store, AlarmCategory::All, TextQuery("x", {}), 4).Size(), 0u);
  ReadLogContents(state, MakeDay(100));
  const MatchSet set = SearchAlarms(state.store, AlarmCategory::All, TextQuery("", {}), 4);
  // An empty query still yields a set that covers all 100 lines, with none of them marked.
  EXPECT_EQ(set.Size(), 100u);
  EXPECT_EQ(set.Count(), 0u);
}

TEST(AlarmSearchTest, ASearchInTheBackgroundReportsOnceAndCanBeCancelled) {
  ViewerState state;
  ReadLogContents(state, MakeDay(200'000));
  // Shared with the search; the test keeps its own pointer to build the model from the same query.
  auto query = std::make_shared<TextQuery>("DLCI 503", TextQueryOptions{});
  std::mutex mutex;
  std::condition_variable done;
  int reports = 0;
  AlarmSearch search;
  // The report may come from another thread, so the counter changes under the mutex that the wait
  // below uses.
  search.Start(state.store, AlarmCategory::All, query, 4, [&] {
    std::lock_guard lock(mutex);
    ++reports;
    done.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    // The predicate also covers a report that arrives before the wait begins. The time limit turns
    // a search that never reports into a failure instead of a hang.
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(30), [&] { return reports > 0; }));
  }
  EXPECT_TRUE(search.Finished());
  EXPECT_EQ(search.Progress(), 1.0);
  const MatchSet result = search.TakeResult();
  ExpectSameAsModel(result, Model(state.store, AlarmCategory::All, *query));
  EXPECT_EQ(reports, 1);

  // A cancelled search never reports and leaves no result; a new start cancels the old one.
  search.Start(state.store, AlarmCategory::All, query, 4, [&] { ++reports; });
  search.Cancel();
  EXPECT_FALSE(search.Running());
  // A cancelled search leaves an empty set, not a partial one.
  EXPECT_EQ(search.TakeResult().Size(), 0u);
  search.Start(state.store, AlarmCategory::Port, query, 4, nullptr);
  search.Start(state.store, AlarmCategory::DLCI, query, 4, nullptr);
  // Nothing waits for the second search here, so this holds only if TakeResult itself waits for it
  // to end. The result must be that of DLCI, with nothing left of the Port search.
  ExpectSameAsModel(search.TakeResult(), Model(state.store, AlarmCategory::DLCI, *query));
  EXPECT_LE(reports, 2);
}

TEST(AlarmSearchTest, AppendedAlarmsExtendTheMatchesOfTheirCategory) {
  ViewerState state;
  ReadLogContents(state, MakeDay(1000), 4096, 2);
  const TextQuery query("inactive", {});
  for (AlarmCategory category : kCategories) {
    // A fresh store for each category, since the loop below adds 700 alarms to it.
    ViewerState copy;
    ReadLogContents(copy, MakeDay(1000), 4096, 2);
    MatchSet set = SearchAlarms(copy.store, category, query, 2);
    for (int i = 0; i < 700; ++i) {
      // Odd steps add a Port alarm that matches and even steps a PU alarm that does not. The DLCI
      // listing gains nothing, so its set must stay as it is.
      copy.store.Add(AlarmLine("11:00:00", "NODE2", i % 2 ? "Port 1 inactive" : "PU 4 up"), "");
      if (i % 100 == 0) ExtendMatches(copy.store, category, query, set);
    }
    // The last extension in the loop is at step 600; this one takes in the 99 alarms added after
    // it.
    ExtendMatches(copy.store, category, query, set);
    SCOPED_TRACE(testing::Message() << "category " << int(category));
    ExpectSameAsModel(set, Model(copy.store, category, query));
  }
}

}  // namespace
