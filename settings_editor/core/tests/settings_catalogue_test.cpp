/*
 * Checks the fixed table of settings that the pages, the load and the save share. Rows are grouped
 * by page, and PageRows hands out one page's group in table order. The tests guard the relations
 * that an edit to the table could break: page counts, control ids, ranges and label texts.
 */
#include "settings_editor/core/settings_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SettingsCatalogueTest, PagesHoldTheirRowsInCatalogueOrder) {
  const std::size_t expectedCounts[kPageCount] = {5, 4, 11, 4, 3, 3};
  std::size_t total = 0;
  for (int page = 0; page < kPageCount; ++page) {
    const auto rows = PageRows(page);
    EXPECT_EQ(rows.size(), expectedCounts[page]) << "page " << page;
    for (const SettingRow& row : rows) EXPECT_EQ(row.page, page) << row.key;
    total += rows.size();
  }
  EXPECT_EQ(total, kSettingCount);
  // An index just outside either end gives an empty list, not a failure.
  EXPECT_TRUE(PageRows(-1).empty());
  EXPECT_TRUE(PageRows(kPageCount).empty());
  EXPECT_STREQ(PageRows(2).front().key, "NetLLC");
  EXPECT_STREQ(PageRows(5).back().key, "AutoStart");
}

TEST(SettingsCatalogueTest, ControlIdsAreUniqueWithinAPage) {
  for (int page = 0; page < kPageCount; ++page) {
    std::set<int> seen;
    for (const SettingRow& row : PageRows(page))
      for (int control : row.controls)
        if (control != 0) {
          // Zero marks an unused slot and may repeat. Other ids must differ within a page, but two
          // pages may share one, so the set starts afresh for each page.
          EXPECT_TRUE(seen.insert(control).second) << row.key << " " << control;
        }
  }
}

TEST(SettingsCatalogueTest, NumberDefaultsLieInTheirRanges) {
  int numbers = 0;
  for (const SettingRow& row : kCatalogue) {
    if (row.kind != SettingKind::Number) continue;
    ++numbers;
    EXPECT_LE(row.minimum, row.defaultValue) << row.key;
    EXPECT_LE(row.defaultValue, row.maximum) << row.key;
    EXPECT_NE(row.controls[1], 0) << row.key << " has no spin control";
  }
  // The count keeps the loop from passing without having met the number rows.
  EXPECT_EQ(numbers, 21);
}

TEST(SettingsCatalogueTest, LabelsAreTheTemplateTextsWithTheirBlanks) {
  // The doubled ampersand and the trailing blank belong to the text and must not be tidied away.
  EXPECT_EQ(std::string(CatalogueRow(Setting::FrapRetry).labels[0]),
            "Installation && Retrieval Query Retries ");
  EXPECT_EQ(std::string(CatalogueRow(Setting::FrapTimeout).labels[0]),
            "Installation && Retrieval Query Timeout (Milli Seconds)");
  EXPECT_EQ(std::string(CatalogueRow(Setting::MaxCallTimerNotOk).labels[0]),
            "Max Unsuccessful Connection Retry Timer  (Seconds)");
  EXPECT_STREQ(CatalogueRow(Setting::BroadcastType).labels[2], "Single Route, single return");
}

}  // namespace
