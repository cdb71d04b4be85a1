/*
 * Answers the network manager's requests from the store. The handlers for settings, units and
 * paths decode the request first and refuse a short one, or an impossible setting name, with a
 * bare result code; otherwise they write a reply and return the code that goes with it, even when
 * the store failed. AddNmProcedures ties them to their procedure numbers. The two setting writes
 * also pass their code through one shared LockedWrites, which turns a failure caused by a lock
 * into "not yet" for a limited time.
 */
#include "daemons/ktnmd/nm_procedures.h"

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "platform/strict_decimal.h"

namespace ktnmd {
namespace {

using daemons::ConnectionId;
using daemons::kResultShortRequest;
using daemons::kResultSuccess;
using daemons::ReplyWriter;

// The store holds 64-bit integers and the reply carries 32 bits, so a number out of range gives
// nothing instead of a wrapped value: 2147483647 passes, 2147483648 does not, and the caller then
// uses its default.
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
  // The length 2 is needed: without it the string would end at its NUL byte and the search would
  // look for "/" alone.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

bool AreSettingNames(const std::string& section, const std::string& key) {
  return NmStore::IsSettingName(section) && NmStore::IsSettingName(key);
}

// Cuts a text to what one wire string can carry; stored texts come from requests and seeds, both
// shorter, so this only guards a store edited by hand.
std::string WireSized(const std::string& text) {
  return text.substr(0, daemons::kWireStringLimit);
}

template <class Reply>
void Answer(ReplyWriter& results, const Reply& reply) {
  protocol::EncodeReply(results, reply);
}

std::int32_t GetIntSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  protocol::NmGetIntSettingRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  if (!AreSettingNames(request.section, request.key)) return kNmResultBadSettingName;
  // Two answers come back from GetSetting: its return value says whether the store could be read,
  // and this optional whether the setting exists. A missing setting is therefore a success.
  std::optional<SettingValue> stored;
  if (!store.GetSetting(request.section, request.key, stored)) {
    Answer(results, protocol::NmIntReply{request.defaultValue});
    return kNmResultStoreFailure;
  }
  std::optional<std::int32_t> value;
  if (stored) value = AsInteger(*stored);
  // One default covers three cases: no stored value, a text that is not a number, and an integer
  // outside the 32-bit range.
  Answer(results, protocol::NmIntReply{value.value_or(request.defaultValue)});
  return kResultSuccess;
}

std::int32_t GetStringSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  protocol::NmGetStringSettingRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  if (!AreSettingNames(request.section, request.key)) return kNmResultBadSettingName;
  std::optional<SettingValue> stored;
  if (!store.GetSetting(request.section, request.key, stored)) {
    Answer(results, protocol::NmTextReply{request.defaultValue});
    return kNmResultStoreFailure;
  }
  // The default is sent back uncut, since it arrived in a wire string itself; a stored value may
  // be longer.
  Answer(results,
         protocol::NmTextReply{stored ? WireSized(AsText(*stored)) : request.defaultValue});
  return kResultSuccess;
}

std::int32_t QueryPath(const std::string& helpDirectory, MessageReader& arguments,
                       ReplyWriter& results) {
  protocol::NmQueryPathRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  // The name is appended to the folder as it stands, so the check has to come before the join:
  // with "/opt/help/", "a.htm" gives "/opt/help/a.htm", while "../a.htm" gives the empty path.
  // Whether the file exists is not looked at.
  if (request.selector == kNmHelpDocumentSelector && IsPlainFileName(request.fileName)) {
    Answer(results, protocol::NmTextReply{WireSized(helpDirectory + request.fileName)});
  } else {
    Answer(results, protocol::NmTextReply{});
  }
  return kResultSuccess;
}

std::int32_t SetIntSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  protocol::NmSetIntSettingRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  if (!AreSettingNames(request.section, request.key)) return kNmResultBadSettingName;
  const bool stored = store.SetInteger(request.section, request.key, request.value);
  Answer(results, protocol::NmStoredReply{stored});
  return stored ? kResultSuccess : kNmResultStoreFailure;
}

std::int32_t SetStringSetting(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  protocol::NmSetStringSettingRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  if (!AreSettingNames(request.section, request.key)) return kNmResultBadSettingName;
  const bool stored = store.SetText(request.section, request.key, request.value);
  Answer(results, protocol::NmStoredReply{stored});
  return stored ? kResultSuccess : kNmResultStoreFailure;
}

// Sends one unit per request, and the client comes back with the cursor it was given. With three
// units, cursors 0, 1 and 2 return a unit and the next cursors 1, 2 and 3; cursor 3 finds nothing
// and ends the list.
std::int32_t ListUnits(NmStore& store, MessageReader& arguments, ReplyWriter& results) {
  protocol::NmListUnitsRequest request;
  if (!protocol::Decode(arguments, request)) return kResultShortRequest;
  const std::int32_t cursor = request.cursor;
  std::optional<UnitRecord> unit;
  const bool read = store.UnitAt(cursor, unit);
  // The largest cursor counts as the end of the list because cursor + 1 would overflow. A failed
  // read sends the same empty reply as the end, and only the result code tells them apart.
  if (!read || !unit || cursor == std::numeric_limits<std::int32_t>::max()) {
    Answer(results, protocol::NmListUnitsReply{});
    return read ? kResultSuccess : kNmResultStoreFailure;
  }
  protocol::NmListUnitsReply reply;
  reply.found = true;
  reply.unit.nextCursor = cursor + 1;
  reply.unit.name = WireSized(unit->name);
  reply.unit.address = WireSized(unit->address);
  reply.unit.model = WireSized(unit->model);
  reply.unit.gateway = WireSized(unit->gateway);
  reply.unit.type = unit->type;
  for (std::size_t i = 0; i < reply.unit.dlci.size() && i < unit->dlci.size(); ++i)
    reply.unit.dlci[i] = unit->dlci[i];
  reply.unit.status = unit->status;
  Answer(results, reply);
  return kResultSuccess;
}

// The writes that found the store locked by another process, by connection, since when: such a
// write is answered later (the server tries it again, serving the other clients meanwhile) until
// it has waited kLockWaitLimit, and then as the store failure it is.
class LockedWrites {
 public:
  explicit LockedWrites(NmStore& store) : m_store(store) {}

  // Called right after the write, with its result code. The first failure on a lock records the
  // time; try_emplace leaves that time alone on later tries, so the wait is counted from the first
  // one. Any other outcome, or a wait that reached the limit, removes the entry, so the
  // connection's next write starts with a full wait.
  std::int32_t Answer(ConnectionId connection, std::int32_t code) {
    const auto now = std::chrono::steady_clock::now();
    // LastFailureWasBusy reads the connection's most recent SQLite error, so no other call on the
    // store may come between the write and this test.
    if (code == kNmResultStoreFailure && m_store.LastFailureWasBusy()) {
      const auto [since, first] = m_since.try_emplace(connection, now);
      // Old entries are swept when a new one is added, which keeps the map from growing with
      // closed connections. Twice the limit leaves time for a waiting write to be tried once more
      // and end normally. The new entry carries the present time, so it survives the sweep and the
      // iterator stays valid.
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

// An empty directory becomes "/", the root.
std::string InstallDirectoryWithSlash(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

void AddNmProcedures(daemons::ProcedureDispatcher& dispatcher, NmStore& store,
                     const std::string& installDirectory, const std::string& helpDirectory) {
  NmStore* db = &store;
  // Shared by the two write handlers, so that a connection has one waiting time whichever write it
  // sends, and kept alive by their captures after this function returns. The directories are
  // captured as copies, the store as a pointer.
  const auto locked = std::make_shared<LockedWrites>(store);
  dispatcher.Add(kNmGetIntSetting, [db](ConnectionId, MessageReader& in, ReplyWriter& out) {
    return GetIntSetting(*db, in, out);
  });
  dispatcher.Add(kNmGetStringSetting, [db](ConnectionId, MessageReader& in, ReplyWriter& out) {
    return GetStringSetting(*db, in, out);
  });
  dispatcher.Add(kNmQueryPath, [helpDirectory](ConnectionId, MessageReader& in, ReplyWriter& out) {
    return QueryPath(helpDirectory, in, out);
  });
  dispatcher.Add(kNmSetIntSetting,
                 [db, locked](ConnectionId connection, MessageReader& in, ReplyWriter& out) {
                   // The inner call runs first, as an argument: the write is tried anew on each
                   // call, and then its code is judged.
                   return locked->Answer(connection, SetIntSetting(*db, in, out));
                 });
  dispatcher.Add(kNmSetStringSetting,
                 [db, locked](ConnectionId connection, MessageReader& in, ReplyWriter& out) {
                   return locked->Answer(connection, SetStringSetting(*db, in, out));
                 });
  // The request's arguments are not read, so this procedure has no short-request result.
  dispatcher.Add(kNmGetInstallDir,
                 [installDirectory](ConnectionId, MessageReader&, ReplyWriter& out) {
                   Answer(out, protocol::NmTextReply{WireSized(installDirectory)});
                   return kResultSuccess;
                 });
  dispatcher.Add(kNmListUnits, [db](ConnectionId, MessageReader& in, ReplyWriter& out) {
    return ListUnits(*db, in, out);
  });
}

}  // namespace ktnmd
