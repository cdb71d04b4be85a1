/*
 * Runs message boxes through a presenter that answers them from a script and appends each one to a
 * log. The tests either build the presenter from a MessageBoxScript or let
 * InstallScriptedMessageBoxesIfAsked take the script from KT_MESSAGE_BOX_LOG and
 * KT_MESSAGE_BOX_ANSWERS, then read the log back as raw text or as LoggedBox records. The
 * variables and the installed presenter belong to the whole process, so the fixture resets them
 * between tests. Exits with a status and writes from several processes at once are tried in child
 * processes.
 */
#include "platform/scripted_message_boxes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/message_box_style.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace platform {
namespace {

class ScriptedMessageBoxesTest : public ::testing::Test {
 protected:
  // Variables inherited from the shell that started the tests would otherwise script the boxes
  // here.
  void SetUp() override {
    unsetenv("KT_MESSAGE_BOX_LOG");
    unsetenv("KT_MESSAGE_BOX_ANSWERS");
  }
  void TearDown() override {
    SetUp();
    // Drops a presenter that the test installed; left in place, it would go on answering the boxes
    // of later tests in the same process.
    SetMessageBoxPresenter({});
  }
  // Stays above m_log, whose initialiser calls File on it: members are initialised in the order of
  // their declaration.
  kt_testing::TempDirectory m_dir;
  std::string m_log = m_dir.File("boxes.log");
};

TEST_F(ScriptedMessageBoxesTest, RecordsEachBoxWithWhatWasAskedAndAnswered) {
  auto presenter = ScriptedMessageBoxPresenter({m_log, {}});
  EXPECT_EQ(presenter({nullptr, "CmdLine = telnet host1\nErrorCode = 0x00000002",
                       "Error Starting Windows Telnet", kBoxOk | kBoxIconError}),
            kAnswerOk);
  // An empty text still takes a line of its own in the log, and the caption of five spaces is kept
  // as it stands, so neither writer nor reader may trim.
  EXPECT_EQ(presenter({nullptr, "", "     ", kBoxYesNo}), kAnswerYes);
  EXPECT_EQ(kt_testing::ReadTextFile(m_log),
            "[Error Starting Windows Telnet]\nCmdLine = telnet host1\nErrorCode = 0x00000002\n"
            "(buttons: OK, icon: error, answer: OK)\n"
            "[     ]\n\n(buttons: YESNO, icon: none, answer: YES)\n");
  // The first text holds a newline, so the reader has to gather all lines between the caption and
  // the buttons line; the newline just before the buttons line is not part of the text.
  const std::vector<LoggedBox> expected = {
      {"Error Starting Windows Telnet", "CmdLine = telnet host1\nErrorCode = 0x00000002", "OK",
       "error", "OK"},
      {"     ", "", "YESNO", "none", "YES"}};
  EXPECT_EQ(ReadMessageBoxLog(m_log), expected);
  EXPECT_TRUE(ReadMessageBoxLog(m_dir.File("missing.log")).empty());
}

// The answers are given in turn across copies of the presenter; once used up, a box gets OK, or
// Yes for a yes/no box.
TEST_F(ScriptedMessageBoxesTest, AnswersInTurnThenTheDefaults) {
  struct Box {
    unsigned style;
    const char* buttons;
    const char* icon;
    const char* answer;
  };
  // The list set below serves boxes 0 to 2. Boxes 3 and 4 find it used up and get YES and OK, so a
  // yes/no box that also has Cancel still defaults to Yes.
  const Box boxes[] = {
      {kBoxOkCancel | kBoxIconWarning, "OKCANCEL", "warning", "CANCEL"},
      {kBoxYesNoCancel | kBoxIconQuestion, "YESNOCANCEL", "question", "NO"},
      {kBoxOk | kBoxIconInformation, "OK", "information", "OK"},
      {kBoxYesNoCancel, "YESNOCANCEL", "none", "YES"},
      {kBoxOkCancel | kBoxIconError, "OKCANCEL", "error", "OK"},
  };
  setenv("KT_MESSAGE_BOX_LOG", m_log.c_str(), 1);
  // The mixed case and the space after the first comma are deliberate input: neither may keep a
  // word from being recognised.
  setenv("KT_MESSAGE_BOX_ANSWERS", "Cancel, NO,ok", 1);
  ASSERT_TRUE(InstallScriptedMessageBoxesIfAsked());
  // Setting a presenter hands back the one it replaces, which is how the test gets hold of the
  // installed one; the next line puts it back.
  const MessageBoxPresenter copy = SetMessageBoxPresenter({});
  SetMessageBoxPresenter(copy);
  std::vector<LoggedBox> expected;
  for (std::size_t i = 0; i < std::size(boxes); ++i) {
    const std::string caption = "box " + std::to_string(i);
    // Odd boxes go to the copy and even ones to the installed presenter. If each copy kept its own
    // place in the list, box 1 would be answered Cancel again instead of No.
    const int answer = i % 2 ? copy({nullptr, "text", caption, boxes[i].style})
                             : ShowMessageBox("text", caption, boxes[i].style);
    expected.push_back({caption, "text", boxes[i].buttons, boxes[i].icon, boxes[i].answer});
    EXPECT_EQ(AnswerName(answer), boxes[i].answer) << caption;
  }
  EXPECT_EQ(ReadMessageBoxLog(m_log), expected);
}

TEST_F(ScriptedMessageBoxesTest, AnswersAloneRecordNothingAndNeitherVariableMeansNoScript) {
  EXPECT_FALSE(MessageBoxScriptFromEnvironment());
  // A log variable that is set but empty counts as unset, so it asks for no script.
  setenv("KT_MESSAGE_BOX_LOG", "", 1);
  EXPECT_FALSE(InstallScriptedMessageBoxesIfAsked());
  setenv("KT_MESSAGE_BOX_ANSWERS", "no", 1);
  const std::optional<MessageBoxScript> script = MessageBoxScriptFromEnvironment();
  ASSERT_TRUE(script);
  EXPECT_FALSE(script->logPath);
  EXPECT_EQ(script->answers, std::vector<int>{kAnswerNo});
}

TEST_F(ScriptedMessageBoxesTest, LogThatCannotBeWrittenIsReportedAndTheBoxStillAnswered) {
  // The temporary stream closes at the end of this statement, so the file is there before the box
  // is shown. A path that leads through a regular file fails for root too, which a read-only
  // directory would not ensure.
  std::ofstream(m_dir.File("plain")) << "not a directory";
  auto presenter = ScriptedMessageBoxPresenter({m_dir.File("plain/boxes.log"), {kAnswerNo}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(presenter({nullptr, "text", "Pellaro", kBoxYesNo}), kAnswerNo);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("KT_MESSAGE_BOX_LOG: cannot append the box \"Pellaro\" to " +
                        m_dir.File("plain/boxes.log")),
            std::string::npos)
      << errors;
}

TEST(ParseMessageBoxAnswers, WordsCaseBlindAndBadWordsNamed) {
  struct Case {
    const char* list;
    // No value means that the whole list is refused; only then is badWord compared.
    std::optional<std::vector<int>> answers;
    const char* badWord;
  };
  // An empty list is valid and holds no answers, but an empty word between commas or after the
  // last one is refused, with an empty bad word. Numbers are refused as well.
  const Case cases[] = {
      {"ok,No, yes ,CANCEL", std::vector<int>{kAnswerOk, kAnswerNo, kAnswerYes, kAnswerCancel}, ""},
      {"", std::vector<int>{}, ""},
      {"yes,maybe", std::nullopt, "maybe"},
      {"ok,,yes", std::nullopt, ""},
      {"ok,", std::nullopt, ""},
      {"1", std::nullopt, "1"},
  };
  for (const Case& c : cases) {
    // Starts as a text that no row expects, so an empty bad word has to come from the parser and
    // cannot be a leftover.
    std::string badWord = "unset";
    EXPECT_EQ(ParseMessageBoxAnswers(c.list, &badWord), c.answers) << c.list;
    if (!c.answers) {
      EXPECT_EQ(badWord, c.badWord) << c.list;
    }
  }
}

using ScriptedMessageBoxesDeathTest = ScriptedMessageBoxesTest;

// Forked, so that the child writes the log of this test's directory.
TEST_F(ScriptedMessageBoxesDeathTest, AnswerThatTheBoxDoesNotOfferEndsTheProgramWithStatus2) {
  GTEST_FLAG_SET(death_test_style, "fast");
  auto presenter = ScriptedMessageBoxPresenter({m_log, {kAnswerOk, kAnswerYes}});
  // Box 1 takes OK, which it offers; box 2 would take YES but has only OK and Cancel. The
  // parentheses in the message are escaped because it is matched as a regular expression.
  EXPECT_EXIT(
      {
        presenter({nullptr, "first", "Kestrix", kBoxOkCancel});
        presenter({nullptr, "second", "Kestrix", kBoxOkCancel | kBoxIconQuestion});
      },
      ::testing::ExitedWithCode(2),
      "KT_MESSAGE_BOX_ANSWERS: answer 2 \\(YES\\) is not a button of box 2 \"Kestrix\" "
      "\\(buttons: OKCANCEL\\)");
  // The child recorded the box it answered, and not the one it refused.
  EXPECT_EQ(ReadMessageBoxLog(m_log).size(), 1u);
}

TEST_F(ScriptedMessageBoxesDeathTest, WordThatIsNotAnAnswerIsAUsageError) {
  // The child is a new run of the test program that comes to the statement through this test
  // again, so it sets the variable for itself and needs nothing from the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("KT_MESSAGE_BOX_ANSWERS", "ok,retry", 1);
  EXPECT_EXIT(InstallScriptedMessageBoxesIfAsked(), ::testing::ExitedWithCode(2),
              "KT_MESSAGE_BOX_ANSWERS: \"retry\" is not an answer");
}

// Several processes share one log; each box is written whole, in one piece.
TEST_F(ScriptedMessageBoxesTest, BoxesOfSeveralProcessesNeverInterleave) {
  constexpr int kProcesses = 4;
  constexpr int kBoxesEach = 200;
  // Makes each entry over 3000 bytes long, so that among the 800 entries one written in pieces
  // would be likely to have another process's output land inside it.
  const std::string longText(3000, 'x');
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto presenter = ScriptedMessageBoxPresenter({m_log, {}});
      for (int i = 0; i < kBoxesEach; ++i)
        presenter({nullptr, longText, "process " + std::to_string(p), kBoxOk});
      // Leaves without running exit handlers or flushing stdio buffers copied from the parent, and
      // keeps the child from going on with the rest of the test.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    // All children must have ended before the log is read, or the count below could come up short.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<LoggedBox> boxes = ReadMessageBoxLog(m_log);
  ASSERT_EQ(boxes.size(), static_cast<std::size_t>(kProcesses * kBoxesEach));
  for (const LoggedBox& box : boxes) {
    EXPECT_EQ(box.text, longText);
    // With position 0, rfind looks at the very start only, so this asks whether the caption begins
    // with the prefix.
    EXPECT_EQ(box.caption.rfind("process ", 0), 0u) << box.caption;
  }
}

}  // namespace
}  // namespace platform
