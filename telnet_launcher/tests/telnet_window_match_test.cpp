/*
 * Checks the title test and the choice of window on made-up titles and lists, so no window system
 * is needed. The list mixes processes and titles so that each condition and the order count.
 */
#include "telnet_launcher/telnet_window_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher {
namespace {

struct TitleCase {
  std::string title;
  bool matches;
};

// Prints the length and the last 20 characters, since the long titles differ only there.
void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.title.size() << " characters \""
      << c.title.substr(c.title.size() > 20 ? c.title.size() - 20 : 0) << '"';
}

class TelnetTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TelnetTitle, ContainsTelnetInFirst79CharactersAnyCase) {
  EXPECT_EQ(TitleNamesTelnet(GetParam().title), GetParam().matches);
}

// The whole word must lie within the limit: 73 + 6 = 79 fits, 74 + 6 = 80 loses the final t, and
// 76 leaves room for "Tel" alone.
INSTANTIATE_TEST_SUITE_P(
    Titles, TelnetTitle,
    ::testing::Values(TitleCase{"Telnet - host1", true}, TitleCase{"TELNET", true},
                      TitleCase{"my tElNeT session", true}, TitleCase{"telnet", true},
                      TitleCase{"Console - host1", false}, TitleCase{"", false},
                      TitleCase{"tel net", false},
                      TitleCase{std::string(73, 'x') + "Telnet", true},   // ends at 79
                      TitleCase{std::string(74, 'x') + "Telnet", false},  // ends at 80
                      TitleCase{std::string(76, 'x') + "telnet", false}));

TEST(FindTelnetWindow, FirstWindowOfProcessWithTelnetTitleInOrder) {
  const std::vector<TopLevelWindow> windows = {
      {0x100, 41, "Telnet - other process"},   {0x200, 42, "xterm"},
      {0x300, -1, "Telnet - unknown process"}, {0x400, 42, "TELNET - host1"},
      {0x500, 42, "Telnet - host1, second"},
  };
  EXPECT_EQ(FindTelnetWindow(windows, 42), 0x400u);
  EXPECT_EQ(FindTelnetWindow(windows, 41), 0x100u);
  EXPECT_EQ(FindTelnetWindow(windows, 43), std::nullopt);
  // Window 0x300 has process -1 and a fitting title, yet must not be found.
  EXPECT_EQ(FindTelnetWindow(windows, -1), std::nullopt);
  EXPECT_EQ(FindTelnetWindow({}, 42), std::nullopt);
}

}  // namespace
}  // namespace launcher
