// Which caption of a dialog template names which control, from the template's geometry alone.

#include "platform/template_captions.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

using enum ControlKind;

// One template and one question about it. The row and the label are indexes counted from 0, while
// the controls' own numbers start at 1: in the first case the edit field is row 1 and the text
// that labels it is row 0.
struct Case {
  const char* what;
  // Kept in template order, which matters for a spin control: its rectangle is empty, so it is
  // judged by the field before it. In the last case spin row 2 takes the caption of edit row 1 and
  // gets label 0.
  std::vector<DialogControl> rows;
  // The row asked about, and what it should be named, described and labelled by.
  std::size_t row;
  // The control's own caption wins over a text beside it, and a group's title serves as the name
  // only when nothing else does. Empty when no caption is found.
  const char* name;
  // The title of the group around the control, or empty outside a group. It equals the name when
  // the title has to serve as both.
  const char* description;
  // The index of the static text that gave the name. It is -1 when there is no name, and also when
  // the name is the control's own caption or a group's title.
  int label;
};

class TemplateCaptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(TemplateCaptionsTest, NamesTheControlByTheCaptionThatLabelsIt) {
  const Case& c = GetParam();
  const DialogTemplate dialog{100, 250, 160, c.rows};
  const std::vector<ControlCaptions> captions = FindCaptions(dialog);
  // The result has one entry for each row, in the same order; the lookups by row below rely on
  // that.
  ASSERT_EQ(captions.size(), c.rows.size());
  EXPECT_EQ(captions[c.row].name, c.name);
  EXPECT_EQ(captions[c.row].description, c.description);
  EXPECT_EQ(captions[c.row].label, c.label);
}

// Rectangles are x, y, width and height. Nearer text: the check box spans 130 to 142, LLC Enabled
// ends at 104, 26 away, and Use Alternate Adapter starts at 144, 2 away. Middle above the field:
// All Routes runs from 103 to 112 with its middle at 107.5, above the field's top at 109, while
// Timeout ends at 108, just above it. Too far: the date ends at 22 and its field starts at 31.
// Pair: Community Name spans 10 to 246 and so lies over both fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateCaptionsTest,
    ::testing::Values(
        Case{"the text before it on its row",
             {{1, StaticText, "Poll Interval (Seconds)", {16, 60, 164, 9}},
              {2, Edit, nullptr, {186, 58, 54, 13}}},
             1,
             "Poll Interval (Seconds)",
             "",
             0},
        Case{"the text after it in the template, beside it on its row",
             {{1, CheckBox, nullptr, {16, 130, 12, 12}},
              {2, StaticText, "Use Agent Consolidated Status", {31, 132, 150, 9}}},
             0,
             "Use Agent Consolidated Status",
             "",
             1},
        Case{"of two texts on its row, the nearer one",
             {{1, StaticText, "LLC Enabled", {24, 7, 80, 9}},
              {2, CheckBox, nullptr, {130, 5, 12, 12}},
              {3, StaticText, "Use Alternate Adapter", {144, 7, 100, 9}}},
             1,
             "Use Alternate Adapter",
             "",
             2},
        Case{"a text whose middle lies above the field is not on its row: the one just above is",
             {{1, StaticText, "All Routes", {108, 103, 97, 9}},
              {2, StaticText, "Timeout", {207, 99, 36, 9}, style::kCentred},
              {3, Edit, nullptr, {207, 109, 36, 12}}},
             2,
             "Timeout",
             "",
             1},
        Case{"the text just above it, both fields of a pair",
             {{1, StaticText, "Community Name", {10, 8, 236, 9}},
              {2, Edit, nullptr, {10, 20, 112, 13}},
              {3, Edit, nullptr, {134, 20, 112, 13}}},
             2,
             "Community Name",
             "",
             0},
        Case{"a text far above it labels nothing",
             {{1, StaticText, "May 04, 1998", {7, 12, 103, 10}},
              {2, ComboBox, nullptr, {7, 31, 64, 77}}},
             1,
             "",
             "",
             -1},
        Case{"a text in a box is a display, not a caption",
             {{1, StaticText, "Static", {201, 8, 144, 35}, style::kBorder},
              {2, PushButton, "", {141, 20, 52, 14}}},
             1,
             "",
             "",
             -1},
        Case{"its own caption first, without the mnemonic",
             {{1, StaticText, "Beside", {60, 232, 30, 9}},
              {2, PushButton, "&Print", {91, 232, 59, 14}}},
             1,
             "Print",
             "",
             -1},
        Case{"\"&&\" is one ampersand",
             {{1, StaticText, "Installation && Retrieval", {16, 88, 156, 18}},
              {2, Edit, nullptr, {178, 86, 54, 13}}},
             1,
             "Installation & Retrieval",
             "",
             0},
        Case{"in a group: the group's title describes it",
             {{1, GroupBox, "Local Test", {7, 90, 80, 66}},
              {2, CheckBox, nullptr, {13, 102, 12, 12}},
              {3, StaticText, "Send Local Test", {27, 104, 58, 9}}},
             1,
             "Send Local Test",
             "Local Test",
             2},
        Case{"in a group and no other caption: the title names it too",
             {{1, GroupBox, "Name", {7, 7, 105, 109}},
              {2, SimpleComboBox, nullptr, {7, 18, 104, 97}}},
             1,
             "Name",
             "Name",
             -1},
        Case{"of nested groups the innermost with a title",
             {{1, GroupBox, nullptr, {3, 2, 247, 157}},
              {2, GroupBox, "Broadcast Test", {91, 90, 155, 66}},
              {3, RadioButton, nullptr, {95, 101, 12, 12}},
              {4, StaticText, "All Routes", {108, 103, 97, 9}}},
             2,
             "All Routes",
             "Broadcast Test",
             3},
        Case{"a spin control stands where its field stands",
             {{1, StaticText, "Number of Retries", {16, 50, 164, 18}},
              {2, Edit, nullptr, {190, 48, 54, 13}},
              {3, Spin, nullptr, {}}},
             2,
             "Number of Retries",
             "",
             0}));

TEST(TemplateCaptions, StaticTextsAndGroupsHaveNoEntry) {
  // The text lies inside the group, 16 to 172 within 7 to 239 across and 24 to 42 within 7 to 159
  // down, so it would pick up the title as its name if static texts were looked up like other
  // controls.
  const DialogControl rows[] = {{1, GroupBox, "SNMP", {7, 7, 232, 152}},
                                {2, StaticText, "Caption", {16, 24, 156, 18}}};
  const std::vector<ControlCaptions> captions = FindCaptions(DialogTemplate{1, 250, 160, rows});
  // Texts and groups keep their places in the result, so that indexes still match the rows; their
  // entries just stay blank.
  for (const ControlCaptions& entry : captions) {
    EXPECT_TRUE(entry.name.empty());
    EXPECT_EQ(entry.label, -1);
  }
}

}  // namespace
}  // namespace platform
