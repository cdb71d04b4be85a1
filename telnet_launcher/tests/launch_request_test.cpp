#include "telnet_launcher/launch_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher {
namespace {

struct SwitchCase {
  std::string commandLine;
  std::string address;
  std::string name;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
  if (c.commandLine.size() > 40)
    *os << c.commandLine.size() << " characters ending \""
        << c.commandLine.substr(c.commandLine.size() - 12) << '"';
  else
    *os << '"' << c.commandLine << '"';
}

class LaunchRequestSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(LaunchRequestSwitches, ReadsAddressAndName) {
  const LaunchRequest request = ParseLaunchRequest(GetParam().commandLine);
  EXPECT_EQ(request.address, GetParam().address);
  EXPECT_EQ(request.name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Words, LaunchRequestSwitches,
    ::testing::Values(SwitchCase{"-Ahost1 -OPort12", "host1", "Port12"},
                      SwitchCase{"-ahost1 -oPort12", "host1", "Port12"},
                      SwitchCase{"-OPort12 -Ahost1", "host1", "Port12"}, SwitchCase{"", "", ""},
                      SwitchCase{"-Ahost1", "host1", ""}, SwitchCase{"-OPort12", "", "Port12"},
                      // Other letters, words without "-", a lone "-" and "--" change nothing.
                      SwitchCase{"-Xhost1 Ahost1 OPort12 - --Ahost2", "", ""},
                      SwitchCase{"-Afirst -Osame -Asecond", "second", "same"},
                      SwitchCase{"-Ahost1 -A", "", ""},
                      SwitchCase{"   -Ahost1     -OPort12   ", "host1", "Port12"},
                      // A tab does not separate: it stays in the address.
                      SwitchCase{"-Ahost1\t-OPort12", "host1\t-OPort12", ""},
                      SwitchCase{"-A10.1.2.3:23 -ONode-7", "10.1.2.3:23", "Node-7"}));

INSTANTIATE_TEST_SUITE_P(
    Limits, LaunchRequestSwitches,
    ::testing::Values(
        // The name keeps 19 characters.
        SwitchCase{"-O" + std::string(30, 'n'), "", std::string(19, 'n')},
        // The command line counts to 199 characters, so the address keeps 197 here.
        SwitchCase{"-A" + std::string(250, 'a'), std::string(197, 'a'), ""},
        // A switch past the 199th character is not seen; one that straddles it is cut.
        SwitchCase{std::string(197, 'x') + " -Olate", "", ""},
        SwitchCase{std::string(190, 'x') + " -Ohost12345", "", "host12"}));

TEST(JoinArguments, JoinsWordsAfterProgramNameWithBlanks) {
  const char* none[] = {"TelnetLauncher"};
  EXPECT_EQ(JoinArguments(1, none), "");
  const char* two[] = {"TelnetLauncher", "-Ahost1", "-OPort 12"};
  EXPECT_EQ(JoinArguments(3, two), "-Ahost1 -OPort 12");
  // A blank inside one argument separates words just as between arguments.
  EXPECT_EQ(ParseLaunchRequest(JoinArguments(3, two)).name, "Port");
}

}  // namespace
}  // namespace launcher
