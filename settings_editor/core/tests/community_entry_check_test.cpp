/*
 * Feeds pairs of entries to CheckCommunityEntries with a callback that notes that it was asked and
 * returns a preset answer. Each pair runs with both answers, so a matching pair also shows that
 * the answer plays no part.
 */
#include "settings_editor/core/community_entry_check.h"

#include <gtest/gtest.h>

namespace {

using enum CommunityEntryOutcome;

TEST(CommunityEntryCheckTest, AsksOnlyWhenTheEntriesDifferByteForByte) {
  const struct {
    const char* first;
    const char* second;
    bool asked;
  } cases[] = {
      {"public", "public", false}, {"", "", false},
      {"public", "publik", true},  {"public", "Public", true},
      {"public", "public ", true}, {"", "public", true},
      {"public", "", true},        {"caf\xc3\xa9", "cafe", true},
  };
  for (const auto& c : cases) {
    for (const bool ok : {true, false}) {
      // Starts false in each pass, so a question from the pass before cannot count.
      bool asked = false;
      const CommunityEntryOutcome outcome = CheckCommunityEntries(c.first, c.second, [&] {
        asked = true;
        return ok;
      });
      EXPECT_EQ(asked, c.asked) << c.first << " / " << c.second;
      EXPECT_EQ(outcome, !c.asked ? Matching
                         : ok     ? ReenterFirst
                                  : ClearBoth)
          << c.first << " / " << c.second << (ok ? " OK" : " Cancel");
    }
  }
}

}  // namespace
