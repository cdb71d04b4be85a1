/*
 * Lays out the scheduler page, three captioned fields with spins, and hands the table to
 * CPropertyPage as page 4, with no handlers added.
 */
#include "settings_editor/gui/c_instscheduler_page.h"

namespace {

using enum ControlKind;

// Moving a spin away from its edit field would attach it to another one: 1065 belongs to 1064 only
// by following it.
constexpr ControlTemplate kTemplate[] = {
    {1059, GroupBox, nullptr, 7, 7, 247, 92},
    {1060, StaticText, "Maximum Concurrent Installations", 16, 24, 164, 18},
    {1061, Edit, nullptr, 190, 22, 54, 13},
    {1062, Spin, nullptr, 0, 0, 0, 0},
    {1063, StaticText, "Number of Retries", 16, 50, 164, 18},
    {1064, Edit, nullptr, 190, 48, 54, 13},
    {1065, Spin, nullptr, 0, 0, 0, 0},
    {1066, StaticText, "Retry Delay (Minutes)", 16, 76, 164, 18},
    {1067, Edit, nullptr, 190, 74, 54, 13},
    {1068, Spin, nullptr, 0, 0, 0, 0},
};

constexpr QSize kTemplateSize(261, 165);

}  // namespace

CInstScheduler::CInstScheduler(PageSheet& sheet, QWidget* parent)
    : CPropertyPage(4, sheet, kTemplate, kTemplateSize, parent) {}
