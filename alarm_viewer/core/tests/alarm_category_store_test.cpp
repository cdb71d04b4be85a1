/*
 * Checks how AlarmCategoryStore files alarm lines into eight overlapping lists and reads them
 * back. A line goes in through Add together with a unit filter; Count then bounds the indices that
 * Line and Record take for a category. The lines are built with AlarmLine so that unit, text and
 * element land in their own fields, and the filter is empty where units don't matter. No store is
 * shared between tests.
 */
#include "alarm_viewer/core/alarm_category_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarm_viewer/core/alarm_keywords.h"
#include "alarm_viewer/core/testing/recording_display.h"

namespace {

// The order ties this array to the case table: in[i] of a case belongs to kCategories[i], so the
// two can only be reordered together.
constexpr AlarmCategory kCategories[] = {
    AlarmCategory::All,    AlarmCategory::Port,       AlarmCategory::PU,
    AlarmCategory::DLCI,   AlarmCategory::PortPU,     AlarmCategory::PortDLCI,
    AlarmCategory::PUDLCI, AlarmCategory::PortPUDLCI,
};

// Membership per category, in kCategories order.
struct ClassificationCase {
  const char* text;
  // A combined category is a union, not an intersection: "Port 3 down" has no PU but still belongs
  // to PortPU, PortDLCI and PortPUDLCI. The first entry is 1 throughout, since All takes lines
  // without a keyword too.
  bool in[8];
};

const ClassificationCase kClassificationCases[] = {
    {"Link up", {1, 0, 0, 0, 0, 0, 0, 0}},
    {"Port 3 down", {1, 1, 0, 0, 1, 1, 0, 1}},
    {"PU LINK2 inactive", {1, 0, 1, 0, 1, 0, 1, 1}},
    {"DLCI 16 inactive", {1, 0, 0, 1, 0, 1, 1, 1}},
    {"Port 3 DLCI 16 down", {1, 1, 0, 1, 1, 1, 1, 1}},
    {"Port 1 PU 2 DLCI 3", {1, 1, 1, 1, 1, 1, 1, 1}},
    {"PU and PU again", {1, 0, 1, 0, 1, 0, 1, 1}},
    // "PU" is a plain substring; lower case does not count.
    {"CPU load high", {1, 0, 1, 0, 1, 0, 1, 1}},
    {"port 3 down", {1, 0, 0, 0, 0, 0, 0, 0}},
    {"Dlci 16, pu 2", {1, 0, 0, 0, 0, 0, 0, 0}},
    {"PortDLCI", {1, 1, 0, 1, 1, 1, 1, 1}},
};

TEST(AlarmCategoryStoreTest, ClassifiesByKeywordsOfTheTextField) {
  for (const ClassificationCase& c : kClassificationCases) {
    AlarmCategoryStore store;
    // A new store per case keeps the counts at 0 or 1, so a count shows membership directly.
    ASSERT_TRUE(store.Add(AlarmLine("10:00:00", "NODE1", c.text), ""));
    for (std::size_t i = 0; i < kAlarmCategoryCount; ++i) {
      EXPECT_EQ(store.Count(kCategories[i]), c.in[i] ? 1u : 0u)
          << '"' << c.text << "\" category " << i;
    }
  }
}

TEST(AlarmCategoryStoreTest, KeywordsOutsideTheTextFieldDoNotCount) {
  AlarmCategoryStore store;
  // In the unit column and in the element.
  store.Add(AlarmLine("10:00:00", "PU1", "Link up", "Port 3 DLCI 16"), "");
  EXPECT_EQ(store.Count(AlarmCategory::All), 1u);
  // PortPUDLCI takes a line with any of the three keywords, so a zero here rules out all three at
  // once.
  EXPECT_EQ(store.Count(AlarmCategory::PortPUDLCI), 0u);
}

TEST(AlarmCategoryStoreTest, ListsKeepFileOrderAndEachRecordOnce) {
  AlarmCategoryStore store;
  const std::vector<std::string> lines = {
      AlarmLine("10:00:01", "A", "Port 1 PU 1 DLCI 1"),
      AlarmLine("10:00:02", "A", "nothing"),
      AlarmLine("10:00:03", "A", "DLCI 2"),
      AlarmLine("10:00:04", "A", "Port 2 Port"),
      AlarmLine("10:00:05", "A", "CPU"),
  };
  for (const std::string& line : lines) store.Add(line, "");
  auto linesOf = [&store](AlarmCategory category) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < store.Count(category); ++i) {
      out.emplace_back(store.Line(category, i));
    }
    return out;
  };
  EXPECT_EQ(linesOf(AlarmCategory::All), lines);
  // The first line has all three keywords and "Port 2 Port" has one twice, yet both are listed
  // once. "CPU" gets in through its "PU" and drops out again in the PortDLCI list below.
  EXPECT_EQ(linesOf(AlarmCategory::PortPUDLCI),
            (std::vector<std::string>{lines[0], lines[2], lines[3], lines[4]}));
  EXPECT_EQ(linesOf(AlarmCategory::PortDLCI),
            (std::vector<std::string>{lines[0], lines[2], lines[3]}));
  EXPECT_EQ(linesOf(AlarmCategory::PU), (std::vector<std::string>{lines[0], lines[4]}));
  // The index counts within the category, not within the file: the DLCI list holds lines[0] and
  // lines[2], so index 1 is the third line added.
  EXPECT_EQ(store.Record(AlarmCategory::DLCI, 1).time, "10:00:03");
}

// Many records with the keywords in an irregular pattern: every member of every list is found in
// file order, far from where a list's lookups start.
TEST(AlarmCategoryStoreTest, EveryMemberOfEveryListAmongManyRecords) {
  AlarmCategoryStore store;
  static const char* const kTexts[] = {"Port 1",    "PU 2",    "DLCI 3",       "Port PU",
                                       "Port DLCI", "PU DLCI", "Port PU DLCI", "CPU"};
  std::vector<std::string> lines;
  std::vector<unsigned> bits;
  // The square stays below 400 million, so it fits a 32-bit unsigned. The runs shorten as i grows:
  // 0 to 9 all give kind 0, and 10 gives 100 / 97 = 1.
  for (unsigned i = 0; i < 20000; ++i) {
    // Runs of one kind of record of many lengths, so that lists grow at different rates.
    const unsigned kind = (i * i / 97 + i / 1000) % 8;
    lines.push_back(AlarmLine("10:00:00", "A", kTexts[kind]));
    bits.push_back(KeywordBits(kTexts[kind]));
    ASSERT_TRUE(store.Add(lines.back(), ""));
  }
  // One mask per list, in the order of the enum values that the cast below produces. A record
  // belongs to a list if it shares at least one bit with the mask.
  const unsigned wanted[kAlarmCategoryCount] = {0,
                                                kPortBit,
                                                kPuBit,
                                                kDlciBit,
                                                kPortBit | kPuBit,
                                                kPortBit | kDlciBit,
                                                kPuBit | kDlciBit,
                                                kPortBit | kPuBit | kDlciBit};
  for (std::size_t slot = 0; slot < kAlarmCategoryCount; ++slot) {
    const auto category = static_cast<AlarmCategory>(slot);
    std::size_t index = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // All has mask 0, which would match nothing, so slot 0 skips the test. "Port PU" in the PU
      // or DLCI list shares only the PU bit, which is enough.
      if (slot != 0 && (bits[i] & wanted[slot]) == 0) continue;
      // Checked before Line is called, so that a list that is too short stops the test instead of
      // being read past its end.
      ASSERT_LT(index, store.Count(category));
      ASSERT_EQ(store.Line(category, index), lines[i]) << slot << ", " << index;
      ++index;
    }
    // The loop finds missing or misplaced members; only this comparison finds surplus ones at the
    // end of a list.
    EXPECT_EQ(store.Count(category), index) << slot;
  }
}

struct UnitFilterCase {
  const char* filter;
  const char* unitColumn;  // as written in the line, padded to 8
  bool accepted;
};

// Blanks after the unit are padding and don't count, but a blank before it does. A filter of nine
// characters can't equal a name in a column of eight, even if the first eight agree.
const UnitFilterCase kUnitFilterCases[] = {
    {"", "NODE1", true},
    {"NODE1", "NODE1", true},
    {"node1", "NODE1   ", true},
    {"NoDe1", "nOdE1", true},
    {"NODE", "NODE1", false},
    {"NODE12", "NODE1", false},
    {"NODE1", " NODE1", false},
    {"NODE1", "NODE2", false},
    {"LONGUNIT", "LONGUNIT", true},
    {"LONGUNIT9", "LONGUNIT", false},
};

TEST(AlarmCategoryStoreTest, UnitFilterComparesWholeNamesWithoutCase) {
  for (const UnitFilterCase& c : kUnitFilterCases) {
    AlarmCategoryStore store;
    EXPECT_EQ(store.Add(AlarmLine("10:00:00", c.unitColumn, "Port down"), c.filter), c.accepted)
        << "filter \"" << c.filter << "\" unit \"" << c.unitColumn << '"';
    // A refused line must leave no trace in any list, so the keyword list is checked along with
    // All.
    const std::size_t expected = c.accepted ? 1 : 0;
    EXPECT_EQ(store.Count(AlarmCategory::All), expected);
    EXPECT_EQ(store.Count(AlarmCategory::Port), expected);
  }
}

TEST(AlarmCategoryStoreTest, ResetEmptiesEveryList) {
  AlarmCategoryStore store;
  store.Add(AlarmLine("10:00:00", "A", "Port 1 PU 1 DLCI 1"), "");
  store.Reset();
  for (AlarmCategory category : kCategories) EXPECT_EQ(store.Count(category), 0u);
  // Adding after the reset shows that the store is usable again and that indices restart at 0 with
  // the new record.
  store.Add(AlarmLine("10:00:00", "A", "DLCI 7"), "");
  EXPECT_EQ(store.Count(AlarmCategory::DLCI), 1u);
  EXPECT_EQ(store.Record(AlarmCategory::DLCI, 0).text, "DLCI 7");
}

TEST(AlarmCategoryStoreTest, KeepsLinesIntactAcrossManyBlocks) {
  // Enough lines, some longer than a block's share, to fill several blocks of the line store.
  AlarmCategoryStore store;
  std::vector<std::string> lines;
  const std::string units[] = {"N0", "N1", "N2"};
  for (int i = 0; i < 30000; ++i) {
    std::string text = "Port " + std::to_string(i);
    // Six of the 30000 lines, at 0, 5000 and so on up to 25000, get 200000 extra bytes. The filler
    // has no keyword, so the lists don't change.
    if (i % 5000 == 0) text += std::string(200000, 'z');
    lines.push_back(AlarmLine("10:00:00", units[i % 3], text));
    store.Add(lines.back(), "");
  }
  // An empty line has no keyword: the Port count must stay at 30000, and the position after the
  // last real line in All must read as empty.
  store.Add("", "");
  ASSERT_EQ(store.Count(AlarmCategory::Port), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(store.Line(AlarmCategory::Port, i), lines[i]) << i;
  }
  EXPECT_EQ(store.Line(AlarmCategory::All, lines.size()), "");
}

}  // namespace
