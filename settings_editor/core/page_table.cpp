/*
 * Holds the constant table of pages; moving a row without renumbering the catalogue would pair a
 * title with another page's settings.
 */
#include "settings_editor/core/page_table.h"

const std::array<PageDescription, kPageCount> kPageTable = {{
    {"CFradSnmp", 144, "General SNMP", "FradSNMP.htm"},
    {"CFrapSnmp", 145, "FRAP/SNMP", "FrapSNMP.htm"},
    {"CLlLc2", 140, "LLC2", "LLC2.htm"},
    {"CConnect", 146, "Connections", "Connections.htm"},
    {"CInstScheduler", 139, "Scheduler", "InstallScheduler.htm"},
    {"CMIsc", 143, "Miscellaneous", "Miscellaneous.htm"},
}};
