#pragma once
// The dialog templates of the sheet's six pages, in page order, with the identifiers of their
// controls. The catalogue and the page rules name controls by these identifiers; the pages are
// built from the tables and the tests check the pages against the same tables.

#include <array>

#include "platform/dialog_template.h"
#include "settings_editor/core/settings_catalogue.h"

// Page 0, "General SNMP".
namespace frad_snmp_control {
inline constexpr int kTemplate = 144;
inline constexpr int kCommunityCaption = 1012;
inline constexpr int kCommunityFirst = 1013;
inline constexpr int kCommunitySecond = 1014;
inline constexpr int kSnmpGroup = 1000;
inline constexpr int kPollIntervalCaption = 1007;
inline constexpr int kPollInterval = 1001;
inline constexpr int kPollIntervalSpin = 1002;
inline constexpr int kQueryTimeoutCaption = 1008;
inline constexpr int kQueryTimeout = 1003;
inline constexpr int kQueryTimeoutSpin = 1004;
inline constexpr int kQueryRetriesCaption = 1009;
inline constexpr int kQueryRetries = 1005;
inline constexpr int kQueryRetriesSpin = 1006;
inline constexpr int kConsolidatedStatus = 1010;
inline constexpr int kConsolidatedStatusCaption = 1011;
}  // namespace frad_snmp_control

// Page 1, "FRAP/SNMP".
namespace frap_snmp_control {
inline constexpr int kTemplate = 145;
inline constexpr int kSnmpGroup = 1000;
inline constexpr int kFullPollCaption = 1013;
inline constexpr int kFullPoll = 1017;
inline constexpr int kFullPollSpin = 1018;
inline constexpr int kQueryTimeoutCaption = 1014;
inline constexpr int kQueryTimeout = 1019;
inline constexpr int kQueryTimeoutSpin = 1020;
inline constexpr int kQueryRetriesCaption = 1015;
inline constexpr int kQueryRetries = 1021;
inline constexpr int kQueryRetriesSpin = 1022;
inline constexpr int kGroupDelayCaption = 1016;
inline constexpr int kGroupDelay = 1010;
inline constexpr int kGroupDelaySpin = 1012;
}  // namespace frap_snmp_control

// Page 2, "LLC2".
namespace llc2_control {
inline constexpr int kTemplate = 140;
inline constexpr int kLlcEnabled = 1023;
inline constexpr int kLlcEnabledCaption = 1025;
inline constexpr int kAlternateAdapter = 1071;
inline constexpr int kAlternateAdapterCaption = 1013;
inline constexpr int kSessionGroup = 1043;
inline constexpr int kMonitorSessionsCaption = 1033;
inline constexpr int kMonitorSessions = 1034;
inline constexpr int kMonitorSessionsSpin = 1035;
inline constexpr int kConfigurationSessionsCaption = 1036;
inline constexpr int kConfigurationSessions = 1040;
inline constexpr int kConfigurationSessionsSpin = 1041;
inline constexpr int kPendingConnectionsCaption = 1057;
inline constexpr int kPendingConnections = 1052;
inline constexpr int kPendingConnectionsSpin = 1053;
inline constexpr int kNmsSessionsCaption = 1039;
inline constexpr int kNmsSessions = 1037;
inline constexpr int kNmsSessionsSpin = 1038;
inline constexpr int kSendLocalTest = 1024;
inline constexpr int kSendLocalTestCaption = 1026;
inline constexpr int kLocalTestTimeoutCaption = 1029;
inline constexpr int kLocalTestTimeout = 1027;
inline constexpr int kLocalTestTimeoutSpin = 1028;
inline constexpr int kBroadcastGroup = 1042;
inline constexpr int kAllRoutes = 1072;
inline constexpr int kAllRoutesCaption = 1046;
inline constexpr int kBroadcastTimeoutCaption = 1047;
inline constexpr int kBroadcastTimeout = 1044;
inline constexpr int kBroadcastTimeoutSpin = 1045;
inline constexpr int kSingleRouteAllReturn = 1073;
inline constexpr int kSingleRouteAllReturnCaption = 1010;
inline constexpr int kT1Caption = 1048;
inline constexpr int kT1 = 1007;
inline constexpr int kT1Spin = 1008;
inline constexpr int kSingleRouteSingleReturn = 1074;
inline constexpr int kSingleRouteSingleReturnCaption = 1011;
inline constexpr int kPageFrame = 1000;
}  // namespace llc2_control

// Page 3, "Connections".
namespace connect_control {
inline constexpr int kTemplate = 146;
inline constexpr int kFrame = 1049;
inline constexpr int kLongThresholdCaption = 1058;
inline constexpr int kLongThreshold = 1050;
inline constexpr int kLongThresholdSpin = 1051;
inline constexpr int kRetryTimerCaption = 1056;
inline constexpr int kRetryTimer = 1054;
inline constexpr int kRetryTimerSpin = 1055;
inline constexpr int kMaxRetryTimerCaption = 1060;
inline constexpr int kMaxRetryTimer = 1057;
inline constexpr int kMaxRetryTimerSpin = 1059;
inline constexpr int kOutstandingRequestsCaption = 1063;
inline constexpr int kOutstandingRequests = 1061;
inline constexpr int kOutstandingRequestsSpin = 1062;
}  // namespace connect_control

// Page 4, "Scheduler".
namespace scheduler_control {
inline constexpr int kTemplate = 139;
inline constexpr int kFrame = 1059;
inline constexpr int kConcurrentInstallationsCaption = 1060;
inline constexpr int kConcurrentInstallations = 1061;
inline constexpr int kConcurrentInstallationsSpin = 1062;
inline constexpr int kRetriesCaption = 1063;
inline constexpr int kRetries = 1064;
inline constexpr int kRetriesSpin = 1065;
inline constexpr int kRetryDelayCaption = 1066;
inline constexpr int kRetryDelay = 1067;
inline constexpr int kRetryDelaySpin = 1068;
}  // namespace scheduler_control

// Page 5, "Miscellaneous".
namespace misc_control {
inline constexpr int kTemplate = 143;
inline constexpr int kFrame = 1069;
inline constexpr int kNauNamesCaption = 1070;
inline constexpr int kNauNames = 1012;
inline constexpr int kLogAlarms = 1014;
inline constexpr int kLogAlarmsCaption = 1015;
inline constexpr int kBootpServer = 1016;
inline constexpr int kBootpServerCaption = 1017;
}  // namespace misc_control

// The pages' templates in page order.
extern const std::array<platform::DialogTemplate, kPageCount> kPageTemplates;
