#pragma once
// CustomizationModel: the settings model that the editor's property sheet holds between reading the
// settings from ktnmd and writing them back when the sheet closes, with the operations that move
// values between the store, the model and the pages. It knows nothing of windows: a page is a
// SettingsPage that the sheet attaches once the page's window exists, and the store is the
// SettingsStore given at construction; both must outlive the model's use of them.
//
// Invariants: a number is held as text exactly as the page showed it and becomes an integer only
// when saved. A flag holds what was read (16-bit fields keep the low 16 bits) until its page is
// collected, then the check box's state. What is saved for BroadcastType comes from the three
// selection flags. FradCommunity is held scrambled and is empty until the operator types one.
// m_bModified only ever goes from 0 to 1, except through Clear and ClearModified.
//
// A row whose read failed keeps the catalogue default for the page, and is written back only
// once the operator has changed it: writing the default of an untouched row would replace what
// ktnmd holds.

#include <array>
#include <cstdint>
#include <string>

#include "settings_editor/core/settings_catalogue.h"
#include "settings_editor/core/settings_page.h"
#include "settings_editor/core/settings_store.h"

class CustomizationModel {
 public:
  explicit CustomizationModel(SettingsStore& store);
  CustomizationModel(const CustomizationModel&) = delete;
  CustomizationModel& operator=(const CustomizationModel&) = delete;

  // The page shown as number `page` (0 to kPageCount - 1), or null. A page never attached has no
  // window: it is neither filled nor collected.
  void SetPage(int page, SettingsPage* controls);

  // All texts empty, every flag, BroadcastType and the selection flags 0, m_bModified 0, and no
  // row counts as read.
  void Clear();
  // The twenty-nine reads; FradCommunity is never read.
  void LoadAllSettings();
  // Model to the controls of one page; a number outside 0 to kPageCount - 1 loads instead.
  void FillPage(int page);
  // Controls of one page to the model; every value that differs marks the model modified.
  void CollectPage(int page);
  // The community name when one is held, then the twenty-nine other rows, changed or not.
  void SaveAllSettings();

  void MarkModified() { m_bModified = 1; }
  // The sheet's window clears the flag once more when it starts, after the model was cleared.
  void ClearModified() { m_bModified = 0; }
  bool Modified() const { return m_bModified != 0; }

  // The held text of a number row or of FradCommunity (scrambled).
  const std::string& HeldText(Setting setting) const;
  // The held value of a flag (widened with its sign), or BroadcastType as read.
  int HeldValue(Setting setting) const;
  // The selection flag of the broadcast radio button for value 0, 1 or 2.
  int BroadcastSelection(int value) const;
  // True when the row's value came from a successful read.
  bool ReadFromStore(Setting setting) const;

 private:
  // The field that holds a row, or null when the row is of another kind.
  std::string* TextField(Setting setting);
  const std::string* TextField(Setting setting) const;
  std::int16_t* NarrowFlag(Setting setting);
  std::int32_t* WideFlag(Setting setting);
  int FlagValue(Setting setting) const;
  void SetFlag(Setting setting, int value);
  std::int32_t& SelectionFlag(int value);
  std::int32_t SelectionFlag(int value) const;
  int BroadcastTypeToSave() const;
  void CollectRow(const SettingRow& row, const SettingsPage& page);
  void FillRow(const SettingRow& row, SettingsPage& page);

  SettingsStore& m_store;
  std::array<SettingsPage*, kPageCount> m_pages = {};

  std::string m_pollInterval;
  std::string m_queryTimeOut;
  std::string m_queryRetry;
  std::string m_fradCommunity;
  std::string m_retryDelay;
  std::string m_retries;
  std::string m_maxInProgress;
  std::int16_t m_broadcastType = 0;
  std::int32_t m_useConsolidatedStatus = 0;
  std::int32_t m_autoStart = 0;
  std::int16_t m_useNauNames = 0;
  std::int16_t m_alternate = 0;
  std::int16_t m_logAlarms = 0;
  std::int32_t m_allRoutes = 0;
  std::int32_t m_singleRouteSingleReturn = 0;
  std::int32_t m_singleRouteAllReturn = 0;
  std::int32_t m_netLlc = 0;
  std::int16_t m_sendLocalTest = 0;
  std::string m_maxSessions2;
  std::string m_broadcastTestTo;
  std::string m_t1Seconds;
  std::string m_localTestTo;
  std::string m_maxPendingConnections;
  std::string m_maxSessions3;
  std::string m_maxSessions1;
  std::string m_callTimerNotOk;
  std::string m_maxCallTimerNotOk;
  std::string m_ocLongThreshold;
  std::string m_frapRetry;
  std::string m_frapTimeout;
  std::string m_frapFullPollInterval;
  std::string m_frapDelay;
  std::string m_maxOutRequests;
  std::int32_t m_bModified = 0;

  // Per catalogue row: the read gave the daemon's value; a collection found the row changed.
  std::array<bool, kSettingCount> m_readFromStore = {};
  std::array<bool, kSettingCount> m_changedByOperator = {};
};

// The model of the sheet that is the application's main window, which MarkModified marks; null
// before the sheet's window is initialised.
void SetMainCustomizationModel(CustomizationModel* customization);
void MarkModified();

// Scrambles a community name in place with the key that ktnmd shares (CommunityKey). Applying it
// twice restores the text.
void ScrambleCommunity(char* text);
