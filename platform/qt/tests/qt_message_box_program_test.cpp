// The GUI programs' message boxes seen from outside: a Qt program shows a real box on a private X
// server, where xdotool finds it by its title and answers it with the keyboard; and the scripted
// boxes of a whole Qt program.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/scripted_message_boxes.h"
#include "testing/child_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"
#include "testing/tied_child.h"
#include "testing/wait_until.h"
#include "testing/xvfb_server.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// What a command prints on stdout.
std::string Output(const std::string& command) {
  std::string output;
  // A command that cannot be started gives an empty string, the same as one that prints nothing.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[1024];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// The probe program showing one box, its output and errors in files of the test's directory.
class MessageBoxProbe {
 public:
  MessageBoxProbe(const std::string& caption, const std::string& text, unsigned style,
                  const kt_testing::TempDirectory& dir)
      : m_out(dir.File("probe.out")), m_err(dir.File("probe.err")) {
    m_process.Start({KT_MESSAGE_BOX_PROBE, caption, text, std::to_string(style)}, {}, m_err, m_out);
  }

  // Waits for the program to end; its exit status, or -1 when it did not end in time.
  int Wait() { return m_process.Wait(10s); }
  std::string Out() const { return kt_testing::ReadTextFile(m_out); }
  std::string Err() const { return kt_testing::ReadTextFile(m_err); }

 private:
  std::string m_out;
  std::string m_err;
  kt_testing::ChildProcess m_process;
};

// The window ids that xdotool finds with `arguments`, once there is one.
std::vector<std::string> FindWindows(const std::string& arguments) {
  std::vector<std::string> windows;
  kt_testing::WaitUntil(
      [&] {
        std::istringstream found(Output("xdotool search " + arguments + " 2>/dev/null"));
        for (std::string id; found >> id;) windows.push_back(id);
        return !windows.empty();
      },
      10s);
  return windows;
}

class RealBoxOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kt_testing::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (kt_testing::FindOnPath("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(m_server.Start());
    setenv("DISPLAY", m_server.DisplayName().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("KT_MESSAGE_BOX_LOG");
    unsetenv("KT_MESSAGE_BOX_ANSWERS");
  }
  void TearDown() override { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

  kt_testing::XvfbServer m_server;
  kt_testing::TempDirectory m_dir;
};

// The box's title on the server is the caption exactly; the keys answer it as a user would.
TEST_F(RealBoxOnX, TitleIsTheCaptionAndKeysAnswer) {
  const struct {
    const char* caption;
    // Quoted for the shell and anchored at both ends, so a longer title that merely contains the
    // caption does not match.
    const char* titleRegex;
    unsigned style;
    const char* key;
    int answer;
  } cases[] = {
      // Escape does not answer a yes/no box; Return then gives its default, Yes.
      {"     ", "'^     $'", kBoxYesNo | kBoxIconQuestion, "Escape Return", kAnswerYes},
      {"Kestrix", "'^Kestrix$'", kBoxOkCancel, "Return", kAnswerOk},
      {"Save [*] now", "'^Save \\[\\*\\] now$'", kBoxYesNoCancel | kBoxIconWarning, "Escape",
       kAnswerCancel},
  };
  for (const auto& c : cases) {
    MessageBoxProbe probe(c.caption, "Could not create printer DC", c.style, m_dir);
    const std::vector<std::string> windows =
        FindWindows(std::string("--onlyvisible --name ") + c.titleRegex);
    // Stops here when there is no window, because windows[0] is used next.
    ASSERT_EQ(windows.size(), 1u) << "caption \"" << c.caption << "\"";
    EXPECT_EQ(Output("xdotool getwindowname " + windows[0]), std::string(c.caption) + "\n");
    // The keys go to whichever window has the focus, so --sync must first wait for the box to get
    // it. `key` may hold several keys, sent in order, as in "Escape Return".
    EXPECT_EQ(std::system(("xdotool windowfocus --sync " + windows[0] + " key " + c.key).c_str()),
              0);
    EXPECT_EQ(probe.Wait(), 0) << probe.Err();
    EXPECT_EQ(probe.Out(), "answer=" + std::to_string(c.answer) + "\n") << c.caption;
  }
}

class ScriptedBoxesOfAQtProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("KT_MESSAGE_BOX_LOG");
    unsetenv("KT_MESSAGE_BOX_ANSWERS");
  }
  void TearDown() override { SetUp(); }
  kt_testing::TempDirectory m_dir;
};

TEST_F(ScriptedBoxesOfAQtProgram, AnswersFromTheListAndRecordsTheBox) {
  setenv("KT_MESSAGE_BOX_LOG", m_dir.File("boxes.log").c_str(), 1);
  setenv("KT_MESSAGE_BOX_ANSWERS", "Cancel", 1);
  MessageBoxProbe probe("Kestrix", "Print the selection?", kBoxOkCancel | kBoxIconQuestion, m_dir);
  EXPECT_EQ(probe.Wait(), 0) << probe.Err();
  EXPECT_EQ(probe.Out(), "answer=2\n");
  // The log holds the answer in capitals although the variable said "Cancel".
  const std::vector<LoggedBox> expected = {
      {"Kestrix", "Print the selection?", "OKCANCEL", "question", "CANCEL"}};
  EXPECT_EQ(ReadMessageBoxLog(m_dir.File("boxes.log")), expected);
}

TEST_F(ScriptedBoxesOfAQtProgram, AnswerThatTheBoxDoesNotOfferEndsTheProgramWithStatus2) {
  setenv("KT_MESSAGE_BOX_ANSWERS", "no", 1);
  MessageBoxProbe probe("Pellaro", "Nm Error: error = 1", kBoxOk, m_dir);
  EXPECT_EQ(probe.Wait(), 2);
  // The program ends before it prints an answer, so stdout stays empty and the reason is on
  // stderr. Answers and boxes are both counted from 1 there.
  EXPECT_EQ(probe.Out(), "");
  EXPECT_NE(probe.Err().find("KT_MESSAGE_BOX_ANSWERS: answer 1 (NO) is not a button of box 1 "
                             "\"Pellaro\" (buttons: OK)"),
            std::string::npos)
      << probe.Err();
}

}  // namespace
}  // namespace platform
