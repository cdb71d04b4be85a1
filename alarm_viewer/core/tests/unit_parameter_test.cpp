/*
 * Checks with a table of argument lists which unit filter the command line yields, including lists
 * where the dash and the capital O come from different arguments.
 */
#include "alarm_viewer/core/unit_parameter.h"

#include <gtest/gtest.h>

namespace {

struct UnitParameterCase {
  std::vector<std::string> arguments;
  std::string expected;
};

class UnitParameterTest : public ::testing::TestWithParam<UnitParameterCase> {};

TEST_P(UnitParameterTest, FollowsTheFirstCapitalOAfterAnyDash) {
  std::string shown;
  // The brackets make empty arguments and blanks visible in a failure message.
  for (const std::string& argument : GetParam().arguments) shown += "[" + argument + "]";
  EXPECT_EQ(UnitParameter(GetParam().arguments), GetParam().expected) << shown;
}

// In the last case the joined text is "x-y ODD": the dash inside the first argument is enough, and
// the first O belongs to the second, which leaves DD.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UnitParameterTest,
    ::testing::Values(UnitParameterCase{{}, ""}, UnitParameterCase{{"-ONODE1"}, "NODE1"},
                      UnitParameterCase{{"NODE1"}, ""}, UnitParameterCase{{"ONODE1"}, ""},
                      UnitParameterCase{{"-x", "-OAB12"}, "AB12"},
                      // The capital O of the first argument comes first.
                      UnitParameterCase{{"-Other", "-ONODE1"}, "ther -ONODE1"},
                      UnitParameterCase{{"-n", "node"}, "-n node"}, UnitParameterCase{{"-O"}, ""},
                      // Empty arguments still take their blank.
                      UnitParameterCase{{"", "-ONODE1"}, "NODE1"},
                      UnitParameterCase{{"a", "", "b-"}, "a  b-"},
                      UnitParameterCase{{"x-y", "ODD"}, "DD"}));

}  // namespace
