/*
 * Runs a table of products and divisors through MulDiv and compares each result with the expected
 * integer, covering rounding, signs, a zero divisor and the limits of int.
 */
#include "platform/mul_div.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct MulDivCase {
  int a, b, c;
  int expected;
};

// A half goes away from zero: 5 * 1 / 2 is 2.5 and gives 3, with one negative sign -3, while 7 / 3
// gives 2 and 8 / 3 gives 3. The product may exceed int as long as the quotient fits, as in
// kIntMax * 2 / 2. A quotient of kIntMin counts as a failure although an int can hold it.
const MulDivCase kMulDivCases[] = {
    {1, 3000, 50, 60},
    {120, 300, 720, 50},
    {120, 96, 720, 16},
    {120, 600, 720, 100},
    {120, 72, 720, 12},
    {120, 150, 720, 25},
    {5, 1, 2, 3},
    {-5, 1, 2, -3},
    {5, -1, 2, -3},
    {5, 1, -2, -3},
    {-5, -1, -2, -3},
    {-5, -1, 2, 3},
    {7, 1, 3, 2},
    {8, 1, 3, 3},
    {-7, 1, 3, -2},
    {-8, 1, 3, -3},
    {1, 1, 0, -1},
    {0, 0, 0, -1},
    {0, 5, 7, 0},
    {kIntMax, kIntMax, kIntMax, kIntMax},
    {kIntMax, 2, 2, kIntMax},
    {kIntMax, 2, 1, -1},
    {kIntMin, 1, 1, -1},
    {kIntMin, 1, 2, -1073741824},
    {100000, 100000, 1000, 10000000},
};

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndAnswersMinusOneOnFailure) {
  for (const MulDivCase& c : kMulDivCases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

}  // namespace
}  // namespace platform
