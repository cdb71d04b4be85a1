/*
 * Checks the log of message boxes in both directions: a presenter appends boxes to a file, and a
 * reader turns that file back into boxes.
 */
#include "telnet_launcher/message_box_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "telnet_launcher/tests/temp_directory.h"

namespace launcher {
namespace {

TEST(MessageBoxLog, AppendsEveryBoxAndAnswersOk) {
  launcher_testing::TempDirectory dir;
  const std::string path = dir.File("boxes.log");
  auto presenter = MessageBoxLogPresenter(path);
  EXPECT_EQ(presenter("CmdLine = telnet host1\nErrorCode = 0x00000002",
                      "Error Starting Windows Telnet", platform::kBoxIconError),
            platform::kAnswerOk);
  EXPECT_EQ(presenter("Window Not Found", "Error Starting Windows Telnet", platform::kBoxOk),
            platform::kAnswerOk);

  std::ifstream in(path);
  std::stringstream raw;
  raw << in.rdbuf();
  // The raw text is pinned as well as the parsed boxes: a caption in brackets opens a box, and the
  // lines up to the next caption are its text, so a text of two lines comes back as one box.
  EXPECT_EQ(raw.str(),
            "[Error Starting Windows Telnet]\nCmdLine = telnet host1\nErrorCode = 0x00000002\n"
            "[Error Starting Windows Telnet]\nWindow Not Found\n");
  const std::vector<LoggedBox> expected = {
      {"Error Starting Windows Telnet", "CmdLine = telnet host1\nErrorCode = 0x00000002"},
      {"Error Starting Windows Telnet", "Window Not Found"}};
  EXPECT_EQ(ReadMessageBoxLog(path), expected);
}

TEST(MessageBoxLog, PathFromEnvironmentAndMissingFileHoldsNoBoxes) {
  // Unset first, so that a value inherited from outside cannot decide the check below.
  unsetenv("KT_MESSAGE_BOX_LOG");
  EXPECT_EQ(MessageBoxLogPath(), std::nullopt);
  setenv("KT_MESSAGE_BOX_LOG", "/tmp/boxes", 1);
  EXPECT_EQ(MessageBoxLogPath(), "/tmp/boxes");
  unsetenv("KT_MESSAGE_BOX_LOG");
  EXPECT_TRUE(ReadMessageBoxLog("/nonexistent/boxes.log").empty());
}

}  // namespace
}  // namespace launcher
