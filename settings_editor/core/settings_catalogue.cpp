/*
 * Defines the table that ties each setting to its page, store section and key, default, range,
 * controls and captions. Small constexpr builders fill in the rows by kind, and a compile-time
 * check holds the table to the order that the lookups rely on. CatalogueRow uses the setting's
 * enum value as an index, and PageRows cuts out one page as a contiguous span. A new setting
 * therefore needs its row at the position of its enum value, within the block of its page.
 */
#include "settings_editor/core/settings_catalogue.h"

namespace {

using enum Setting;

// The order of the two controls is a contract: the model reads and writes text through controls[0]
// and sets the spin range through controls[1].
constexpr SettingRow NumberRow(Setting setting, int page, const char* section, const char* key,
                               int defaultValue, int minimum, int maximum, int edit, int spin,
                               const char* label) {
  return {setting,      page,    section, key,          SettingKind::Number,
          defaultValue, minimum, maximum, {edit, spin}, {label}};
}

// The range is 0 to 0 because the model applies none to a flag; the unused control entries are
// zero.
constexpr SettingRow FlagRow(Setting setting, int page, const char* section, const char* key,
                             int defaultValue, int checkBox, const char* label) {
  return {setting, page, section, key, SettingKind::Flag, defaultValue, 0, 0, {checkBox}, {label}};
}

// The community is never read, so it has no default.
constexpr SettingRow CommunityRow(Setting setting, int page, const char* section, const char* key,
                                  int firstEntry, int secondEntry, const char* label) {
  return {setting, page, section, key, SettingKind::Community, 0, 0, 0, {firstEntry, secondEntry},
          {label}};
}

// The buttons and their captions stand in the order of the values 0, 1 and 2.
constexpr SettingRow ChoiceRow(Setting setting, int page, const char* section, const char* key,
                               int defaultValue, std::array<int, 3> buttons,
                               std::array<const char*, 3> captions) {
  // Here the index into controls is the setting's value: the model checks
  // controls[m_broadcastType], so button 1073 at index 1 stands for value 1.
  return {setting, page, section, key, SettingKind::Choice, defaultValue, 0, 0, buttons, captions};
}

// Control numbers are unique only within a page: 1010 is a check box on page 0 and an edit field
// on page 1, and 1061 serves pages 3 and 4. A number must therefore be looked up together with its
// page. The spin control is not always the edit number plus one, as 1010 with 1012 and 1057 with
// 1059 show. Page and section are independent too: "SNMP" rows stand on pages 0, 1 and 3.
constexpr std::array<SettingRow, kSettingCount> kRows = {
    // Page 0, General SNMP
    NumberRow(PollInterval, 0, "SNMP", "PollInterval", 60, 5, 7200, 1001, 1002,
              "Poll Interval (Seconds)"),
    NumberRow(QueryTimeOut, 0, "SNMP", "QueryTimeOut", 6, 6, 60, 1003, 1004,
              "Status Query Timeout (Seconds)"),
    NumberRow(QueryRetry, 0, "SNMP", "QueryRetry", 3, 1, 5, 1005, 1006,
              "Number of Query Retries before out of Contact"),
    FlagRow(UseConsolidatedStatus, 0, "NetMgr", "UseConsolidatedStatus", 0, 1010,
            "Use Agent Consolidated Status"),
    CommunityRow(FradCommunity, 0, "NetMgr", "FradCommunity", 1013, 1014,
                 "Community Name for FRADS (please type twice to verify)"),
    // Page 1, FRAP/SNMP
    NumberRow(FrapFullPollInterval, 1, "SNMP", "FrapFullPollInterval", 10, 1, 100, 1017, 1018,
              "No of Polls before a Full Poll (Milli Seconds)"),
    NumberRow(FrapRetry, 1, "SNMP", "FrapRetry", 3, 1, 32767, 1021, 1022,
              "Installation && Retrieval Query Retries "),
    NumberRow(FrapTimeout, 1, "SNMP", "FrapTimeout", 3000, 1, 32767, 1019, 1020,
              "Installation && Retrieval Query Timeout (Milli Seconds)"),
    NumberRow(FrapDelay, 1, "SNMP", "FrapDelay", 2000, 1, 32767, 1010, 1012,
              "Delay between consecutive groups of SNMP (Set at Installation in seconds)"),
    // Page 2, LLC2
    FlagRow(NetLLC, 2, "NetServe", "NetLLC", 0, 1023, "LLC Enabled"),
    NumberRow(MaxPendingConnections, 2, "NetServe", "MaxPendingConnections", 10, 1, 32767, 1052,
              1053, "Maximum Pending Connections"),
    NumberRow(MaxSessions1, 2, "NetServe", "MaxSessions1", 10, 1, 32767, 1034, 1035,
              "Maximum Number of Monitor Sessions"),
    NumberRow(MaxSessions3, 2, "NetServe", "MaxSessions3", 3, 1, 32767, 1040, 1041,
              "Maximum Number of Configuration Sessions"),
    NumberRow(MaxSessions2, 2, "NetServe", "MaxSessions2", 1, 1, 32767, 1037, 1038,
              "Maximum Number of NMS Sessions"),
    FlagRow(SendLocalTest, 2, "NetServe", "SendLocalTest", 0, 1024, "Send Local Test"),
    NumberRow(LocalTestTO, 2, "NetServe", "LocalTestTO", 8, 1, 32767, 1027, 1028,
              "Local Test Timeout"),
    ChoiceRow(BroadcastType, 2, "NetServe", "BroadcastType", 0, {1072, 1073, 1074},
              {"All Routes", "Single Route, all return", "Single Route, single return"}),
    NumberRow(BroadcastTestTO, 2, "NetServe", "BroadcastTestTO", 8, 1, 32767, 1044, 1045,
              "Timeout"),
    NumberRow(T1Seconds, 2, "NetServe", "T1Seconds", 1, 1, 32767, 1007, 1008, "T1"),
    FlagRow(Alternate, 2, "DRELNetL", "Alternate", 0, 1071, "Use Alternate Adapter"),
    // Page 3, Connections
    NumberRow(OCLongThreshold, 3, "NetMgr", "OCLongThreshold", 4, 1, 32767, 1050, 1051,
              "Out of Contact-Long Threshold"),
    NumberRow(CallTimerNotOk, 3, "NetMgr", "CallTimerNotOk", 20, 10, 60, 1054, 1055,
              "Unsuccessful Connection Retry Timer (Seconds)"),
    NumberRow(MaxCallTimerNotOk, 3, "NetMgr", "MaxCallTimerNotOk", 180, 60, 600, 1057, 1059,
              "Max Unsuccessful Connection Retry Timer  (Seconds)"),
    NumberRow(MaxOutRequests, 3, "SNMP", "MaxOutRequests", 100, 1, 1000, 1061, 1062,
              "Max Outstanding SNMP Request"),
    // Page 4, Scheduler
    NumberRow(RetryDelay, 4, "AutoInstall", "RetryDelay", 4, 1, 256, 1067, 1068,
              "Retry Delay (Minutes)"),
    NumberRow(Retries, 4, "AutoInstall", "Retries", 2, 1, 256, 1064, 1065, "Number of Retries"),
    NumberRow(MaxInProgress, 4, "AutoInstall", "MaxInProgress", 2, 1, 256, 1061, 1062,
              "Maximum Concurrent Installations"),
    // Page 5, Miscellaneous
    FlagRow(LogAlarms, 5, "KTAlarms", "LogAlarms", 1, 1014, "Log Alarms to File"),
    FlagRow(UseNAUNames, 5, "NetMgr", "UseNAUNames", 0, 1012, "Use NAU Names"),
    FlagRow(AutoStart, 5, "Bootp", "AutoStart", 1, 1016, "Bootp Server Enabled"),
};

// Being constexpr, this runs in the static_assert below, so a misplaced row stops the build
// instead of giving wrong settings at run time.
constexpr bool RowsFollowSettingOrderGroupedByPage() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    // Swapping two rows, say Retries and RetryDelay, fails here, because CatalogueRow would return
    // one for the other.
    if (static_cast<std::size_t>(kRows[i].setting) != i) return false;
    // Page numbers may repeat or rise but not fall; a page split into two blocks would lose its
    // second block in PageRows.
    if (i > 0 && kRows[i].page < kRows[i - 1].page) return false;
  }
  return true;
}
static_assert(RowsFollowSettingOrderGroupedByPage());

}  // namespace

// A separate copy of kRows. CatalogueRow and PageRows refer to kRows itself, so rows from the two
// sources must be matched by setting, not by address.
const std::array<SettingRow, kSettingCount> kCatalogue = kRows;

// There is no range check: the setting must be one that has a row, below kSettingCount.
const SettingRow& CatalogueRow(Setting setting) {
  return kRows[static_cast<std::size_t>(setting)];
}

// For page 3 the first loop stops at index 20 and the second at 24, giving the four Connections
// rows. A page without rows gives an empty span: -1 stops both loops at 0, and 6 stops both at the
// table's end.
std::span<const SettingRow> PageRows(int page) {
  std::size_t first = 0;
  while (first < kRows.size() && kRows[first].page < page) ++first;
  std::size_t end = first;
  while (end < kRows.size() && kRows[end].page == page) ++end;
  // The span points into the static table, so it stays valid after the call.
  return std::span<const SettingRow>(kRows).subspan(first, end - first);
}
