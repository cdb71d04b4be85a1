/*
 * Holds the requests of one load and one save as literal tables, against which the tests compare
 * what a recording store received. The two orders differ: LogAlarms, UseNAUNames, Alternate and
 * AutoStart are read first but written last, while the other 25 rows keep the same order.
 * FradCommunity is in neither table, because it is never read and is written only when a text is
 * held.
 */
#pragma once
// The requests that loading and saving the settings make, in their order, written out apart from
// the model's own tables so that the tests do not check the model with itself.

#include <string_view>

struct ExpectedRead {
  const char* section;
  const char* key;
  int defaultValue;
};

// The row order is part of the expectation, since the load test compares the whole list at once.
inline constexpr ExpectedRead kExpectedLoad[] = {
    {"KTAlarms", "LogAlarms", 1},
    {"NetMgr", "UseNAUNames", 0},
    {"DRELNetL", "Alternate", 0},
    {"Bootp", "AutoStart", 1},
    {"SNMP", "PollInterval", 60},
    {"SNMP", "QueryTimeOut", 6},
    {"SNMP", "QueryRetry", 3},
    {"NetMgr", "UseConsolidatedStatus", 0},
    {"SNMP", "FrapFullPollInterval", 10},
    {"SNMP", "FrapRetry", 3},
    {"SNMP", "FrapTimeout", 3000},
    {"SNMP", "FrapDelay", 2000},
    {"NetServe", "NetLLC", 0},
    {"NetServe", "MaxPendingConnections", 10},
    {"NetServe", "MaxSessions1", 10},
    {"NetServe", "MaxSessions3", 3},
    {"NetServe", "MaxSessions2", 1},
    {"NetServe", "SendLocalTest", 0},
    {"NetServe", "LocalTestTO", 8},
    {"NetServe", "BroadcastType", 0},
    {"NetServe", "BroadcastTestTO", 8},
    {"NetServe", "T1Seconds", 1},
    {"NetMgr", "OCLongThreshold", 4},
    {"NetMgr", "CallTimerNotOk", 20},
    {"NetMgr", "MaxCallTimerNotOk", 180},
    {"SNMP", "MaxOutRequests", 100},
    {"AutoInstall", "RetryDelay", 4},
    {"AutoInstall", "Retries", 2},
    {"AutoInstall", "MaxInProgress", 2},
};

// Has no value, because what a save writes depends on what a test stored or typed.
struct ExpectedWrite {
  const char* section;
  const char* key;
};

inline constexpr ExpectedWrite kExpectedSaveOrder[] = {
    {"SNMP", "PollInterval"},         {"SNMP", "QueryTimeOut"},
    {"SNMP", "QueryRetry"},           {"NetMgr", "UseConsolidatedStatus"},
    {"SNMP", "FrapFullPollInterval"}, {"SNMP", "FrapRetry"},
    {"SNMP", "FrapTimeout"},          {"SNMP", "FrapDelay"},
    {"NetServe", "NetLLC"},           {"NetServe", "MaxPendingConnections"},
    {"NetServe", "MaxSessions1"},     {"NetServe", "MaxSessions3"},
    {"NetServe", "MaxSessions2"},     {"NetServe", "SendLocalTest"},
    {"NetServe", "LocalTestTO"},      {"NetServe", "BroadcastType"},
    {"NetServe", "BroadcastTestTO"},  {"NetServe", "T1Seconds"},
    {"NetMgr", "OCLongThreshold"},    {"NetMgr", "CallTimerNotOk"},
    {"NetMgr", "MaxCallTimerNotOk"},  {"SNMP", "MaxOutRequests"},
    {"AutoInstall", "RetryDelay"},    {"AutoInstall", "Retries"},
    {"AutoInstall", "MaxInProgress"}, {"KTAlarms", "LogAlarms"},
    {"NetMgr", "UseNAUNames"},        {"DRELNetL", "Alternate"},
    {"Bootp", "AutoStart"},
};

// The default that the load sends for key, or 0 for a key it does not read.
inline int ExpectedDefault(std::string_view key) {
  // The key alone finds the row, as no key stands twice here. A result of 0 can also be a real
  // default, as for NetLLC.
  for (const ExpectedRead& read : kExpectedLoad)
    if (key == read.key) return read.defaultValue;
  return 0;
}
