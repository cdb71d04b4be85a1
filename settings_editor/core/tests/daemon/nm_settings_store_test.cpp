// The program's store over the real network-manager client, against a peer that answers each key
// with its own outcome: which reads count as the daemon's value, and what that means for the save.
// The client is shared and lives for the whole process, so each test needs a process of its own,
// as ctest runs them.

#include "settings_editor/core/nm_settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/nm_client.h"
#include "runtime/testing/scripted_peer.h"
#include "settings_editor/core/customization_model.h"
#include "settings_editor/core/testing/fake_settings_page.h"
#include "testing/temp_directory.h"

namespace {

using kt_testing::TempDirectory;

class ErrorCounter : public NmErrorHandler {
 public:
  void OnNmError(int code) override { m_codes.push_back(code); }
  std::vector<int> m_codes;
};

// The key of a request body: after the procedure number and the section.
std::string KeyOf(const Bytes& body) {
  std::size_t at = 4;
  for (int field = 0; field < 2; ++field) {
    if (at + 2 > body.size()) return {};
    const std::size_t length = std::size_t{body[at]} << 8 | body[at + 1];
    if (at + 2 + length > body.size()) return {};
    if (field == 1) return std::string(body.begin() + at + 2, body.begin() + at + 2 + length);
    at += 2 + length;
  }
  return {};
}

std::int32_t ProcedureOf(const Bytes& body) {
  if (body.size() < 4) return 0;
  return static_cast<std::int32_t>(std::uint32_t{body[0]} << 24 | std::uint32_t{body[1]} << 16 |
                                   std::uint32_t{body[2]} << 8 | body[3]);
}

// Every read is answered with the value 42 and the result code that its key names; "Closed"
// closes the connection instead, as a daemon that goes away. Writes succeed.
PeerReply Answer(const Bytes& body) {
  const std::string key = KeyOf(body);
  if (key == "Closed") return PeerReply().Close();
  int code = 0;
  if (key == "Positive" || key == "PollInterval") code = 5;
  if (key == "Negative") code = -1;
  BodyBuilder reply;
  reply.Int32(code);
  if (ProcedureOf(body) == 701) {
    reply.Int32(42);
  } else {
    reply.Bool(true);
  }
  return PeerReply::Whole(reply);
}

class NmSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (NmSharedClient() != nullptr) GTEST_SKIP() << "needs a process of its own";
    setenv("TEMP", m_dir.Path().c_str(), 1);
    setenv("KT_PROFILE_DIR", m_dir.Path().c_str(), 1);
    NmSetErrorHandler(&m_errors);
  }
  void TearDown() override {
    NmSetErrorHandler(nullptr);
    unsetenv("TEMP");
    unsetenv("KT_PROFILE_DIR");
  }
  void StartPeer() {
    m_peer.SetResponder(Answer);
    ASSERT_TRUE(m_peer.WriteLocatorFile(m_dir.File("ktnmd.dat")));
  }

  TempDirectory m_dir;
  ErrorCounter m_errors;
  ScriptedPeer m_peer;
  NmSettingsStore m_store;
};

// A positive result code still brings the daemon's answer, but the daemon has refused the
// request, so the value is not taken for what it holds.
TEST_F(NmSettingsStoreTest, OnlyAReadThatSucceedsGivesTheDaemonsValue) {
  const struct {
    const char* key;
    bool reachable;
    int value;
    bool fromStore;
    std::vector<int> reports;
  } cases[] = {
      {"Missing", false, 7, false, {1}},   {"Ok", true, 42, true, {}},
      {"Positive", true, 42, false, {2}},  {"Negative", true, 7, false, {2}},
      {"OkAgain", true, 42, true, {}},     {"Closed", true, 7, false, {}},
      {"AfterClosed", true, 7, false, {}},
  };
  bool started = false;
  for (const auto& c : cases) {
    if (c.reachable && !started) {
      StartPeer();
      started = true;
    }
    m_errors.m_codes.clear();
    const SettingsStore::Read read = m_store.ReadInt("SNMP", c.key, 7);
    EXPECT_EQ(read.value, c.value) << c.key;
    EXPECT_EQ(read.fromStore, c.fromStore) << c.key;
    EXPECT_EQ(m_errors.m_codes, c.reports) << c.key;
  }
}

TEST_F(NmSettingsStoreTest, RowRefusedAtLoadIsWrittenOnlyWhenChanged) {
  StartPeer();
  for (const bool change : {false, true}) {
    CustomizationModel model(m_store);
    std::array<FakeSettingsPage, kPageCount> pages;
    for (int page = 0; page < kPageCount; ++page) model.SetPage(page, &pages[page]);
    model.LoadAllSettings();
    for (int page = 0; page < kPageCount; ++page) model.FillPage(page);
    // The value of the refused read is shown.
    EXPECT_EQ(pages[0].ControlText(1001), "42");
    if (change) pages[0].SetControlText(1001, "300");
    for (int page = 0; page < kPageCount; ++page) model.CollectPage(page);
    const std::size_t before = m_peer.Requests().size();
    model.SaveAllSettings();
    std::vector<std::string> keys;
    const auto requests = m_peer.Requests();
    for (std::size_t i = before; i < requests.size(); ++i) keys.push_back(KeyOf(requests[i]));
    ASSERT_EQ(keys.size(), change ? 29u : 28u) << change;
    EXPECT_EQ(keys[0], change ? "PollInterval" : "QueryTimeOut") << change;
  }
}

}  // namespace
