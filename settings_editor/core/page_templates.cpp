#include "settings_editor/core/page_templates.h"

namespace {

using enum platform::ControlKind;
using platform::kNoControlId;
namespace style = platform::style;

// A spin control stands at the right edge of the field before it.
constexpr platform::DialogRect kBesideTheField{};

namespace frad = frad_snmp_control;
constexpr platform::DialogControl kFradSnmp[] = {
    {frad::kCommunityCaption,
     StaticText,
     "Community Name for FRADS (please type twice to verify)",
     {10, 8, 236, 9}},
    {frad::kCommunityFirst, Edit, nullptr, {10, 20, 112, 13}, style::kPassword},
    {frad::kCommunitySecond, Edit, nullptr, {134, 20, 112, 13}, style::kPassword},
    {frad::kSnmpGroup, GroupBox, "SNMP", {7, 42, 242, 116}},
    {frad::kPollIntervalCaption, StaticText, "Poll Interval (Seconds)", {16, 60, 164, 9}},
    {frad::kPollInterval, Edit, nullptr, {186, 58, 54, 13}, style::kDigits},
    {frad::kPollIntervalSpin, Spin, nullptr, kBesideTheField},
    {frad::kQueryTimeoutCaption, StaticText, "Status Query Timeout (Seconds)", {16, 82, 164, 9}},
    {frad::kQueryTimeout, Edit, nullptr, {186, 80, 54, 13}, style::kDigits},
    {frad::kQueryTimeoutSpin, Spin, nullptr, kBesideTheField},
    {frad::kQueryRetriesCaption,
     StaticText,
     "Number of Query Retries before out of Contact",
     {16, 104, 164, 18}},
    {frad::kQueryRetries, Edit, nullptr, {186, 102, 54, 13}},
    {frad::kQueryRetriesSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {frad::kConsolidatedStatus, CheckBox, nullptr, {16, 130, 12, 12}},
    {frad::kConsolidatedStatusCaption,
     StaticText,
     "Use Agent Consolidated Status",
     {31, 132, 150, 9}},
};

namespace frap = frap_snmp_control;
constexpr platform::DialogControl kFrapSnmp[] = {
    {frap::kSnmpGroup, GroupBox, "SNMP", {7, 7, 232, 152}},
    {frap::kFullPollCaption,
     StaticText,
     "No of Polls before a Full Poll (Milli Seconds)",
     {16, 24, 156, 18}},
    {frap::kFullPoll, Edit, nullptr, {178, 22, 54, 13}, style::kDigits},
    {frap::kFullPollSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {frap::kQueryTimeoutCaption,
     StaticText,
     "Installation && Retrieval Query Timeout (Milli Seconds)",
     {16, 56, 156, 18}},
    {frap::kQueryTimeout, Edit, nullptr, {178, 54, 54, 13}, style::kDigits},
    {frap::kQueryTimeoutSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {frap::kQueryRetriesCaption,
     StaticText,
     "Installation && Retrieval Query Retries ",
     {16, 88, 156, 18}},
    {frap::kQueryRetries, Edit, nullptr, {178, 86, 54, 13}, style::kDigits},
    {frap::kQueryRetriesSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {frap::kGroupDelayCaption,
     StaticText,
     "Delay between consecutive groups of SNMP (Set at Installation in seconds)",
     {16, 120, 156, 27}},
    {frap::kGroupDelay, Edit, nullptr, {178, 118, 54, 13}},
    {frap::kGroupDelaySpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
};

namespace llc = llc2_control;
constexpr platform::DialogControl kLlc2[] = {
    {llc::kLlcEnabled, CheckBox, nullptr, {10, 5, 12, 12}},
    {llc::kLlcEnabledCaption, StaticText, "LLC Enabled", {24, 7, 80, 9}},
    {llc::kAlternateAdapter, CheckBox, nullptr, {130, 5, 12, 12}},
    {llc::kAlternateAdapterCaption, StaticText, "Use Alternate Adapter", {144, 7, 100, 9}},
    {llc::kSessionGroup, GroupBox, "Session Tuning", {7, 22, 239, 66}},
    {llc::kMonitorSessionsCaption,
     StaticText,
     "Maximum Number of Monitor Sessions",
     {15, 33, 164, 9}},
    {llc::kMonitorSessions, Edit, nullptr, {184, 31, 54, 12}},
    {llc::kMonitorSessionsSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {llc::kConfigurationSessionsCaption,
     StaticText,
     "Maximum Number of Configuration Sessions",
     {15, 46, 164, 9}},
    {llc::kConfigurationSessions, Edit, nullptr, {184, 44, 54, 12}},
    {llc::kConfigurationSessionsSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {llc::kPendingConnectionsCaption, StaticText, "Maximum Pending Connections", {15, 59, 164, 9}},
    {llc::kPendingConnections, Edit, nullptr, {184, 57, 54, 12}},
    {llc::kPendingConnectionsSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {llc::kNmsSessionsCaption, StaticText, "Maximum Number of NMS Sessions", {15, 72, 164, 9}},
    {llc::kNmsSessions, Edit, nullptr, {184, 70, 54, 12}},
    {llc::kNmsSessionsSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {kNoControlId, GroupBox, "Local Test", {7, 90, 80, 66}},
    {llc::kSendLocalTest, CheckBox, nullptr, {13, 102, 12, 12}},
    {llc::kSendLocalTestCaption, StaticText, "Send Local Test", {27, 104, 58, 9}},
    {llc::kLocalTestTimeoutCaption, StaticText, "Local Test Timeout", {13, 120, 72, 9}},
    {llc::kLocalTestTimeout, Edit, nullptr, {13, 131, 54, 12}},
    {llc::kLocalTestTimeoutSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {llc::kBroadcastGroup, GroupBox, "Broadcast Test", {91, 90, 155, 66}},
    {llc::kAllRoutes, RadioButton, nullptr, {95, 101, 12, 12}},
    {llc::kAllRoutesCaption, StaticText, "All Routes", {108, 103, 97, 9}},
    {llc::kBroadcastTimeoutCaption, StaticText, "Timeout", {207, 99, 36, 9}, style::kCentred},
    {llc::kBroadcastTimeout, Edit, nullptr, {207, 109, 36, 12}},
    {llc::kBroadcastTimeoutSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {llc::kSingleRouteAllReturn, RadioButton, nullptr, {95, 119, 12, 12}},
    {llc::kSingleRouteAllReturnCaption, StaticText, "Single Route, all return", {108, 121, 97, 16}},
    {llc::kT1Caption, StaticText, "T1", {207, 124, 36, 9}, style::kCentred},
    {llc::kT1, Edit, nullptr, {207, 134, 36, 12}},
    {llc::kT1Spin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {llc::kSingleRouteSingleReturn, RadioButton, nullptr, {95, 137, 12, 12}},
    {llc::kSingleRouteSingleReturnCaption,
     StaticText,
     "Single Route, single return",
     {108, 139, 97, 16}},
    {llc::kPageFrame, GroupBox, nullptr, {3, 2, 247, 157}},
};

namespace connect = connect_control;
constexpr platform::DialogControl kConnect[] = {
    {connect::kFrame, GroupBox, nullptr, {7, 7, 242, 118}},
    {connect::kLongThresholdCaption,
     StaticText,
     "Out of Contact-Long Threshold",
     {16, 22, 160, 18}},
    {connect::kLongThreshold, Edit, nullptr, {186, 20, 54, 13}},
    {connect::kLongThresholdSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {connect::kRetryTimerCaption,
     StaticText,
     "Unsuccessful Connection Retry Timer (Seconds)",
     {16, 48, 160, 18}},
    {connect::kRetryTimer, Edit, nullptr, {186, 46, 54, 13}},
    {connect::kRetryTimerSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {connect::kMaxRetryTimerCaption,
     StaticText,
     "Max Unsuccessful Connection Retry Timer  (Seconds)",
     {16, 74, 160, 18}},
    {connect::kMaxRetryTimer, Edit, nullptr, {186, 72, 54, 13}},
    {connect::kMaxRetryTimerSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {connect::kOutstandingRequestsCaption,
     StaticText,
     "Max Outstanding SNMP Request",
     {16, 100, 160, 18}},
    {connect::kOutstandingRequests, Edit, nullptr, {186, 98, 54, 13}},
    {connect::kOutstandingRequestsSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
};

namespace scheduler = scheduler_control;
constexpr platform::DialogControl kScheduler[] = {
    {scheduler::kFrame, GroupBox, nullptr, {7, 7, 247, 92}},
    {scheduler::kConcurrentInstallationsCaption,
     StaticText,
     "Maximum Concurrent Installations",
     {16, 24, 164, 18}},
    {scheduler::kConcurrentInstallations, Edit, nullptr, {190, 22, 54, 13}},
    {scheduler::kConcurrentInstallationsSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {scheduler::kRetriesCaption, StaticText, "Number of Retries", {16, 50, 164, 18}},
    {scheduler::kRetries, Edit, nullptr, {190, 48, 54, 13}},
    {scheduler::kRetriesSpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
    {scheduler::kRetryDelayCaption, StaticText, "Retry Delay (Minutes)", {16, 76, 164, 18}},
    {scheduler::kRetryDelay, Edit, nullptr, {190, 74, 54, 13}},
    {scheduler::kRetryDelaySpin, Spin, nullptr, kBesideTheField, style::kArrowKeys},
};

namespace misc = misc_control;
constexpr platform::DialogControl kMisc[] = {
    {misc::kFrame, GroupBox, nullptr, {7, 7, 242, 80}},
    {misc::kNauNamesCaption, StaticText, "Use NAU Names", {34, 24, 150, 9}},
    {misc::kNauNames, CheckBox, nullptr, {18, 22, 12, 12}},
    {misc::kLogAlarms, CheckBox, nullptr, {18, 44, 12, 12}},
    {misc::kLogAlarmsCaption, StaticText, "Log Alarms to File", {34, 46, 150, 9}},
    {misc::kBootpServer, CheckBox, nullptr, {18, 66, 12, 12}},
    {misc::kBootpServerCaption, StaticText, "Bootp Server Enabled", {34, 68, 150, 9}},
};

}  // namespace

const std::array<platform::DialogTemplate, kPageCount> kPageTemplates = {{
    {frad::kTemplate, 256, 167, kFradSnmp},
    {frap::kTemplate, 246, 167, kFrapSnmp},
    {llc::kTemplate, 253, 162, kLlc2},
    {connect::kTemplate, 256, 166, kConnect},
    {scheduler::kTemplate, 261, 165, kScheduler},
    {misc::kTemplate, 256, 166, kMisc},
}};
