#include "settings_editor/gui/c_misc_page.h"

namespace {

using enum ControlKind;

// The first caption stands before its check box in the template, as it does in the tab order.
constexpr ControlTemplate kTemplate[] = {
    {1069, GroupBox, nullptr, 7, 7, 242, 80},
    {1070, StaticText, "Use NAU Names", 34, 24, 150, 9},
    {1012, CheckBox, nullptr, 18, 22, 12, 12},
    {1014, CheckBox, nullptr, 18, 44, 12, 12},
    {1015, StaticText, "Log Alarms to File", 34, 46, 150, 9},
    {1016, CheckBox, nullptr, 18, 66, 12, 12},
    {1017, StaticText, "Bootp Server Enabled", 34, 68, 150, 9},
};

constexpr QSize kTemplateSize(256, 166);

}  // namespace

CMIsc::CMIsc(PageSheet& sheet, QWidget* parent)
    : CPropertyPage(5, sheet, kTemplate, kTemplateSize, parent) {}
