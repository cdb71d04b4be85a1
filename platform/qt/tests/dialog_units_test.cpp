/*
 * Checks the dialog font, the base units measured from a font, and the conversion of template
 * rectangles to pixels. A font file with known metrics gives exact numbers; the system's own font
 * is only checked loosely.
 */
#include "platform/qt/dialog_units.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "platform/qt/testing/test_application.h"

namespace platform {
namespace {

constexpr const char* kMonoFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

QFont FontFromFile(const char* file, int pixelSize) {
  const int id = QFontDatabase::addApplicationFont(file);
  // A file that cannot be loaded gives the default font, which the fixedPitch check in the first
  // test is there to notice.
  if (id < 0) return QFont();
  QFont font(QFontDatabase::applicationFontFamilies(id).front());
  font.setPixelSize(pixelSize);
  return font;
}

class DialogUnitsTest : public ::testing::Test {
 protected:
  // Qt's font classes need the application to exist first.
  void SetUp() override { testing::TestApplication(); }
};

// DejaVu Sans Mono: every letter advances 1233/2048 em; ascent 1901/2048, descent 483/2048, each
// rounded to whole pixels.
TEST_F(DialogUnitsTest, BaseUnitsOfAFixedFont) {
  // At 20 px the ascent is 18.56 and the descent 4.72, giving 19 + 5 = 24; rounding their sum,
  // 23.28, would give 23.
  const struct {
    int pixelSize;
    int averageCharWidth;  // 1233 * size / 2048, rounded
    int charHeight;        // ascent and descent, each rounded
  } cases[] = {{11, 7, 10 + 3}, {13, 8, 12 + 3}, {16, 10, 15 + 4}, {20, 12, 19 + 5}};
  for (const auto& c : cases) {
    const QFont font = FontFromFile(kMonoFontFile, c.pixelSize);
    ASSERT_TRUE(QFontInfo(font).fixedPitch()) << "fonts-dejavu-core is not installed";
    const DialogBaseUnits units = MeasureDialogBaseUnits(font);
    EXPECT_EQ(units.averageCharWidth, c.averageCharWidth) << c.pixelSize << " px";
    EXPECT_EQ(units.charHeight, c.charHeight) << c.pixelSize << " px";
  }
}

// A template's control: each of its numbers converted on its own.
TEST_F(DialogUnitsTest, TemplateRectangleInPixels) {
  const DialogBaseUnits units = MeasureDialogBaseUnits(FontFromFile(kMonoFontFile, 13));
  // Base units are 8 and 15 here: x is 7 * 8 / 4 = 14, y is 7 * 15 / 8 = 13.1, the height 14 * 15
  // / 8 = 26.2.
  EXPECT_EQ(DialogRectToPixels(units, 7, 7, 50, 14), QRect(14, 13, 100, 26));
  EXPECT_EQ(DialogRectToPixels(units, 0, 0, 0, 0), QRect(0, 0, 0, 0));
  // The width 3 * 6 / 4 = 4.5 rounds up to 5. Subtracting converted edges would give 6 - 2 = 4
  // instead.
  EXPECT_EQ(DialogRectToPixels({6, 13}, 1, 1, 3, 3), QRect(2, 2, 5, 5));
}

TEST_F(DialogUnitsTest, DialogFontIsTheDefaultSansSerifFontAtItsDefaultSize) {
  const QFont font = DialogFont();
  EXPECT_EQ(font.pointSizeF(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF());
  EXPECT_FALSE(QFontInfo(font).fixedPitch());
  const DialogBaseUnits units = MeasureDialogBaseUnits(font);
  EXPECT_GT(units.averageCharWidth, 3);
  EXPECT_GT(units.charHeight, 8);
}

}  // namespace
}  // namespace platform
