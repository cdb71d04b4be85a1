/*
 * Puts a recording presenter over another one and checks the answers, the recorded requests and
 * the return to the outer presenter at the end of the scope.
 */
#include "platform/testing/recorded_message_boxes.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(RecordedMessageBoxes, RecordsEveryBoxAnswersInTurnAndRestoresThePresenterBefore) {
  int outerBoxes = 0;
  // Captures a local by reference, so it must be removed again before the test returns; the last
  // line does that.
  SetMessageBoxPresenter([&](const MessageBoxRequest&) {
    ++outerBoxes;
    return static_cast<int>(kAnswerCancel);
  });
  int owner = 0;
  {
    testing::RecordedMessageBoxes boxes({kAnswerNo});
    EXPECT_EQ(ShowMessageBox({&owner, "Save changes?", "Pellaro", kBoxYesNoCancel}), kAnswerNo);
    // The one given answer is used up by now, so the default for a yes/no box applies.
    EXPECT_EQ(ShowMessageBox("Nm Error: error = 1", "Pellaro", kBoxYesNo), kAnswerYes);
    boxes.AddAnswers({kAnswerCancel});
    EXPECT_EQ(ShowMessageBox("Print?", "Kestrix", kBoxOkCancel), kAnswerCancel);
    EXPECT_EQ(ShowMessageBox("Done", "Kestrix", kBoxOk | kBoxIconInformation), kAnswerOk);
    const std::vector<MessageBoxRequest> expected = {
        {&owner, "Save changes?", "Pellaro", kBoxYesNoCancel},
        {nullptr, "Nm Error: error = 1", "Pellaro", kBoxYesNo},
        {nullptr, "Print?", "Kestrix", kBoxOkCancel},
        {nullptr, "Done", "Kestrix", kBoxOk | kBoxIconInformation}};
    EXPECT_EQ(boxes.Boxes(), expected);
    boxes.Clear();
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  EXPECT_EQ(ShowMessageBox("text", "caption", kBoxOkCancel), kAnswerCancel);
  // Just the box shown after the scope reached the outer presenter; the four inside it did not.
  EXPECT_EQ(outerBoxes, 1);
  SetMessageBoxPresenter({});
}

}  // namespace
}  // namespace platform
