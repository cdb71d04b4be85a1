// The editor's help documents against its catalogue: each page's document (the file that the page
// table names) explains every setting of that page under a heading of its own, with where ktnmd
// keeps it, its range and its default as the catalogue has them, and nothing else.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "settings_editor/core/page_table.h"
#include "settings_editor/core/settings_catalogue.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error; the test's first
// assertion turns that into a failure. The name is appended to KT_HELP_DIR with no separator
// between them.
std::string ReadDocument(const std::string& name) {
  std::ifstream file(std::string(KT_HELP_DIR) + name, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// A label as the page shows it ("&&" is one "&"), written as HTML text, outer blanks dropped.
std::string LabelAsHtml(const char* label) {
  std::string shown;
  for (const char* c = label; *c != '\0'; ++c) {
    // Steps over the first "&" of a pair so that the second alone is written: "A && B" shows one
    // escaped ampersand. A single "&" is escaped and kept too.
    if (c[0] == '&' && c[1] == '&') ++c;
    shown += *c == '&' ? std::string("&amp;") : std::string(1, *c);
  }
  const auto first = shown.find_first_not_of(' ');
  const auto last = shown.find_last_not_of(' ');
  // A label of blanks only has no first position, and substr would throw on npos, so it becomes an
  // empty string.
  return first == std::string::npos ? std::string() : shown.substr(first, last - first + 1);
}

// The part of the document from the setting's heading to the next heading.
std::string SettingSection(const std::string& document, const char* key) {
  // The closing quote is part of the search text, so a key such as "Poll" does not match the
  // heading of "PollInterval".
  const std::string heading = std::string("<h2 id=\"") + key + "\">";
  const auto start = document.find(heading);
  if (start == std::string::npos) return {};
  // The search starts after this heading, which would otherwise be found as its own end. The last
  // section runs to the end of the document.
  const auto end = document.find("<h2", start + heading.size());
  return document.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Being a set, the result holds an id once even if two headings carry it.
std::set<std::string> HeadingIds(const std::string& document) {
  std::set<std::string> ids;
  const std::string opening = "<h2 id=\"";
  for (auto at = document.find(opening); at != std::string::npos;
       at = document.find(opening, at + 1)) {
    const auto from = at + opening.size();
    ids.insert(document.substr(from, document.find('"', from) - from));
  }
  return ids;
}

class HelpDocumentTest : public testing::TestWithParam<int> {};

// The parameter is the page's index, used both in kPageTable and for PageRows.
TEST_P(HelpDocumentTest, ExplainsEverySettingOfItsPageAsTheCatalogueHasIt) {
  const PageDescription& page = kPageTable[GetParam()];
  const std::string document = ReadDocument(page.helpDocument);
  ASSERT_FALSE(document.empty()) << page.helpDocument << " is missing or empty";
  EXPECT_NE(document.find(std::string("<h1>") + page.tabTitle + "</h1>"), std::string::npos)
      << page.helpDocument;

  std::set<std::string> keys;
  for (const SettingRow& row : PageRows(GetParam())) {
    SCOPED_TRACE(std::string(page.helpDocument) + ": " + row.key);
    keys.insert(row.key);
    const std::string section = SettingSection(document, row.key);
    // ends the test for this page at the first setting without a heading, so its later rows and
    // the final comparison do not run.
    ASSERT_FALSE(section.empty()) << "no heading for the setting";
    EXPECT_NE(section.find(std::string("section <code>") + row.section + "</code>, key <code>" +
                           row.key + "</code>"),
              std::string::npos);
    switch (row.kind) {
      case SettingKind::Number:
        EXPECT_NE(section.find(">" + LabelAsHtml(row.labels[0]) + "</h2>"), std::string::npos);
        // The closing tag after the maximum keeps a range ending in 10 from matching one that ends
        // in 100.
        EXPECT_NE(section.find("<th>Range</th><td>" + std::to_string(row.minimum) + " to " +
                               std::to_string(row.maximum) + "</td>"),
                  std::string::npos);
        EXPECT_NE(section.find("<th>Default</th><td>" + std::to_string(row.defaultValue) + "</td>"),
                  std::string::npos);
        EXPECT_NE(section.find("<th>Unit</th><td>"), std::string::npos);
        break;
      case SettingKind::Flag:
        EXPECT_NE(section.find(">" + LabelAsHtml(row.labels[0]) + "</h2>"), std::string::npos);
        // The " (" asks for an explanation after the number and keeps a default of 1 from matching
        // 10.
        EXPECT_NE(section.find("<th>Default</th><td>" + std::to_string(row.defaultValue) + " ("),
                  std::string::npos);
        break;
      case SettingKind::Choice:
        // A choice has a label for each option, so these are looked for anywhere in the section,
        // not as its heading.
        for (const char* caption : row.labels)
          EXPECT_NE(section.find(LabelAsHtml(caption)), std::string::npos) << caption;
        EXPECT_NE(section.find("<th>Default</th><td>" + std::to_string(row.defaultValue) + " ("),
                  std::string::npos);
        break;
      case SettingKind::Community:
        EXPECT_NE(section.find(">" + LabelAsHtml(row.labels[0]) + "</h2>"), std::string::npos);
        break;
    }
  }
  // Every key was found as a heading above, so a difference here can only be an extra heading.
  EXPECT_EQ(HeadingIds(document), keys) << "headings of settings that are not on the page";
}

// Range leaves out its upper end, so the indexes run from 0 to kPageCount - 1, named Page0, Page1
// and so on.
INSTANTIATE_TEST_SUITE_P(EveryPage, HelpDocumentTest, testing::Range(0, kPageCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string("Page") + std::to_string(info.param);
                         });

}  // namespace
