// The viewer with neither daemon reachable (no locator files in TEMP): no box for the process
// manager, two "Nm Error: error = 1" boxes per read, the relative path read, an empty unit list
// whose OK clears the filter and reads again.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "alarm_viewer/gui/c_unit_filter_dlg.h"
#include "alarm_viewer/gui/simple_combo_box.h"
#include "alarm_viewer/gui/tests/kestrix_window_fixture.h"
#include "platform/qt/qt_message_box.h"

namespace kestrix_testing {
namespace {

class WithoutDaemonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    setenv("TEMP", m_locators.Path().c_str(), 1);
    // The read falls back to a path relative to the current directory.
    ASSERT_EQ(chdir(m_current.Path().c_str()), 0);
    std::filesystem::create_directories(m_current.Path() + "/kestrix");
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const platform::MessageBoxRequest& box : m_boxes.Boxes()) {
      EXPECT_EQ(box.caption, "Kestrix");
      EXPECT_EQ(box.owner, platform::BoxOwnerOf(m_frame.get()));
      texts.push_back(box.text);
    }
    return texts;
  }

  TempDirectory m_locators;
  TempDirectory m_current;
  platform::testing::RecordedMessageBoxes m_boxes;
  std::unique_ptr<CMainFrame> m_frame;
};

const std::vector<std::string> kReadBoxes = {"Nm Error: error = 1", "Nm Error: error = 1"};

TEST_F(WithoutDaemonsTest, EveryReadShowsTwoBoxesAndReadsTheRelativePath) {
  ASSERT_TRUE(
      kt_testing::WriteTextFile(m_current.Path() + "/kestrix/Kestrix.WED",
                                AlarmLine("10:00:00", "NODE1", "Port 1 down", "P1") + "\r\n"));
  m_frame = std::make_unique<CMainFrame>();
  EXPECT_TRUE(m_boxes.Boxes().empty());
  m_frame->show();
  m_frame->StartUp("", Today(kWednesday));
  EXPECT_EQ(BoxTexts(), kReadBoxes);
  EXPECT_EQ(m_frame->State().read.fileName, "kestrix/Kestrix.WED");
  EXPECT_EQ(Text(m_frame->View(), "65535"), "1  Alarms");

  m_boxes.Clear();
  m_frame->View()->findChild<QAbstractButton*>("1009")->click();
  EXPECT_EQ(BoxTexts(), kReadBoxes);
}

TEST_F(WithoutDaemonsTest, TheUnitListIsEmptyAndItsOkClearsTheFilterAndReadsAgain) {
  m_frame = std::make_unique<CMainFrame>();
  m_frame->show();
  m_frame->StartUp("NODE1", Today(kWednesday));
  EXPECT_EQ(Text(m_frame->View(), "65535"), "0  Alarms");
  m_boxes.Clear();
  int entries = -1;
  WhenDialogOpens(
      "133",
      [&](QDialog* dialog) {
        entries = dialog->findChild<SimpleComboBox*>("1015")->EntryCount();
        dialog->findChild<QAbstractButton*>("1")->click();
      },
      [](QDialog* dialog) { return qobject_cast<CUnitFilterDlg*>(dialog)->Filled(); });
  m_frame->View()->findChild<QAbstractButton*>("5")->click();
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(m_frame->State().unitFilter, "");
  EXPECT_EQ(Text(m_frame->View(), "1008"), "Show All Alarms\nShow All Units");
  // One box for the list, two for the read that follows.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Nm Error: error = 1", "Nm Error: error = 1",
                                                  "Nm Error: error = 1"}));
}

}  // namespace
}  // namespace kestrix_testing
