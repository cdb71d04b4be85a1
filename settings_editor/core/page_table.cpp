#include "settings_editor/core/page_table.h"

#include "settings_editor/core/page_templates.h"

const std::array<PageDescription, kPageCount> kPageTable = {{
    {"CFradSnmp", frad_snmp_control::kTemplate, "General SNMP", "FradSNMP.htm"},
    {"CFrapSnmp", frap_snmp_control::kTemplate, "FRAP/SNMP", "FrapSNMP.htm"},
    {"CLlLc2", llc2_control::kTemplate, "LLC2", "LLC2.htm"},
    {"CConnect", connect_control::kTemplate, "Connections", "Connections.htm"},
    {"CInstScheduler", scheduler_control::kTemplate, "Scheduler", "InstallScheduler.htm"},
    {"CMIsc", misc_control::kTemplate, "Miscellaneous", "Miscellaneous.htm"},
}};
