/*
 * Lays out the FRAP polling and query page as a table and hands it, with page number 1, to
 * CPropertyPage; the class adds no handlers.
 */
#include "settings_editor/gui/c_frapsnmp_page.h"

namespace {

using enum ControlKind;

// A doubled ampersand in a caption shows as one, so write "&&" for a literal "&". The three
// DigitsEdit fields refuse typed signs and blanks, while 1010 accepts free text.
constexpr ControlTemplate kTemplate[] = {
    {1000, GroupBox, "SNMP", 7, 7, 232, 152},
    {1013, StaticText, "No of Polls before a Full Poll (Milli Seconds)", 16, 24, 156, 18},
    {1017, DigitsEdit, nullptr, 178, 22, 54, 13},
    {1018, Spin, nullptr, 0, 0, 0, 0},
    {1014, StaticText, "Installation && Retrieval Query Timeout (Milli Seconds)", 16, 56, 156, 18},
    {1019, DigitsEdit, nullptr, 178, 54, 54, 13},
    {1020, Spin, nullptr, 0, 0, 0, 0},
    {1015, StaticText, "Installation && Retrieval Query Retries ", 16, 88, 156, 18},
    {1021, DigitsEdit, nullptr, 178, 86, 54, 13},
    {1022, Spin, nullptr, 0, 0, 0, 0},
    {1016, StaticText, "Delay between consecutive groups of SNMP (Set at Installation in seconds)",
     16, 120, 156, 27},
    {1010, Edit, nullptr, 178, 118, 54, 13},
    {1012, Spin, nullptr, 0, 0, 0, 0},
};

constexpr QSize kTemplateSize(246, 167);

}  // namespace

CFrapSnmp::CFrapSnmp(PageSheet& sheet, QWidget* parent)
    : CPropertyPage(1, sheet, kTemplate, kTemplateSize, parent) {}
