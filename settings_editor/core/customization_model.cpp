/*
 * Moves settings between the store, the typed fields and the page controls: LoadAllSettings fills
 * the fields, FillPage shows them, CollectPage takes back what differs and SaveAllSettings writes
 * them out. A catalogue row's kind picks the branch, and TextField, NarrowFlag, WideFlag or
 * SelectionFlag finds the field behind it. m_readFromStore and m_changedByOperator link loading
 * and collecting to saving, which skips a row marked in neither. Clear has to run before a
 * repeated load, because loading raises one selection flag without lowering the others.
 */
#include "settings_editor/core/customization_model.h"

#include <cstring>
#include <vector>

#include "platform/atoi_value.h"
#include "runtime/community_key.h"
#include "settings_editor/core/decimal_text.h"
#include "settings_editor/core/llc_enable_rule.h"

namespace {

using enum Setting;

// clang-format off
constexpr Setting kLoadOrder[] = {
    LogAlarms, UseNAUNames, Alternate, AutoStart, PollInterval, QueryTimeOut, QueryRetry,
    UseConsolidatedStatus, FrapFullPollInterval, FrapRetry, FrapTimeout, FrapDelay, NetLLC,
    MaxPendingConnections, MaxSessions1, MaxSessions3, MaxSessions2, SendLocalTest, LocalTestTO,
    BroadcastType, BroadcastTestTO, T1Seconds, OCLongThreshold, CallTimerNotOk,
    MaxCallTimerNotOk, MaxOutRequests, RetryDelay, Retries, MaxInProgress};

constexpr Setting kSaveOrder[] = {
    PollInterval, QueryTimeOut, QueryRetry, UseConsolidatedStatus, FrapFullPollInterval,
    FrapRetry, FrapTimeout, FrapDelay, NetLLC, MaxPendingConnections, MaxSessions1, MaxSessions3,
    MaxSessions2, SendLocalTest, LocalTestTO, BroadcastType, BroadcastTestTO, T1Seconds,
    OCLongThreshold, CallTimerNotOk, MaxCallTimerNotOk, MaxOutRequests, RetryDelay, Retries,
    MaxInProgress, LogAlarms, UseNAUNames, Alternate, AutoStart};
// clang-format on

static_assert(std::size(kLoadOrder) == kSettingCount - 1);
// The one row left out is FradCommunity, which is saved apart. The asserts compare counts only: a
// setting listed twice in place of another would still compile, and the omitted one would not be
// saved.
static_assert(std::size(kSaveOrder) == kSettingCount - 1);

std::size_t Index(Setting setting) {
  return static_cast<std::size_t>(setting);
}

// Not owned: this pointer has to be replaced or set to null before the registered model is
// destroyed, or the free MarkModified would write to a dead object.
CustomizationModel* g_mainCustomizationModel = nullptr;

}  // namespace

CustomizationModel::CustomizationModel(SettingsStore& store) : m_store(store) {}

// A number out of range is ignored. Null detaches a page, after which FillPage and CollectPage
// pass over it.
void CustomizationModel::SetPage(int page, SettingsPage* controls) {
  if (page >= 0 && page < kPageCount) m_pages[page] = controls;
}

void CustomizationModel::Clear() {
  for (const SettingRow& row : kCatalogue) {
    if (std::string* text = TextField(row.setting)) text->clear();
    if (row.kind == SettingKind::Flag) SetFlag(row.setting, 0);
  }
  m_broadcastType = 0;
  m_allRoutes = m_singleRouteSingleReturn = m_singleRouteAllReturn = 0;
  m_bModified = 0;
  m_readFromStore = {};
  m_changedByOperator = {};
}

void CustomizationModel::LoadAllSettings() {
  for (Setting setting : kLoadOrder) {
    const SettingRow& row = CatalogueRow(setting);
    const SettingsStore::Read read = m_store.ReadInt(row.section, row.key, row.defaultValue);
    m_readFromStore[Index(setting)] = read.fromStore;
    switch (row.kind) {
      case SettingKind::Number:
        *TextField(setting) = DecimalText(read.value);
        break;
      case SettingKind::Flag:
        SetFlag(setting, read.value);
        break;
      case SettingKind::Choice:
        // Narrowing comes before the range test, so a read of 65538 is held as 2 and selects
        // button 2, while 5 stays 5 and selects none.
        m_broadcastType = static_cast<std::int16_t>(read.value);
        // The sheet has cleared the selection flags; the other two stay as they are.
        if (m_broadcastType >= 0 && m_broadcastType <= 2) SelectionFlag(m_broadcastType) = 1;
        break;
      case SettingKind::Community:
        break;
    }
  }
}

void CustomizationModel::FillPage(int page) {
  if (page < 0 || page >= kPageCount) {
    LoadAllSettings();
    return;
  }
  SettingsPage* controls = m_pages[page];
  if (controls == nullptr) return;
  for (const SettingRow& row : PageRows(page)) FillRow(row, *controls);
  // Runs after the rows are filled, because the rule reads the check state that FillRow has just
  // set for NetLLC.
  if (page == CatalogueRow(NetLLC).page) ApplyLlcEnableRule(*controls);
}

void CustomizationModel::FillRow(const SettingRow& row, SettingsPage& page) {
  switch (row.kind) {
    case SettingKind::Number:
      page.SetSpinRange(row.controls[1], row.minimum, row.maximum);
      page.SetControlText(row.controls[0], *TextField(row.setting));
      break;
    case SettingKind::Flag:
      page.SetCheck(row.controls[0], FlagValue(row.setting));
      break;
    case SettingKind::Choice:
      // A value outside 0 to 2 checks none; the other buttons are left as they are.
      if (m_broadcastType >= 0 && m_broadcastType <= 2)
        page.SetCheck(row.controls[m_broadcastType], 1);
      break;
    case SettingKind::Community:
      // Both community fields keep what they show.
      break;
  }
}

void CustomizationModel::CollectPage(int page) {
  if (page < 0 || page >= kPageCount || m_pages[page] == nullptr) return;
  const SettingsPage& controls = *m_pages[page];
  const auto rows = PageRows(page);
  // The community is taken first.
  for (const SettingRow& row : rows)
    if (row.kind == SettingKind::Community) CollectRow(row, controls);
  for (const SettingRow& row : rows)
    if (row.kind != SettingKind::Community) CollectRow(row, controls);
}

void CustomizationModel::CollectRow(const SettingRow& row, const SettingsPage& page) {
  bool changed = false;
  switch (row.kind) {
    case SettingKind::Number: {
      std::string text = page.ControlText(row.controls[0]);
      std::string& held = *TextField(row.setting);
      // Text is compared, not its number: "007" over a held "7" marks the row changed although
      // both save as 7.
      if (text != held) {
        held = std::move(text);
        changed = true;
      }
      break;
    }
    case SettingKind::Flag: {
      const int state = page.Check(row.controls[0]);
      if (state != FlagValue(row.setting)) {
        SetFlag(row.setting, state);
        changed = true;
      }
      break;
    }
    case SettingKind::Choice:
      for (int value = 0; value < 3; ++value) {
        const int state = page.Check(row.controls[value]);
        // Moving from button 0 to button 2 alters two flags but marks the same row.
        // m_broadcastType keeps the value read, as the fallback for saving.
        if (state != SelectionFlag(value)) {
          SelectionFlag(value) = state;
          changed = true;
        }
      }
      break;
    case SettingKind::Community: {
      // The text as a C string holds it: up to its first zero byte.
      const std::string typed = page.ControlText(row.controls[0]);
      // The scrambling works in place on a char buffer, hence this writable copy with its own
      // terminator.
      std::vector<char> buffer(typed.begin(), typed.end());
      buffer.push_back('\0');
      // An emptied field skips the scrambling and becomes an empty held name, which
      // SaveAllSettings does not write, so an earlier typed name is dropped.
      if (buffer[0] != '\0') ScrambleCommunity(buffer.data());
      std::string scrambled(buffer.data());
      // Both sides are scrambled, so under the same key retyping the same name changes nothing.
      if (scrambled != m_fradCommunity) {
        m_fradCommunity = std::move(scrambled);
        changed = true;
      }
      break;
    }
  }
  if (changed) {
    // Inside the class this name finds the member function, so this model is marked, not the one
    // registered with SetMainCustomizationModel.
    MarkModified();
    m_changedByOperator[Index(row.setting)] = true;
  }
}

// The modified flag and the change marks are not reset here, so a second call writes the same rows
// again.
void CustomizationModel::SaveAllSettings() {
  const SettingRow& community = CatalogueRow(FradCommunity);
  if (!m_fradCommunity.empty())
    m_store.WriteString(community.section, community.key, m_fradCommunity);
  for (Setting setting : kSaveOrder) {
    const std::size_t i = Index(setting);
    // When the read of PollInterval fails and nobody edits it, the row is skipped; once the
    // operator types 90, the change mark lets 90 through.
    if (!m_readFromStore[i] && !m_changedByOperator[i]) continue;
    const SettingRow& row = CatalogueRow(setting);
    int value = 0;
    switch (row.kind) {
      case SettingKind::Number:
        // AtoiValue stops at the first non-digit, so "12abc" is saved as 12 and an empty text as
        // 0. No range is applied here.
        value = platform::AtoiValue(*TextField(setting));
        break;
      case SettingKind::Flag:
        value = FlagValue(setting);
        break;
      case SettingKind::Choice:
        value = BroadcastTypeToSave();
        break;
      case SettingKind::Community:
        continue;
    }
    m_store.WriteInt(row.section, row.key, value);
  }
}

// Flags are tested from button 2 down, so if several are 1 the highest value wins. After a read of
// 1 and a click on button 2, collection leaves only m_singleRouteSingleReturn at 1 and 2 is saved.
// A read of 5 raises no flag, and 5 is returned.
int CustomizationModel::BroadcastTypeToSave() const {
  if (m_singleRouteSingleReturn == 1) return 2;
  if (m_singleRouteAllReturn == 1) return 1;
  if (m_allRoutes == 1) return 0;
  // Nothing was chosen, so what was read goes back unchanged.
  return m_broadcastType;
}

const std::string& CustomizationModel::HeldText(Setting setting) const {
  static const std::string kNone;
  const std::string* text = TextField(setting);
  return text ? *text : kNone;
}

int CustomizationModel::HeldValue(Setting setting) const {
  if (setting == BroadcastType) return m_broadcastType;
  return FlagValue(setting);
}

// The guard is needed because SelectionFlag maps anything but 1 and 2 to m_allRoutes.
int CustomizationModel::BroadcastSelection(int value) const {
  if (value < 0 || value > 2) return 0;
  return SelectionFlag(value);
}

bool CustomizationModel::ReadFromStore(Setting setting) const {
  return m_readFromStore[Index(setting)];
}

// Loading, filling, collecting and saving dereference the result for Number rows unchecked, so
// each such catalogue row must have a case here.
std::string* CustomizationModel::TextField(Setting setting) {
  switch (setting) {
    case PollInterval:
      return &m_pollInterval;
    case QueryTimeOut:
      return &m_queryTimeOut;
    case QueryRetry:
      return &m_queryRetry;
    case FradCommunity:
      return &m_fradCommunity;
    case RetryDelay:
      return &m_retryDelay;
    case Retries:
      return &m_retries;
    case MaxInProgress:
      return &m_maxInProgress;
    case MaxSessions2:
      return &m_maxSessions2;
    case BroadcastTestTO:
      return &m_broadcastTestTo;
    case T1Seconds:
      return &m_t1Seconds;
    case LocalTestTO:
      return &m_localTestTo;
    case MaxPendingConnections:
      return &m_maxPendingConnections;
    case MaxSessions3:
      return &m_maxSessions3;
    case MaxSessions1:
      return &m_maxSessions1;
    case CallTimerNotOk:
      return &m_callTimerNotOk;
    case MaxCallTimerNotOk:
      return &m_maxCallTimerNotOk;
    case OCLongThreshold:
      return &m_ocLongThreshold;
    case FrapRetry:
      return &m_frapRetry;
    case FrapTimeout:
      return &m_frapTimeout;
    case FrapFullPollInterval:
      return &m_frapFullPollInterval;
    case FrapDelay:
      return &m_frapDelay;
    case MaxOutRequests:
      return &m_maxOutRequests;
    default:
      return nullptr;
  }
}

// A flag row needs a case either here or in WideFlag. Without one, SetFlag would drop its value
// and FlagValue would report 0.
std::int16_t* CustomizationModel::NarrowFlag(Setting setting) {
  switch (setting) {
    case UseNAUNames:
      return &m_useNauNames;
    case Alternate:
      return &m_alternate;
    case LogAlarms:
      return &m_logAlarms;
    case SendLocalTest:
      return &m_sendLocalTest;
    default:
      return nullptr;
  }
}

std::int32_t* CustomizationModel::WideFlag(Setting setting) {
  switch (setting) {
    case UseConsolidatedStatus:
      return &m_useConsolidatedStatus;
    case AutoStart:
      return &m_autoStart;
    case NetLLC:
      return &m_netLlc;
    default:
      return nullptr;
  }
}

int CustomizationModel::FlagValue(Setting setting) const {
  // The lookups only find the field; nothing is written through them here.
  auto* self = const_cast<CustomizationModel*>(this);
  if (const std::int16_t* narrow = self->NarrowFlag(setting)) return *narrow;
  if (const std::int32_t* wide = self->WideFlag(setting)) return *wide;
  return 0;
}

const std::string* CustomizationModel::TextField(Setting setting) const {
  // The cast selects the non-const overload; without it this function would call itself without
  // end.
  return const_cast<CustomizationModel*>(this)->TextField(setting);
}

std::int32_t CustomizationModel::SelectionFlag(int value) const {
  return const_cast<CustomizationModel*>(this)->SelectionFlag(value);
}

// A narrow field keeps the low 16 bits with their sign: 65536 becomes 0 and 65535 becomes -1.
void CustomizationModel::SetFlag(Setting setting, int value) {
  if (std::int16_t* narrow = NarrowFlag(setting)) *narrow = static_cast<std::int16_t>(value);
  if (std::int32_t* wide = WideFlag(setting)) *wide = value;
}

std::int32_t& CustomizationModel::SelectionFlag(int value) {
  // The buttons stand for 0 All Routes, 1 Single Route all return, 2 Single Route single return.
  if (value == 2) return m_singleRouteSingleReturn;
  if (value == 1) return m_singleRouteAllReturn;
  return m_allRoutes;
}

void SetMainCustomizationModel(CustomizationModel* customization) {
  g_mainCustomizationModel = customization;
}

void MarkModified() {
  if (g_mainCustomizationModel != nullptr) g_mainCustomizationModel->MarkModified();
}

void ScrambleCommunity(char* text) {
  ScrambleCommunityText(text, CommunityKey());
}
