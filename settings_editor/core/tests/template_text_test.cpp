/*
 * Checks ShownText on captions written for dialog templates: a pair of ampersands shows as one and
 * a single ampersand vanishes, so in "a&&&b" one pair leaves "&" and the odd one is dropped.
 */
#include "settings_editor/core/template_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateTextTest, ShowsOneAmpersandForTwoAndDropsMnemonicMarks) {
  const struct {
    const char* templateText;
    const char* shown;
  } cases[] = {
      {"Installation && Retrieval Query Retries ", "Installation & Retrieval Query Retries "},
      {"&&&&", "&&"},
      {"&Timeout", "Timeout"},
      {"a&&&b", "a&b"},
      {"trailing&", "trailing"},
      {"Max Unsuccessful Connection Retry Timer  (Seconds)",
       "Max Unsuccessful Connection Retry Timer  (Seconds)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.templateText), c.shown) << c.templateText;
}

}  // namespace
