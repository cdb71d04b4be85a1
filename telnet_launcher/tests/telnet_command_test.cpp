/*
 * Checks the command line built for telnet and the test that an address must pass before it is
 * run. Built lines are compared as exact strings, because a trailing blank is part of the result,
 * and the address cases are a table run through one parameterized test.
 */
#include "telnet_launcher/telnet_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/process.h"

namespace launcher {
namespace {

TEST(TelnetCommand, TemplateThenBlankThenAddress) {
  EXPECT_EQ(BuildTelnetCommand(kDefaultTelnetCommand, "host1"), "xterm -T telnet -e telnet host1");
  // An empty address leaves the trailing blank; telnet then starts without a host.
  EXPECT_EQ(BuildTelnetCommand(kDefaultTelnetCommand, ""), "xterm -T telnet -e telnet ");
  // The trailing blank makes no empty last word, so telnet gets no argument.
  EXPECT_EQ(platform::SplitCommandLine(BuildTelnetCommand("telnet", "")),
            std::vector<std::string>{"telnet"});
}

TEST(TelnetCommand, TemplateComesFromEnvironment) {
  unsetenv("KT_TELNET_COMMAND");
  EXPECT_EQ(TelnetCommandTemplate(), kDefaultTelnetCommand);
  setenv("KT_TELNET_COMMAND", "", 1);
  EXPECT_EQ(TelnetCommandTemplate(), kDefaultTelnetCommand);
  setenv("KT_TELNET_COMMAND", "/usr/bin/konsole -e telnet", 1);
  EXPECT_EQ(TelnetCommandTemplate(), "/usr/bin/konsole -e telnet");
  unsetenv("KT_TELNET_COMMAND");
}

struct AddressCase {
  std::string address;
  bool plain;
};

// googletest finds this overload through the argument's namespace and prints the address for a
// failing case instead of the bytes of the struct.
void PrintTo(const AddressCase& c, std::ostream* os) {
  *os << '"' << c.address << '"';
}

class PlainAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PlainAddress, TellsWhetherTelnetGetsOnlyHostAndPort) {
  EXPECT_EQ(IsPlainAddress(GetParam().address), GetParam().plain);
}

// Two tabs in a row separate only once, so host1 and telnet are 2 words and pass, while host1, 23
// and extra are 3 and fail. A leading tab does not hide the "-" of the word after it. In the last
// case the quotes would group everything into one word without a leading "-", so only the refusal
// of quotes stops it.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PlainAddress,
    ::testing::Values(AddressCase{"host1", true}, AddressCase{"", true},
                      AddressCase{"10.0.0.1", true}, AddressCase{"node-7.example", true},
                      AddressCase{"::1", true}, AddressCase{"fe80::1%eth0", true},
                      AddressCase{"host1:23", true},
                      // A tab separates the host from the port, as telnet takes them.
                      AddressCase{"host1\t23", true}, AddressCase{"host1\t\ttelnet", true},
                      AddressCase{"-n/home/user/.profile", false}, AddressCase{"-", false},
                      AddressCase{"host1\t-l\troot", false}, AddressCase{"host1\t-23", false},
                      AddressCase{"\t-n/tmp/trace", false}, AddressCase{"host1\t23\textra", false},
                      AddressCase{"host1\"x", false},
                      AddressCase{"\"host1 -n/tmp/trace\"", false}));

}  // namespace
}  // namespace launcher
