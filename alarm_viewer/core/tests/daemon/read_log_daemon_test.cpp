// ReadLog end to end: the installation directory and the base name come from a real ktnmd
// process on 127.0.0.1, the log from a temporary installation directory.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "alarm_viewer/core/alarm_log_read.h"
#include "alarm_viewer/core/filter_operations.h"
#include "alarm_viewer/core/nm_alarm_log_settings.h"
#include "alarm_viewer/core/testing/recording_display.h"
#include "runtime/nm_client.h"
#include "testing/daemon_process.h"

namespace {

constexpr int kWednesday = 3;

// Keeps the codes in order of arrival, so a test can check how many requests failed as well as
// that none did.
class RecordingErrors : public NmErrorHandler {
 public:
  void OnNmError(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

class ReadLogDaemonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client finds the daemon through TEMP; every test runs in a process of its own.
    setenv("TEMP", Slashed(m_dir).c_str(), 1);
    // The working directory moves as well, so the relative path used when no daemon answers
    // resolves inside the temporary directory and not wherever the tests were started.
    ASSERT_EQ(chdir(Slashed(m_dir).c_str()), 0);
    m_install = Slashed(m_dir) + "install/";
    std::filesystem::create_directories(m_install);
    NmSetErrorHandler(&m_errors);
    m_state.read.currentDay = kWednesday;
    // With 1999 as the reference, the two-digit year 98 in a log's first line completes to 1998.
    m_state.read.referenceYear = 1999;
  }

  // The daemon gets its base name from an imported INI file. Port 0 lets the system pick a free
  // port, so no fixed one has to be available. A failed ASSERT_TRUE returns from this helper only;
  // the calling test still runs on.
  void StartDaemon(const std::string& baseName) {
    const std::string seed = Slashed(m_dir) + "seed.ini";
    WriteFile(seed, "[KTAlarms]\r\nLogAlarms=1\r\nKestrixFileName=" + baseName + "\r\n");
    ASSERT_TRUE(m_daemon.Start({"--store", Slashed(m_dir) + "nm.db", "--port", "0", "--install-dir",
                                m_install, "--import", seed}))
        << m_daemon.StderrText();
  }
  std::string LogPath(const std::string& baseName) const {
    return m_install + "kestrix/" + baseName + ".WED";
  }
  void Read() { ReadLog(m_state, m_settings, m_display); }

  kt_testing::TempDirectory m_dir;
  std::string m_install;
  // Must stay declared after m_dir: its initializer uses that path, and reverse destruction then
  // ends this object before the directory's.
  kt_testing::DaemonProcess m_daemon{KT_KTNMD_PATH, Slashed(m_dir), "ktnmd.dat"};
  RecordingErrors m_errors;
  NmAlarmLogSettings m_settings;
  RecordingDisplay m_display;
  ViewerState m_state;
};

const std::string kPort = AlarmLine("10:00:01", "NODE1", "Port 3 down", "FRAD1 port 3");
const std::string kDlci = AlarmLine("10:00:02", "NODE2", "DLCI 16 inactive", "LINK1");
// The lower-case unit is what lets the NODE1 filter show that case is ignored.
const std::string kCpu = AlarmLine("10:00:03", "node1", "CPU load high", "FRAD1");

TEST_F(ReadLogDaemonTest, ReadsTheDayNamedByTheDaemon) {
  StartDaemon("Alarms");
  // Five lines give three alarms: a Log Opened line makes no row, whether it comes first or in the
  // middle.
  WriteFile(LogPath("Alarms"), "05/04/98 09:00:00 Log Opened\r\n" + kPort + "\r\n" + kDlci +
                                   "\r\n05/04/98 12:00:00 Log Opened\r\n" + kCpu + "\r\n");
  Read();
  EXPECT_EQ(m_state.read.fileName, LogPath("Alarms"));
  EXPECT_EQ(m_display.RowLines(), (std::vector<std::string>{kPort, kDlci, kCpu}));
  EXPECT_EQ(m_display.rows[1].unit, "NODE2");
  EXPECT_EQ(m_display.rows[1].element, "LINK1");
  EXPECT_EQ(m_display.dateLabel, "May 04,1998");
  EXPECT_EQ(m_display.countLabel, "3  Alarms");
  EXPECT_EQ(m_display.day, kWednesday);
  EXPECT_EQ(m_state.store.Count(AlarmCategory::PU), 1u);
  EXPECT_TRUE(m_errors.codes.empty());

  // Refresh gives the same lists.
  Read();
  // A second read must replace the lists, not add to them: the count stays 3 and does not become
  // 6.
  EXPECT_EQ(m_display.RowLines(), (std::vector<std::string>{kPort, kDlci, kCpu}));
  EXPECT_EQ(m_state.store.Count(AlarmCategory::All), 3u);
  EXPECT_EQ(m_state.store.Count(AlarmCategory::PortPUDLCI), 3u);
  // The one PU record is left out here, hence 2 of the 3 counted for PortPUDLCI.
  EXPECT_EQ(m_state.store.Count(AlarmCategory::PortDLCI), 2u);

  // The unit filter is applied at read, without regard to case.
  SetUnitFilter(m_state, "NODE1", m_settings, m_display);
  EXPECT_EQ(m_display.RowLines(), (std::vector<std::string>{kPort, kCpu}));
  EXPECT_EQ(m_display.countLabel, "2  Alarms");
  EXPECT_EQ(m_display.caption, "Show All Alarms\r\nShow NODE1 Only");
  EXPECT_TRUE(m_errors.codes.empty());
}

TEST_F(ReadLogDaemonTest, MissingAndEmptyFiles) {
  StartDaemon("Kestrix");
  WriteFile(LogPath("Kestrix"), "1/2/2001 09:00:00 Log Opened\r\n" + kPort + "\r\n");
  Read();
  ASSERT_EQ(m_display.dateLabel, "January 02,2001");

  std::filesystem::remove(LogPath("Kestrix"));
  Read();
  EXPECT_TRUE(m_display.rows.empty());
  EXPECT_FALSE(m_display.scrollBarVisible);
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  // Without a first line there is no new date, so the label of the previous read stays while rows
  // and count are cleared. The empty file below behaves the same.
  EXPECT_EQ(m_display.dateLabel, "January 02,2001");

  WriteFile(LogPath("Kestrix"), "");
  Read();
  EXPECT_TRUE(m_display.rows.empty());
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  EXPECT_EQ(m_display.dateLabel, "January 02,2001");
  EXPECT_TRUE(m_errors.codes.empty());
}

TEST_F(ReadLogDaemonTest, LongBaseNameIsCutToTwentyCharacters) {
  StartDaemon("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // T is the twentieth letter. The count of 1 shows that the log was really read under the cut
  // name, not just named so.
  WriteFile(LogPath("ABCDEFGHIJKLMNOPQRST"), kDlci + "\r\n");
  Read();
  EXPECT_EQ(m_state.read.fileName, LogPath("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(m_display.countLabel, "1  Alarms");
}

TEST_F(ReadLogDaemonTest, WithoutDaemonBothRequestsFailAndThePathIsRelative) {
  // This log lies under install/, which only the daemon could name, so the read looks in the
  // working directory instead and finds no alarms.
  WriteFile(LogPath("Kestrix"), kPort + "\r\n");
  Read();
  // One code for the installation directory and one for the base name, which falls back to
  // Kestrix.
  EXPECT_EQ(m_errors.codes, (std::vector<int>{1, 1}));
  EXPECT_EQ(m_state.read.fileName, "kestrix/Kestrix.WED");
  EXPECT_EQ(m_display.countLabel, "0  Alarms");
  // The wait state must be left as often as it is entered, also when the requests fail.
  EXPECT_EQ(m_display.waitDepth, 0);
}

}  // namespace
