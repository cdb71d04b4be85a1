// The model with the program's store: the real network-manager client, against the real ktnmd
// for what the daemon ends up holding, and against a recording peer for the order of requests.
// The client is shared and lives for the whole process, so each test needs a process of its own,
// as ctest runs them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/community_key.h"
#include "runtime/nm_client.h"
#include "runtime/testing/scripted_peer.h"
#include "settings_editor/core/customization_model.h"
#include "settings_editor/core/nm_settings_store.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/testing/expected_requests.h"
#include "settings_editor/core/testing/fake_settings_page.h"
#include "settings_editor/core/testing/recorded_request.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace {

using kt_testing::DaemonProcess;
using kt_testing::TempDirectory;
using kt_testing::WriteTextFile;

// Stands in for the sheet's "Nm Error" box.
class ErrorCounter : public NmErrorHandler {
 public:
  void OnNmError(int code) override { m_codes.push_back(code); }
  std::vector<int> m_codes;
};

// Sent with a read to tell "not stored" from any stored value.
constexpr int kNotStored = -424242;

class CustomizationModelDaemonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A client that already exists would have been set up with another test's directory, and it
    // cannot be replaced within the process, so the test is skipped instead of run against it.
    if (NmSharedClient() != nullptr) GTEST_SKIP() << "needs a process of its own";
    // Both variables must be set before the first request goes through the client. They name the
    // test's own directory, where the daemon or the peer leaves ktnmd.dat.
    setenv("TEMP", m_dir.Path().c_str(), 1);
    setenv("KT_PROFILE_DIR", m_dir.Path().c_str(), 1);
    NmSetErrorHandler(&m_errors);
    for (int page = 0; page < kPageCount; ++page) m_model.SetPage(page, &m_pages[page]);
  }
  void TearDown() override {
    // TearDown also runs after a skip and after tests that never start a daemon, so the flag
    // decides whether there is one to stop.
    if (m_daemonStarted) m_daemon.Stop();
    // The handler is registered process-wide but is a member of this fixture, so the pointer has
    // to go before the fixture does.
    NmSetErrorHandler(nullptr);
    // TEMP also places the next test's directory; this one goes with the fixture.
    unsetenv("TEMP");
    unsetenv("KT_PROFILE_DIR");
  }

  // Puts the seed in a file that ktnmd imports as it starts, so the values are in its store before
  // the first request. Called after a load, it also serves the case where the daemon appears late.
  void StartDaemon(const std::string& seed) {
    ASSERT_TRUE(WriteTextFile(m_dir.File("seed.ini"), seed));
    ASSERT_TRUE(m_daemon.Start(
        {"--store", m_dir.File("store.db"), "--port", "0", "--import", m_dir.File("seed.ini")}))
        << m_daemon.StderrText();
    m_daemonStarted = true;
  }
  // The load brings the values into the model and FillPage then shows what the model holds, so the
  // order matters: a page filled first would show nothing of the load.
  void LoadAndShowAll() {
    m_model.LoadAllSettings();
    for (int page = 0; page < kPageCount; ++page) m_model.FillPage(page);
  }
  // Reads the controls back into the model. Edits made on a page count for Modified and for the
  // save only after this.
  void CollectAll() {
    for (int page = 0; page < kPageCount; ++page) m_model.CollectPage(page);
  }
  // Asks the daemon through the client directly, past the model and its store, so the answer shows
  // what was really saved and not what the model believes.
  static int Stored(const char* section, const char* key) {
    return NmGetIntSetting(section, key, kNotStored);
  }

  // The order of these members matters: m_daemon is built with the path of m_dir, and m_model with
  // m_store, so m_dir and m_store have to stay above them.
  TempDirectory m_dir;
  DaemonProcess m_daemon{KT_KTNMD_PATH, m_dir.Path(), "ktnmd.dat"};
  bool m_daemonStarted = false;
  ErrorCounter m_errors;
  NmSettingsStore m_store;
  CustomizationModel m_model{m_store};
  std::array<FakeSettingsPage, kPageCount> m_pages;
};

TEST_F(CustomizationModelDaemonTest, LoadShowsWhatKtnmdHoldsAndSaveStoresEveryRow) {
  StartDaemon(
      "[SNMP]\nPollInterval=300\nFrapTimeout=4500\n[NetServe]\nNetLLC=1\nBroadcastType=2\n"
      "[KTAlarms]\nLogAlarms=0\n");
  LoadAndShowAll();
  EXPECT_TRUE(m_errors.m_codes.empty());
  for (const SettingRow& row : kCatalogue) {
    if (row.kind != SettingKind::Community) {
      EXPECT_TRUE(m_model.ReadFromStore(row.setting)) << row.key;
    }
  }
  EXPECT_EQ(m_pages[0].ControlText(frad_snmp_control::kPollInterval), "300");
  EXPECT_EQ(m_pages[1].ControlText(frap_snmp_control::kQueryTimeout), "4500");
  EXPECT_EQ(m_pages[1].ControlText(frap_snmp_control::kFullPoll), "10");
  EXPECT_EQ(m_pages[2].Check(llc2_control::kLlcEnabled), 1);
  EXPECT_EQ(m_pages[2].Check(llc2_control::kSingleRouteSingleReturn), 1);
  EXPECT_EQ(m_pages[2].Check(llc2_control::kAllRoutes), 0);
  EXPECT_EQ(m_pages[5].Check(misc_control::kLogAlarms), 0);

  m_pages[0].SetControlText(frad_snmp_control::kQueryRetries, "007");
  CollectAll();
  ASSERT_TRUE(m_model.Modified());
  m_model.SaveAllSettings();

  EXPECT_EQ(Stored("SNMP", "QueryRetry"), 7);
  EXPECT_EQ(Stored("SNMP", "PollInterval"), 300);
  EXPECT_EQ(Stored("NetServe", "BroadcastType"), 2);
  // Rows that held nothing get the default they showed.
  EXPECT_EQ(Stored("SNMP", "FrapFullPollInterval"), 10);
  EXPECT_EQ(Stored("Bootp", "AutoStart"), 1);
  EXPECT_EQ(Stored("AutoInstall", "MaxInProgress"), 2);
  EXPECT_EQ(NmGetIntSetting("NetMgr", "FradCommunity", kNotStored), kNotStored);
  EXPECT_TRUE(m_errors.m_codes.empty());
}

TEST_F(CustomizationModelDaemonTest, UnreachableGivesTwentyNineDefaultsAndReports) {
  LoadAndShowAll();
  EXPECT_EQ(m_errors.m_codes, std::vector<int>(29, 1));
  for (const SettingRow& row : kCatalogue) {
    EXPECT_FALSE(m_model.ReadFromStore(row.setting)) << row.key;
    if (row.kind == SettingKind::Number) {
      EXPECT_EQ(m_pages[row.page].ControlText(row.controls[0]), std::to_string(row.defaultValue))
          << row.key;
    } else if (row.kind == SettingKind::Flag) {
      EXPECT_EQ(m_pages[row.page].Check(row.controls[0]), row.defaultValue) << row.key;
    }
  }
  EXPECT_EQ(m_pages[2].Check(llc2_control::kAllRoutes), 1);
}

TEST_F(CustomizationModelDaemonTest, UnreachableAtLoadReachableAtSaveKeepsWhatKtnmdHolds) {
  LoadAndShowAll();
  ASSERT_EQ(m_errors.m_codes.size(), 29u);
  StartDaemon("[SNMP]\nPollInterval=300\nQueryRetry=4\n[NetServe]\nBroadcastType=2\n");
  m_pages[0].SetControlText(frad_snmp_control::kQueryRetries, "5");
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "pub");
  m_pages[3].SetControlText(connect_control::kOutstandingRequests, "250");
  CollectAll();
  m_model.SaveAllSettings();
  EXPECT_EQ(m_errors.m_codes.size(), 29u);
  EXPECT_EQ(Stored("SNMP", "QueryRetry"), 5);
  EXPECT_EQ(Stored("SNMP", "MaxOutRequests"), 250);
  EXPECT_EQ(Stored("SNMP", "PollInterval"), 300);
  EXPECT_EQ(Stored("NetServe", "BroadcastType"), 2);
  EXPECT_EQ(Stored("SNMP", "FrapTimeout"), kNotStored);
  EXPECT_EQ(Stored("Bootp", "AutoStart"), kNotStored);
  char community[32] = {};
  NmGetStringSetting("NetMgr", "FradCommunity", "", community, sizeof community - 1);
  ScrambleCommunity(community);
  EXPECT_STREQ(community, "pub");
}

TEST_F(CustomizationModelDaemonTest, CommunityIsStoredScrambledOnlyWhenOneIsHeld) {
  StartDaemon("[NetMgr]\nFradCommunity=earlier\n");
  LoadAndShowAll();
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "public");
  m_model.CollectPage(0);
  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "");
  m_model.CollectPage(0);
  ASSERT_TRUE(m_model.Modified());
  m_model.SaveAllSettings();
  char community[32] = {};
  NmGetStringSetting("NetMgr", "FradCommunity", "", community, sizeof community - 1);
  EXPECT_STREQ(community, "earlier");

  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "public");
  m_model.CollectPage(0);
  m_model.SaveAllSettings();
  NmGetStringSetting("NetMgr", "FradCommunity", "", community, sizeof community - 1);
  EXPECT_STRNE(community, "public");
  ScrambleCommunityText(community, kDefaultCommunityKey);
  EXPECT_STREQ(community, "public");
}

// A recording peer that answers as ktnmd would: reads give the default they carry, writes
// succeed.
class CustomizationRequestOrderTest : public CustomizationModelDaemonTest {
 protected:
  void SetUp() override {
    CustomizationModelDaemonTest::SetUp();
    // The skip in the base class returns from its own SetUp only, so this one has to look for it
    // and stop as well.
    if (IsSkipped()) return;
    m_peer.SetResponder([](const Bytes& body) {
      const RecordedRequest request(body);
      BodyBuilder reply;
      reply.Int32(0);
      if (request.procedure == 701) {
        // BroadcastType is answered with 2 instead of its default, so the test can tell an answer
        // that was used from a default that was merely kept.
        reply.Int32(request.key == "BroadcastType" ? 2 : request.value);
      } else {
        reply.Bool(true);
      }
      return PeerReply::Whole(reply);
    });
    // The client finds the peer through this file, so it is written after the responder is in
    // place.
    ASSERT_TRUE(m_peer.WriteLocatorFile(m_dir.File("ktnmd.dat")));
  }
  // The peer's list grows during the whole test; `from` skips what was checked before. After 29
  // reads, Requests(29) gives the writes alone.
  std::vector<RecordedRequest> Requests(std::size_t from) {
    m_bodies = m_peer.Requests();
    std::vector<RecordedRequest> requests;
    for (std::size_t i = from; i < m_bodies.size(); ++i) requests.emplace_back(m_bodies[i]);
    return requests;
  }

  ScriptedPeer m_peer;
  std::vector<Bytes> m_bodies;
};

TEST_F(CustomizationRequestOrderTest, LoadAndSaveReachTheDaemonInTheirOrder) {
  LoadAndShowAll();
  const auto reads = Requests(0);
  ASSERT_EQ(reads.size(), std::size(kExpectedLoad));
  for (std::size_t i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(reads[i].procedure, 701) << i;
    EXPECT_EQ(reads[i].section, kExpectedLoad[i].section) << i;
    EXPECT_EQ(reads[i].key, kExpectedLoad[i].key) << i;
    EXPECT_EQ(reads[i].value, kExpectedLoad[i].defaultValue) << kExpectedLoad[i].key;
  }
  EXPECT_EQ(m_pages[2].Check(llc2_control::kSingleRouteSingleReturn), 1);

  // Nothing changed: the model stays unmodified, so the sheet writes nothing.
  CollectAll();
  EXPECT_FALSE(m_model.Modified());

  m_pages[0].SetControlText(frad_snmp_control::kCommunityFirst, "ab");
  m_pages[1].SetControlText(frap_snmp_control::kGroupDelay, "2500");
  m_pages[5].SetCheck(misc_control::kBootpServer, 0);
  CollectAll();
  ASSERT_TRUE(m_model.Modified());
  m_model.SaveAllSettings();
  const auto writes = Requests(reads.size());
  // Every row goes back with the default that the peer answered, except the two changed ones and
  // BroadcastType, which the peer answered with 2.
  const std::map<std::string, int> notDefault = {
      {"FrapDelay", 2500}, {"BroadcastType", 2}, {"AutoStart", 0}};
  ASSERT_EQ(writes.size(), std::size(kExpectedSaveOrder) + 1);
  char scrambled[] = "ab";
  ScrambleCommunityText(scrambled, kDefaultCommunityKey);
  EXPECT_EQ(writes[0].procedure, 712);
  EXPECT_EQ(writes[0].section, "NetMgr");
  EXPECT_EQ(writes[0].key, "FradCommunity");
  EXPECT_EQ(writes[0].text, scrambled);
  for (std::size_t i = 0; i < std::size(kExpectedSaveOrder); ++i) {
    const char* key = kExpectedSaveOrder[i].key;
    const auto it = notDefault.find(key);
    EXPECT_EQ(writes[i + 1].procedure, 711) << i;
    EXPECT_EQ(writes[i + 1].section, kExpectedSaveOrder[i].section) << i;
    EXPECT_EQ(writes[i + 1].key, key) << i;
    EXPECT_EQ(writes[i + 1].value, it == notDefault.end() ? ExpectedDefault(key) : it->second)
        << key;
  }
  EXPECT_TRUE(m_errors.m_codes.empty());
}

}  // namespace
