#include "settings_editor/core/settings_catalogue.h"

#include "settings_editor/core/page_templates.h"

namespace {

using enum Setting;
namespace frad = frad_snmp_control;
namespace frap = frap_snmp_control;
namespace llc = llc2_control;
namespace connect = connect_control;
namespace scheduler = scheduler_control;
namespace misc = misc_control;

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

constexpr std::array<SettingRow, kSettingCount> kRows = {
    // Page 0, General SNMP
    NumberRow(PollInterval, 0, "SNMP", "PollInterval", 60, 5, 7200, frad::kPollInterval,
              frad::kPollIntervalSpin, "Poll Interval (Seconds)"),
    NumberRow(QueryTimeOut, 0, "SNMP", "QueryTimeOut", 6, 6, 60, frad::kQueryTimeout,
              frad::kQueryTimeoutSpin, "Status Query Timeout (Seconds)"),
    NumberRow(QueryRetry, 0, "SNMP", "QueryRetry", 3, 1, 5, frad::kQueryRetries,
              frad::kQueryRetriesSpin, "Number of Query Retries before out of Contact"),
    FlagRow(UseConsolidatedStatus, 0, "NetMgr", "UseConsolidatedStatus", 0,
            frad::kConsolidatedStatus, "Use Agent Consolidated Status"),
    CommunityRow(FradCommunity, 0, "NetMgr", "FradCommunity", frad::kCommunityFirst,
                 frad::kCommunitySecond, "Community Name for FRADS (please type twice to verify)"),
    // Page 1, FRAP/SNMP
    NumberRow(FrapFullPollInterval, 1, "SNMP", "FrapFullPollInterval", 10, 1, 100, frap::kFullPoll,
              frap::kFullPollSpin, "No of Polls before a Full Poll (Milli Seconds)"),
    NumberRow(FrapRetry, 1, "SNMP", "FrapRetry", 3, 1, 32767, frap::kQueryRetries,
              frap::kQueryRetriesSpin, "Installation && Retrieval Query Retries "),
    NumberRow(FrapTimeout, 1, "SNMP", "FrapTimeout", 3000, 1, 32767, frap::kQueryTimeout,
              frap::kQueryTimeoutSpin, "Installation && Retrieval Query Timeout (Milli Seconds)"),
    NumberRow(FrapDelay, 1, "SNMP", "FrapDelay", 2000, 1, 32767, frap::kGroupDelay,
              frap::kGroupDelaySpin,
              "Delay between consecutive groups of SNMP (Set at Installation in seconds)"),
    // Page 2, LLC2
    FlagRow(NetLLC, 2, "NetServe", "NetLLC", 0, llc::kLlcEnabled, "LLC Enabled"),
    NumberRow(MaxPendingConnections, 2, "NetServe", "MaxPendingConnections", 10, 1, 32767,
              llc::kPendingConnections, llc::kPendingConnectionsSpin,
              "Maximum Pending Connections"),
    NumberRow(MaxSessions1, 2, "NetServe", "MaxSessions1", 10, 1, 32767, llc::kMonitorSessions,
              llc::kMonitorSessionsSpin, "Maximum Number of Monitor Sessions"),
    NumberRow(MaxSessions3, 2, "NetServe", "MaxSessions3", 3, 1, 32767, llc::kConfigurationSessions,
              llc::kConfigurationSessionsSpin, "Maximum Number of Configuration Sessions"),
    NumberRow(MaxSessions2, 2, "NetServe", "MaxSessions2", 1, 1, 32767, llc::kNmsSessions,
              llc::kNmsSessionsSpin, "Maximum Number of NMS Sessions"),
    FlagRow(SendLocalTest, 2, "NetServe", "SendLocalTest", 0, llc::kSendLocalTest,
            "Send Local Test"),
    NumberRow(LocalTestTO, 2, "NetServe", "LocalTestTO", 8, 1, 32767, llc::kLocalTestTimeout,
              llc::kLocalTestTimeoutSpin, "Local Test Timeout"),
    ChoiceRow(BroadcastType, 2, "NetServe", "BroadcastType", 0,
              {llc::kAllRoutes, llc::kSingleRouteAllReturn, llc::kSingleRouteSingleReturn},
              {"All Routes", "Single Route, all return", "Single Route, single return"}),
    NumberRow(BroadcastTestTO, 2, "NetServe", "BroadcastTestTO", 8, 1, 32767,
              llc::kBroadcastTimeout, llc::kBroadcastTimeoutSpin, "Timeout"),
    NumberRow(T1Seconds, 2, "NetServe", "T1Seconds", 1, 1, 32767, llc::kT1, llc::kT1Spin, "T1"),
    FlagRow(Alternate, 2, "DRELNetL", "Alternate", 0, llc::kAlternateAdapter,
            "Use Alternate Adapter"),
    // Page 3, Connections
    NumberRow(OCLongThreshold, 3, "NetMgr", "OCLongThreshold", 4, 1, 32767, connect::kLongThreshold,
              connect::kLongThresholdSpin, "Out of Contact-Long Threshold"),
    NumberRow(CallTimerNotOk, 3, "NetMgr", "CallTimerNotOk", 20, 10, 60, connect::kRetryTimer,
              connect::kRetryTimerSpin, "Unsuccessful Connection Retry Timer (Seconds)"),
    NumberRow(MaxCallTimerNotOk, 3, "NetMgr", "MaxCallTimerNotOk", 180, 60, 600,
              connect::kMaxRetryTimer, connect::kMaxRetryTimerSpin,
              "Max Unsuccessful Connection Retry Timer  (Seconds)"),
    NumberRow(MaxOutRequests, 3, "SNMP", "MaxOutRequests", 100, 1, 1000,
              connect::kOutstandingRequests, connect::kOutstandingRequestsSpin,
              "Max Outstanding SNMP Request"),
    // Page 4, Scheduler
    NumberRow(RetryDelay, 4, "AutoInstall", "RetryDelay", 4, 1, 256, scheduler::kRetryDelay,
              scheduler::kRetryDelaySpin, "Retry Delay (Minutes)"),
    NumberRow(Retries, 4, "AutoInstall", "Retries", 2, 1, 256, scheduler::kRetries,
              scheduler::kRetriesSpin, "Number of Retries"),
    NumberRow(MaxInProgress, 4, "AutoInstall", "MaxInProgress", 2, 1, 256,
              scheduler::kConcurrentInstallations, scheduler::kConcurrentInstallationsSpin,
              "Maximum Concurrent Installations"),
    // Page 5, Miscellaneous
    FlagRow(LogAlarms, 5, "KTAlarms", "LogAlarms", 1, misc::kLogAlarms, "Log Alarms to File"),
    FlagRow(UseNAUNames, 5, "NetMgr", "UseNAUNames", 0, misc::kNauNames, "Use NAU Names"),
    FlagRow(AutoStart, 5, "Bootp", "AutoStart", 1, misc::kBootpServer, "Bootp Server Enabled"),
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
