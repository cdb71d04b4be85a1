#include "daemons/ktnmd/nm_procedures.h"

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "daemons/server/request_fields.h"
#include "platform/strict_decimal.h"

namespace ktnmd {
namespace {

using daemons::ConnectionId;
using daemons::GetWireString;
using daemons::kResultShortRequest;
using daemons::kResultSuccess;
using daemons::ReplyWriter;

std::optional<std::int32_t> AsInteger(const SettingValue& value) {
  if (const auto* text = std::get_if<std::string>(&value))
    return platform::ParseDecimalInt32(*text, platform::SurroundingBlanks::Allowed);
  const std::int64_t number = std::get<std::int64_t>(value);
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(number);
}

std::string AsText(const SettingValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::to_string(std::get<std::int64_t>(value));
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

bool AreSettingNames(const std::string& section, const std::string& key) {
  return NmStore::IsSettingName(section) && NmStore::IsSettingName(key);
}

// Cuts a text to what one wire string can carry; stored texts come from requests and seeds, both
// shorter, so this only guards a store edited by hand.
std::string_view WireSized(const std::string& text) {
  return std::string_view(text).substr(0, daemons::kWireStringLimit);
}

std::int32_t GetIntSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  std::string section, key;
  std::int32_t defaultValue = 0;
  if (!GetWireString(arguments, section) || !GetWireString(arguments, key) ||
      !arguments.GetInt32(defaultValue))
    return kResultShortRequest;
  if (!AreSettingNames(section, key)) return kNmResultBadSettingName;
  std::optional<SettingValue> stored;
  if (!store.GetSetting(section, key, stored)) {
    results.PutInt32(defaultValue);
    return kNmResultStoreFailure;
  }
  std::optional<std::int32_t> value;
  if (stored) value = AsInteger(*stored);
  results.PutInt32(value.value_or(defaultValue));
  return kResultSuccess;
}

std::int32_t GetStringSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  std::string section, key, defaultValue;
  if (!GetWireString(arguments, section) || !GetWireString(arguments, key) ||
      !GetWireString(arguments, defaultValue))
    return kResultShortRequest;
  if (!AreSettingNames(section, key)) return kNmResultBadSettingName;
  std::optional<SettingValue> stored;
  if (!store.GetSetting(section, key, stored)) {
    results.PutString(defaultValue);
    return kNmResultStoreFailure;
  }
  results.PutString(stored ? WireSized(AsText(*stored)) : std::string_view(defaultValue));
  return kResultSuccess;
}

std::int32_t QueryPath(const std::string& installDirectory, MessageReader& arguments,
                       ReplyWriter& results) {
  std::int32_t selector = 0;
  std::string fileName;
  if (!arguments.GetInt32(selector) || !GetWireString(arguments, fileName))
    return kResultShortRequest;
  if (selector == kNmHelpDocumentSelector && IsPlainFileName(fileName)) {
    results.PutString(WireSized(installDirectory + "help/" + fileName));
  } else {
    results.PutString("");
  }
  return kResultSuccess;
}

std::int32_t SetIntSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  std::string section, key;
  std::int32_t value = 0;
  if (!GetWireString(arguments, section) || !GetWireString(arguments, key) ||
      !arguments.GetInt32(value))
    return kResultShortRequest;
  if (!AreSettingNames(section, key)) return kNmResultBadSettingName;
  const bool stored = store.SetInteger(section, key, value);
  results.PutBool(stored);
  return stored ? kResultSuccess : kNmResultStoreFailure;
}

std::int32_t SetStringSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  std::string section, key, value;
  if (!GetWireString(arguments, section) || !GetWireString(arguments, key) ||
      !GetWireString(arguments, value))
    return kResultShortRequest;
  if (!AreSettingNames(section, key)) return kNmResultBadSettingName;
  const bool stored = store.SetText(section, key, value);
  results.PutBool(stored);
  return stored ? kResultSuccess : kNmResultStoreFailure;
}

std::int32_t ListUnits(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  std::int32_t cursor = 0;
  if (!arguments.GetInt32(cursor)) return kResultShortRequest;
  std::optional<UnitRecord> unit;
  const bool read = store.UnitAt(cursor, unit);
  if (!read || !unit || cursor == std::numeric_limits<std::int32_t>::max()) {
    results.PutBool(false);
    return read ? kResultSuccess : kNmResultStoreFailure;
  }
  results.PutBool(true);
  results.PutInt32(cursor + 1);
  results.PutString(WireSized(unit->name));
  results.PutString(WireSized(unit->address));
  results.PutString(WireSized(unit->model));
  results.PutString(WireSized(unit->gateway));
  results.PutInt32(unit->type);
  for (int dlci : unit->dlci) results.PutInt32(dlci);
  results.PutInt32(unit->status);
  return kResultSuccess;
}

// The writes that found the store locked by another process, by connection, since when: such a
// write is answered later (the server tries it again, serving the other clients meanwhile) until
// it has waited kLockWaitLimit, and then as the store failure it is.
class LockedWrites {
 public:
  explicit LockedWrites(NmStore& store) : m_store(store) {}

  std::int32_t Answer(ConnectionId connection, std::int32_t code) {
    const auto now = std::chrono::steady_clock::now();
    if (code == kNmResultStoreFailure && m_store.LastFailureWasBusy()) {
      const auto [since, first] = m_since.try_emplace(connection, now);
      if (first) DropOlderThan(now - 2 * kLockWaitLimit);
      if (now - since->second < kLockWaitLimit) return daemons::kResultNotYet;
    }
    m_since.erase(connection);
    return code;
  }

 private:
  // A connection that closed while its write waited leaves its entry behind.
  void DropOlderThan(std::chrono::steady_clock::time_point limit) {
    std::erase_if(m_since, [limit](const auto& entry) { return entry.second < limit; });
  }

  NmStore& m_store;
  std::map<ConnectionId, std::chrono::steady_clock::time_point> m_since;
};

}  // namespace

std::string InstallDirectoryWithSlash(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

void AddNmProcedures(daemons::ProcedureDispatcher& dispatcher, NmStore& store,
                     const std::string& installDirectory) {
  NmStore* db = &store;
  const auto locked = std::make_shared<LockedWrites>(store);
  dispatcher.Add(kNmGetIntSetting, [db](ConnectionId, MessageReader& in, ReplyWriter& out) {
    return GetIntSetting(*db, in, out);
  });
  dispatcher.Add(kNmGetStringSetting, [db](ConnectionId, MessageReader& in, ReplyWriter& out) {
    return GetStringSetting(*db, in, out);
  });
  dispatcher.Add(kNmQueryPath,
                 [installDirectory](ConnectionId, MessageReader& in, ReplyWriter& out) {
                   return QueryPath(installDirectory, in, out);
                 });
  dispatcher.Add(kNmSetIntSetting,
                 [db, locked](ConnectionId connection, MessageReader& in, ReplyWriter& out) {
                   return locked->Answer(connection, SetIntSetting(*db, in, out));
                 });
  dispatcher.Add(kNmSetStringSetting,
                 [db, locked](ConnectionId connection, MessageReader& in, ReplyWriter& out) {
                   return locked->Answer(connection, SetStringSetting(*db, in, out));
                 });
  dispatcher.Add(kNmGetInstallDir,
                 [installDirectory](ConnectionId, MessageReader&, ReplyWriter& out) {
                   out.PutString(WireSized(installDirectory));
                   return kResultSuccess;
                 });
  dispatcher.Add(kNmListUnits, [db](ConnectionId, MessageReader& in, ReplyWriter& out) {
    return ListUnits(*db, in, out);
  });
}

}  // namespace ktnmd
