/*
 * Checks the PNG files made of a window filled with one known colour, so that a single pixel tells
 * whether the window was really drawn. The environment variable that asks for pictures is cleared
 * before and after each test, which keeps one test's directory from reaching the next.
 */
#include "platform/qt/screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QPalette>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "platform/qt/testing/test_application.h"
#include "testing/temp_directory.h"

namespace platform {
namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("KT_SCREENSHOT_DIR");
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    m_window.setPalette(palette);
    m_window.setAutoFillBackground(true);
    m_window.resize(120, 80);
    m_window.show();
  }
  void TearDown() override { unsetenv("KT_SCREENSHOT_DIR"); }

  // Members are built in the order they are declared, so this line has to stay above m_window.
  QApplication& m_application = testing::TestApplication();  // before any widget
  QWidget m_window;
  kt_testing::TempDirectory m_dir;
};

TEST_F(ScreenshotTest, WritesAPngOfTheWindow) {
  const std::string path = m_dir.File("window.png");
  ASSERT_TRUE(WriteScreenshot(&m_window, path));
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(path), "PNG"));
  // The picture is in device pixels: at a ratio of 2 it is 240 by 160.
  EXPECT_EQ(image.size(), QSize(120, 80) * m_window.devicePixelRatioF());
  EXPECT_EQ(image.pixelColor(60, 40), QColor(10, 200, 30));
  EXPECT_FALSE(WriteScreenshot(&m_window, m_dir.File("missing/window.png")));
  EXPECT_FALSE(WriteScreenshot(nullptr, path));
}

TEST_F(ScreenshotTest, WrittenOnlyWhenAskedAndNamedAfterProgramAndMoment) {
  EXPECT_FALSE(WriteScreenshotIfAsked(&m_window, "Kestrix", "main"));
  // Not there yet: unlike WriteScreenshot, the call below makes the directory it needs.
  const std::string directory = m_dir.File("shots");
  setenv("KT_SCREENSHOT_DIR", directory.c_str(), 1);
  EXPECT_TRUE(WriteScreenshotIfAsked(&m_window, "Kestrix", "main"));
  EXPECT_TRUE(std::filesystem::exists(directory + "/Kestrix-main.png"));
  // Counts the entries, so a stray file beside the picture fails the test.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory),
                          std::filesystem::directory_iterator()),
            1);
}

// Even for root: a directory below a plain file cannot be made.
TEST_F(ScreenshotTest, DirectoryThatCannotBeMadeGivesFalse) {
  std::ofstream(m_dir.File("plain")) << "not a directory";
  setenv("KT_SCREENSHOT_DIR", m_dir.File("plain/shots").c_str(), 1);
  EXPECT_FALSE(WriteScreenshotIfAsked(&m_window, "Pellaro", "sheet"));
}

}  // namespace
}  // namespace platform
