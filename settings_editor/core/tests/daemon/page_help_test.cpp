// The help location as ktnmd answers it, against a recording peer in ktnmd's place: the request
// (710, selector 4, the document), and an answer longer than a path of this platform cut, never
// overrun. Without a process manager the help viewer is not started and nothing else happens.

#include "settings_editor/core/page_help.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "runtime/nm_client.h"
#include "runtime/testing/scripted_peer.h"
#include "testing/temp_directory.h"

namespace {

class PageHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (NmSharedClient() != nullptr) GTEST_SKIP() << "needs a process of its own";
    setenv("TEMP", m_dir.Path().c_str(), 1);
    setenv("KT_PROFILE_DIR", m_dir.Path().c_str(), 1);
    ASSERT_TRUE(m_peer.WriteLocatorFile(m_dir.File("ktnmd.dat")));
  }
  void TearDown() override {
    unsetenv("TEMP");
    unsetenv("KT_PROFILE_DIR");
  }
  void Answer(const std::string& location) {
    m_peer.SetResponder([location](const Bytes&) {
      return PeerReply::Whole(BodyBuilder().Int32(0).String(location));
    });
  }

  kt_testing::TempDirectory m_dir;
  ScriptedPeer m_peer;
};

struct LocationCase {
  std::size_t answered;
  std::size_t kept;
};

class PageHelpLocationTest : public PageHelpTest,
                             public ::testing::WithParamInterface<LocationCase> {};

TEST_P(PageHelpLocationTest, LocationIsKeptWholeUpToAPathsRoomAndCutBeyond) {
  const std::string answered(GetParam().answered, 'd');
  Answer(answered);
  const std::string location = QueryHelpLocation("InstallScheduler.htm");
  EXPECT_EQ(location, answered.substr(0, GetParam().kept));

  const std::vector<Bytes> requests = m_peer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], BodyBuilder().Int32(710).Int32(4).String("InstallScheduler.htm").Body());
}

// 52 is where a buffer of the original's size would already have cut.
INSTANTIATE_TEST_SUITE_P(Lengths, PageHelpLocationTest,
                         ::testing::Values(LocationCase{0, 0}, LocationCase{52, 52},
                                           LocationCase{4095, 4095}, LocationCase{4096, 4095},
                                           LocationCase{9000, 4095}));

TEST_F(PageHelpTest, WithoutProcessManagerHelpAsksTheLocationAndStartsNothing) {
  Answer("/opt/tavrin/help/LLC2.htm");
  OpenPageHelp("LLC2.htm");
  EXPECT_EQ(m_peer.Requests().size(), 1u);
}

}  // namespace
