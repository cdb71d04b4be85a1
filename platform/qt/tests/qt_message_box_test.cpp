/*
 * Opens real modal boxes inside the test process and answers them from timers, because
 * ShowMessageBox returns only once the box is answered. A test therefore queues its answering
 * callback first and then shows the box, whose own event loop runs the callback. AnswerNextBox is
 * that callback for the plain cases and fills a SeenBox, which the test compares after the call
 * returns. The last test needs no timer, as the scripted presenter answers by itself.
 */
#include "platform/qt/qt_message_box.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <thread>

#include "platform/message_box_style.h"
#include "platform/qt/qt_message_facility.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/testing/test_application.h"
#include "platform/scripted_message_boxes.h"
#include "platform/testing/facility_scenarios.h"
#include "testing/temp_directory.h"

namespace platform {
namespace {

QMessageBox* OpenBox() {
  return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// What the open box showed, seen when it was open.
struct SeenBox {
  QString title;
  // Taken from the native window handle, where Qt has already worked out its [*] placeholder; the
  // title above is the raw string that was set.
  QString shownTitle;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QWidget* parent = nullptr;
};

// Waits for the box to open, notes what it shows and answers it: a click on `click`, or Escape
// when that is NoButton.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton click) {
  QTimer::singleShot(5, [&seen, click] {
    QMessageBox* box = OpenBox();
    // The timer can fire before the box is up, so it is queued again for 5 ms later until one is
    // visible.
    if (box == nullptr || !box->isVisible()) return AnswerNextBox(seen, click);
    seen.title = box->windowTitle();
    seen.shownTitle = box->windowHandle() ? box->windowHandle()->title() : QString();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons())
      seen.buttons.push_back(box->standardButton(button));
    // Sorted by enum value, which gives Ok, Yes, No, Cancel, so that the comparison does not
    // depend on the order in which the box lists its buttons.
    std::sort(seen.buttons.begin(), seen.buttons.end());
    seen.defaultButton = box->standardButton(box->defaultButton());
    seen.parent = box->parentWidget();
    // For looking at: with $KT_SCREENSHOT_DIR, a picture of every box these tests open.
    static int boxNumber = 0;
    WriteScreenshotIfAsked(box, "qt_message_box_test", "box" + std::to_string(++boxNumber));
    // The answer comes last because it ends the modal call, after which the box must not be read.
    if (click == QMessageBox::NoButton)
      QTest::keyClick(box, Qt::Key_Escape);
    else
      box->button(click)->click();
  });
}

class QtMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    // Cleared before the presenter is installed, because either variable would make that call
    // install the scripted one and no box would open.
    unsetenv("KT_MESSAGE_BOX_LOG");
    unsetenv("KT_MESSAGE_BOX_ANSWERS");
    InstallQtMessageBoxPresenter();
  }
  void TearDown() override { SetMessageBoxPresenter({}); }
};

TEST_F(QtMessageBoxTest, ButtonsIconsAndAnswersOfEveryStyle) {
  using B = QMessageBox;
  struct Case {
    unsigned style;
    QList<B::StandardButton> buttons;  // in the order of their values
    B::Icon icon;
    B::StandardButton click;  // NoButton: Escape
    int answer;
  };
  // Escape gives Ok where that is the only button and Cancel where there is one. The yes/no rows
  // click instead, as Escape would leave the box open.
  const Case cases[] = {
      {kBoxOk, {B::Ok}, B::NoIcon, B::Ok, kAnswerOk},
      {kBoxOk | kBoxIconError, {B::Ok}, B::Critical, B::NoButton, kAnswerOk},
      {kBoxOkCancel | kBoxIconQuestion, {B::Ok, B::Cancel}, B::Question, B::Ok, kAnswerOk},
      {kBoxOkCancel | kBoxIconWarning, {B::Ok, B::Cancel}, B::Warning, B::NoButton, kAnswerCancel},
      {kBoxYesNo | kBoxIconInformation, {B::Yes, B::No}, B::Information, B::No, kAnswerNo},
      {kBoxYesNo, {B::Yes, B::No}, B::NoIcon, B::Yes, kAnswerYes},
      {kBoxYesNoCancel | kBoxIconQuestion,
       {B::Yes, B::No, B::Cancel},
       B::Question,
       B::Cancel,
       kAnswerCancel},
      {kBoxYesNoCancel, {B::Yes, B::No, B::Cancel}, B::NoIcon, B::NoButton, kAnswerCancel},
  };
  for (const Case& c : cases) {
    SeenBox seen;
    AnswerNextBox(seen, c.click);
    EXPECT_EQ(ShowMessageBox("Nm Error: error = 2\n<b>not markup</b>", "Pellaro", c.style),
              c.answer)
        << "style " << c.style;
    EXPECT_EQ(seen.buttons, c.buttons) << "style " << c.style;
    EXPECT_EQ(seen.icon, c.icon) << "style " << c.style;
    // The default is the first button by value, so kBoxYesNoCancel expects Yes out of Yes, No,
    // Cancel.
    EXPECT_EQ(seen.defaultButton, c.buttons.front()) << "style " << c.style;
    EXPECT_EQ(seen.text, "Nm Error: error = 2\n<b>not markup</b>");
    EXPECT_EQ(seen.title, "Pellaro");
    EXPECT_EQ(seen.parent, nullptr);
  }
}

// Escape does nothing on a yes/no box: the box stays open until a button is clicked.
TEST_F(QtMessageBoxTest, EscapeDoesNotAnswerAYesNoBox) {
  bool openAfterEscape = false;
  QTimer::singleShot(5, [&openAfterEscape] {
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    // Looks again 20 ms later, so that a box closing on Escape would have had time to go; the
    // click on Yes then lets ShowMessageBox return.
    QTimer::singleShot(20, [&openAfterEscape] {
      QMessageBox* stillOpen = OpenBox();
      openAfterEscape = stillOpen != nullptr && stillOpen->isVisible();
      if (stillOpen != nullptr) stillOpen->button(QMessageBox::Yes)->click();
    });
  });
  EXPECT_EQ(ShowMessageBox("Save Changes?", "     ", kBoxYesNo | kBoxIconQuestion), kAnswerYes);
  EXPECT_TRUE(openAfterEscape);
}

TEST_F(QtMessageBoxTest, CaptionIsTheTitleExactlyAndTheOwnerIsTheParent) {
  QWidget owner;
  owner.show();
  for (const char* caption : {"     ", "Error [*] here", ""}) {
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    EXPECT_EQ(ShowOwnedMessageBox(&owner, "text", caption, kBoxOk), kAnswerOk);
    // Qt drops a lone [*] from the title it shows, so only the shown title proves that the caption
    // came through whole.
    EXPECT_EQ(seen.shownTitle.toStdString(), caption);
    EXPECT_EQ(seen.parent, &owner);
  }
}

// While a box is open, our messages keep flowing: a datagram's readiness and a message posted
// from another thread both reach their window before the box is closed.
TEST_F(QtMessageBoxTest, OurMessagesFlowWhileABoxIsOpen) {
  InstallFacility(MakeQtMessageFacility());
  const MessageId event = RegisterMessage("wm_Event");
  testing::Recorder recorder;
  const WindowHandle window = testing::MakeRecordingWindow(recorder);
  const int receiver = BoundLoopbackSocket(SOCK_DGRAM, 0);
  ASSERT_GE(receiver, 0);
  const int sender = NewSocket(SOCK_DGRAM);
  sockaddr_in address = LoopbackAddress(BoundPort(receiver));
  ASSERT_TRUE(Facility().SelectSocketEvents(receiver, window, event, kSocketReadable));

  std::vector<bool> boxOpenAtMessage;
  // The datagram's message and the posted one can come in either order, so the box is closed by
  // count, at the second message, and not by kind.
  recorder.onMessage = [&](const Message& message) {
    boxOpenAtMessage.push_back(OpenBox() != nullptr && OpenBox()->isVisible());
    if (message.message == event) {
      char buffer[16];
      RecvFrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr);
    }
    if (recorder.messages.size() == 2) OpenBox()->button(QMessageBox::No)->click();
  };
  std::thread poster;
  // A std::function, so that the lambda can queue itself again; it is captured by reference and
  // must live until ShowMessageBox returns.
  std::function<void()> whenOpen = [&] {
    if (OpenBox() == nullptr || !OpenBox()->isVisible()) {
      QTimer::singleShot(5, whenOpen);
      return;
    }
    sendto(sender, "ShowUnit", 8, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    poster = std::thread([window] { Facility().PostMessage(window, 0x400, 7, 0); });
  };
  QTimer::singleShot(0, whenOpen);
  EXPECT_EQ(ShowMessageBox("Delete the filter?", "Kestrix", kBoxYesNo), kAnswerNo);
  // The box closes only after the posted message has come, so the thread has been started by now.
  // It must be joined before poster is destroyed, or the program is terminated.
  poster.join();
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(boxOpenAtMessage, (std::vector<bool>{true, true}));
  Facility().DestroyWindow(window);
  CloseSocket(receiver);
  close(sender);
  InstallFacility(nullptr);
}

TEST_F(QtMessageBoxTest, EitherScriptVariableInstallsTheScriptedPresenter) {
  kt_testing::TempDirectory dir;
  setenv("KT_MESSAGE_BOX_LOG", dir.File("boxes.log").c_str(), 1);
  InstallQtMessageBoxPresenter();
  // With only the log set there is no list of answers, and the box gets Yes.
  EXPECT_EQ(ShowOwnedMessageBox(nullptr, "text", "Kestrix", kBoxYesNoCancel), kAnswerYes);
  unsetenv("KT_MESSAGE_BOX_LOG");
  setenv("KT_MESSAGE_BOX_ANSWERS", "cancel", 1);
  InstallQtMessageBoxPresenter();
  EXPECT_EQ(ShowOwnedMessageBox(nullptr, "text", "Kestrix", kBoxOkCancel), kAnswerCancel);
  unsetenv("KT_MESSAGE_BOX_ANSWERS");
  // The log variable was unset before the second box, so just the first one is in the file.
  EXPECT_EQ(ReadMessageBoxLog(dir.File("boxes.log")).size(), 1u);
}

}  // namespace
}  // namespace platform
