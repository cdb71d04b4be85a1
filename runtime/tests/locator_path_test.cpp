/*
 * Runs LocatorPath once for each row of a table of TEMP values and compares both its result and
 * the text left in the caller's buffer. The variables belong to the whole process and are not
 * restored afterwards, so each run sets or unsets both of them before the call.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "runtime/locator_path.h"

namespace {

struct LocatorCase {
  const char* name;
  const char* temp;  // null: unset
  bool fits;
  std::string expected;
};

class LocatorPathTest : public ::testing::TestWithParam<LocatorCase> {};

TEST_P(LocatorPathTest, BuildsPathInItsBuffer) {
  const LocatorCase& c = GetParam();
  ::unsetenv("XDG_RUNTIME_DIR");
  if (c.temp == nullptr) {
    ::unsetenv("TEMP");
  } else {
    ::setenv("TEMP", c.temp, 1);
  }
  char out[kLocatorPathCapacity + 8];
  // Eight guard bytes follow the capacity. The fill is not NUL, so even a terminator written one
  // byte too far would show.
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(LocatorPath("ktnmd.dat", out), c.fits);
  EXPECT_EQ(std::string(out), c.expected);
  // Nothing lands beyond the 100-byte buffer.
  EXPECT_EQ(out[kLocatorPathCapacity], '#');
}

// "/", 88 characters and "/ktnmd.dat" are 99 bytes: with the terminator they fill the buffer.
const std::string kLongest = "/" + std::string(88, 'd');
// One character more makes 1 + 89 + 10 = 100, which leaves no room for the terminator: the call
// returns false and the buffer holds an empty string.
const std::string kTooLong = "/" + std::string(89, 'd');
// Without TEMP (and XDG_RUNTIME_DIR), the user's own directory.
const std::string kUsersOwn = "/tmp/quillon-" + std::to_string(::getuid()) + "/ktnmd.dat";

INSTANTIATE_TEST_SUITE_P(
    Temp, LocatorPathTest,
    ::testing::Values(LocatorCase{"SlashAdded", "/var/tmp", true, "/var/tmp/ktnmd.dat"},
                      LocatorCase{"SlashKept", "/var/tmp/", true, "/var/tmp/ktnmd.dat"},
                      LocatorCase{"Unset", nullptr, true, kUsersOwn},
                      LocatorCase{"Empty", "", true, "/ktnmd.dat"},
                      LocatorCase{"LongestThatFits", kLongest.c_str(), true,
                                  kLongest + "/ktnmd.dat"},
                      LocatorCase{"DoesNotFit", kTooLong.c_str(), false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
