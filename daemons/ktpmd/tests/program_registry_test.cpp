/*
 * Checks how the registry takes, restores, moves and drops registrations, and how the registry
 * file's text reads back. No real process is looked at: the liveness check answers from m_running,
 * so a test ends a process by erasing its entry. The change callback counts into m_changes, which
 * shows whether a call altered anything. The file format is tested without the fixture, on text in
 * memory.
 */
#include "daemons/ktpmd/program_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "daemons/ktpmd/registry_file.h"

namespace ktpmd {
namespace {

// The arguments stand in the order of the fields on a line of the registry file.
Registration Of(std::int32_t program, std::uint16_t port, pid_t process, std::uint64_t start) {
  Registration r;
  r.programNumber = program;
  r.eventPort = port;
  r.process = process;
  r.processStart = start;
  return r;
}

// The ports alone, in the order given, so one comparison checks both which registrations are there
// and how they are ordered.
std::vector<std::uint16_t> Ports(const std::vector<Registration>& registrations) {
  std::vector<std::uint16_t> ports;
  for (const Registration& r : registrations) ports.push_back(r.eventPort);
  return ports;
}

// A registry whose processes run while the test says so; every change counted.
class ProgramRegistryTest : public ::testing::Test {
 protected:
  ProgramRegistryTest() {
    // Must be set before a test calls Restore, which drops registrations by its answer.
    m_registry.SetLivenessCheck([this](pid_t process, std::uint64_t start) {
      return m_running.count({process, start}) != 0;
    });
    m_registry.SetChangeCallback([this](const ProgramRegistry&) { ++m_changes; });
  }

  // A process is its id together with its start time, so {100, 8} does not count as running
  // although {100, 7} does.
  std::set<std::pair<pid_t, std::uint64_t>> m_running{{100, 7}, {101, 7}, {102, 7}};
  ProgramRegistry m_registry;
  int m_changes = 0;
};

TEST_F(ProgramRegistryTest, RestoringDropsEndedProcessesAndPortsTakenSince) {
  // Of these six, two survive: port 1027 for program 4, and port 1024 in its later entry, that of
  // process 102.
  m_registry.Restore({
      Of(26, 1024, 100, 7),
      Of(26, 1025, 100, 8),  // the id is another process's now: it started later
      Of(26, 1026, 999, 7),  // gone
      Of(4, 1027, 101, 7), Of(26, 1024, 102, 7),  // took 1024 after the first
      Of(26, 1028, 0, 0),                         // no process known
  });
  EXPECT_EQ(Ports(m_registry.OfProgram(26)), (std::vector<std::uint16_t>{1024}));
  EXPECT_EQ(m_registry.OfProgram(26).front().process, 102);
  EXPECT_EQ(Ports(m_registry.OfProgram(4)), (std::vector<std::uint16_t>{1027}));
  // The whole restore is told as one change, however many entries it drops.
  EXPECT_EQ(m_changes, 1);
}

TEST_F(ProgramRegistryTest, ANewRegistrationTakesTheRestoredOneOfItsPort) {
  m_registry.Restore({Of(26, 1024, 100, 7), Of(26, 1025, 101, 7)});
  // Port 1025 goes to program 4, so the restored registration of program 26 there has to go.
  m_registry.Register(1, Of(4, 1025, 102, 7));
  EXPECT_EQ(Ports(m_registry.OfProgram(26)), (std::vector<std::uint16_t>{1024}));
  m_registry.Register(2, Of(26, 1030, 102, 7));
  // Moving to a port displaces its restored holder as registering does. What remains is connection
  // 1 on 1025 and connection 2 on 1024.
  ASSERT_TRUE(m_registry.SetEventPort(2, 1024));
  EXPECT_EQ(Ports(m_registry.OfProgram(26)), (std::vector<std::uint16_t>{1024}));
  EXPECT_EQ(m_registry.OfProgram(26).front().process, 102);
  EXPECT_EQ(m_registry.Size(), 2u);
}

TEST_F(ProgramRegistryTest, EveryChangeIsToldAndWhatLastsComesOldestFirst) {
  m_registry.Register(5, Of(26, 1030, 100, 7));
  m_registry.Register(3, Of(26, 1031, 101, 7));
  m_registry.Register(4, Of(26, 1032, 0, 0));  // its process unknown: in memory only
  ASSERT_TRUE(m_registry.SetEventPort(5, 1033));
  EXPECT_FALSE(m_registry.SetEventPort(9, 1034));
  // 1031 comes before 1033, although the connection now on 1033 registered first. 1032 is absent
  // for want of a process.
  EXPECT_EQ(Ports(m_registry.Lasting()), (std::vector<std::uint16_t>{1031, 1033}));
  m_registry.Forget(3);
  m_registry.Forget(3);
  EXPECT_EQ(Ports(m_registry.Lasting()), (std::vector<std::uint16_t>{1033}));
  // Three registrations, one successful move and the first Forget make 5; the move for unknown
  // connection 9 and the second Forget change nothing.
  EXPECT_EQ(m_changes, 5);
}

TEST_F(ProgramRegistryTest, ARestoredRegistrationEndsWithItsProcess) {
  m_registry.Restore({Of(26, 1024, 100, 7), Of(26, 1025, 101, 7)});
  // Restore has already counted as a change, so the count starts afresh here.
  m_changes = 0;
  m_registry.DropEndedProcesses();
  // With each process still running, nothing is dropped and nothing is told.
  EXPECT_EQ(m_changes, 0);
  m_running.erase({100, 7});
  m_registry.DropEndedProcesses();
  EXPECT_EQ(Ports(m_registry.OfProgram(26)), (std::vector<std::uint16_t>{1025}));
  EXPECT_EQ(m_changes, 1);
}

TEST(RegistryFileTest, ReadsBackWhatItWroteAndSkipsDamagedLines) {
  // The second entry goes to the edges: a negative program number, the highest port, the highest
  // 32-bit process id and a start time of 0.
  const std::vector<Registration> written = {Of(26, 1024, 100, 7), Of(-5, 65535, 2147483647, 0)};
  const std::string text = RegistryFileText(written);
  EXPECT_EQ(text, "ktpmd registrations 1\n26 1024 100 7\n-5 65535 2147483647 0\n");
  const std::vector<Registration> read = ParseRegistryFile(text);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].programNumber, -5);
  EXPECT_EQ(read[1].eventPort, 65535);
  EXPECT_EQ(read[1].process, 2147483647);

  // Only the first and last lines are whole, so only their ports come back; a bad line does not
  // stop the ones after it.
  EXPECT_EQ(Ports(ParseRegistryFile("ktpmd registrations 1\n"
                                    "26 1024 100 7\n"
                                    "26 65536 100 7\n"  // no port
                                    "26 1025 0 7\n"     // no process
                                    "26 1026 -3 7\n"
                                    "26 1027 100\n"      // cut short
                                    "26 1028 100 7 9\n"  // one field too many
                                    "x 1029 100 7\n"
                                    "26 1030 100 7")),  // no line end: still whole
            (std::vector<std::uint16_t>{1024, 1030}));
  EXPECT_TRUE(ParseRegistryFile("26 1024 100 7\n").empty());  // no header
  EXPECT_EQ(RegistryFilePath("/run/user/1/ktpmd.dat"), "/run/user/1/ktpmd-registry.dat");
}

}  // namespace
}  // namespace ktpmd
