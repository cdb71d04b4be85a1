// The two readings of numbers from text: the strict one that refuses a mistyped number, and the
// atoi-like one that takes what leads a text.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/atoi_value.h"
#include "platform/strict_decimal.h"

namespace platform {
namespace {

TEST(StrictDecimalTest, OnlyAWholeDecimalNumberCounts) {
  struct Case {
    const char* text;
    // An empty optional stands for a refusal, which keeps it apart from a number that was read as
    // 0.
    std::optional<std::int32_t> refusingBlanks;
    std::optional<std::int32_t> allowingBlanks;
  };
  const Case cases[] = {
      {"42", 42, 42},
      {" -7 ", std::nullopt, -7},
      {"\t5", std::nullopt, 5},
      {"+3", 3, 3},
      {"007", 7, 7},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", INT32_MIN, INT32_MIN},
      {"2147483648", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"  ", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"++1", std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"5\n", std::nullopt, std::nullopt},
  };
  // Both settings read the same text, so a row shows what the blanks alone change: " -7 " is
  // refused by default and gives -7 when they are allowed. "1 2" fails both ways because its blank
  // lies inside, and "5\n" because a newline does not count as a blank.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDecimalInt32(c.text), c.refusingBlanks) << '"' << c.text << '"';
    EXPECT_EQ(ParseDecimalInt32(c.text, SurroundingBlanks::Allowed), c.allowingBlanks)
        << '"' << c.text << "\" with blanks allowed";
  }
}

// Reading stops at the first character that does not fit: "12abc" gives 12, and " - 1" gives 0
// because a sign must touch its digits. Numbers out of range end at INT_MAX or INT_MIN, even the
// twenty-digit ones that overflow 64 bits, while a long run of leading zeros does not count as
// overflow.
TEST(AtoiValueTest, ReadsAsAtoiDoes) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"60", 60},
      {"007", 7},
      {"  42", 42},
      {"\t\n\v\f\r9", 9},
      {"+7", 7},
      {"-3", -3},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-1", 0},
      {" - 1", 0},
      {"99999", 99999},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
      {"0000000000000000000012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(AtoiValue(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace platform
