#pragma once
// The Help of a settings page: ktnmd says where the page's help document is (selector 4), and
// ktpmd opens that location with program 37, the help viewer (or brings the running viewer to the
// front, and the location is not passed on).
//
// The location is held in a buffer with room for a whole path of this platform; a longer answer
// is cut to kHelpLocationCapacity - 1 characters, never overrun. A failed request gives an empty
// location, and the help viewer is still asked for.

#include <string>

constexpr int kHelpLocationSelector = 4;
constexpr int kHelpLocationCapacity = 4096;
constexpr int kHelpViewerProgram = 37;

// The location of `document` as ktnmd gives it, cut as above.
std::string QueryHelpLocation(const char* document);
// Queries the location of `document` and has ktpmd open it.
void OpenPageHelp(const char* document);
