#pragma once
// The catalogue of the settings that the editor shows: one row per setting, with the page that
// shows it, where ktnmd keeps it (section and key), its kind, the default sent with every read,
// the range of its spin control, its controls and its label. This table is the one place where
// these facts live; the model, the pages and the tests read them from here.
//
// Rows stand in the order in which a page's settings are filled. Setting numbers the rows in the
// same order, so kCatalogue[static_cast<int>(s)] is the row of s.

#include <array>
#include <cstddef>
#include <span>

enum class Setting {
  PollInterval,
  QueryTimeOut,
  QueryRetry,
  UseConsolidatedStatus,
  FradCommunity,
  FrapFullPollInterval,
  FrapRetry,
  FrapTimeout,
  FrapDelay,
  NetLLC,
  MaxPendingConnections,
  MaxSessions1,
  MaxSessions3,
  MaxSessions2,
  SendLocalTest,
  LocalTestTO,
  BroadcastType,
  BroadcastTestTO,
  T1Seconds,
  Alternate,
  OCLongThreshold,
  CallTimerNotOk,
  MaxCallTimerNotOk,
  MaxOutRequests,
  RetryDelay,
  Retries,
  MaxInProgress,
  LogAlarms,
  UseNAUNames,
  AutoStart,
};

enum class SettingKind {
  // An integer held as its decimal text, in an edit field with a spin control.
  Number,
  // 0 or 1 in a check box.
  Flag,
  // BroadcastType: one of three radio buttons, for the values 0, 1 and 2.
  Choice,
  // FradCommunity: scrambled text, written and never read.
  Community,
};

struct SettingRow {
  Setting setting;
  int page;
  const char* section;
  const char* key;
  SettingKind kind;
  int defaultValue;
  // The spin control's range and the clamp of the field; 0 and 0 for the other kinds.
  int minimum;
  int maximum;
  // Number: edit field, spin control. Flag: check box. Choice: the radio buttons of the values 0,
  // 1 and 2. Community: first entry (the one that is stored), second entry. Unused ids are 0.
  std::array<int, 3> controls;
  // The caption as the page template writes it, blanks included; "&&" stands for one shown "&",
  // as it does for a widget that reads mnemonics. For the choice, the captions of its three
  // buttons.
  std::array<const char*, 3> labels;
};

constexpr int kPageCount = 6;
constexpr std::size_t kSettingCount = 30;

extern const std::array<SettingRow, kSettingCount> kCatalogue;

const SettingRow& CatalogueRow(Setting setting);

// The rows of one page, in catalogue order; empty for a number outside 0 to kPageCount - 1.
std::span<const SettingRow> PageRows(int page);
