/*
 * Lays out the connection page as a table of captions, edit fields and spin controls and hands it,
 * with page number 3, to CPropertyPage. The class adds no handlers of its own.
 */
#include "settings_editor/gui/c_connect_page.h"

namespace {

using enum ControlKind;

// Order matters: a spin attaches to the nearest edit field above it, so 1051 serves 1050. Its zero
// rectangle is not used for placement.
constexpr ControlTemplate kTemplate[] = {
    {1049, GroupBox, nullptr, 7, 7, 242, 118},
    {1058, StaticText, "Out of Contact-Long Threshold", 16, 22, 160, 18},
    {1050, Edit, nullptr, 186, 20, 54, 13},
    {1051, Spin, nullptr, 0, 0, 0, 0},
    {1056, StaticText, "Unsuccessful Connection Retry Timer (Seconds)", 16, 48, 160, 18},
    {1054, Edit, nullptr, 186, 46, 54, 13},
    {1055, Spin, nullptr, 0, 0, 0, 0},
    {1060, StaticText, "Max Unsuccessful Connection Retry Timer  (Seconds)", 16, 74, 160, 18},
    {1057, Edit, nullptr, 186, 72, 54, 13},
    {1059, Spin, nullptr, 0, 0, 0, 0},
    {1063, StaticText, "Max Outstanding SNMP Request", 16, 100, 160, 18},
    {1061, Edit, nullptr, 186, 98, 54, 13},
    {1062, Spin, nullptr, 0, 0, 0, 0},
};

constexpr QSize kTemplateSize(256, 166);

}  // namespace

CConnect::CConnect(PageSheet& sheet, QWidget* parent)
    : CPropertyPage(3, sheet, kTemplate, kTemplateSize, parent) {}
