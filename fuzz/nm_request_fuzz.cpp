// Arbitrary request bodies to the network manager's procedure table over a real store in a
// temporary SQLite file (under TMPDIR, else /tmp; created once per process, with a few units).
// Every body must give exactly one reply that begins with a result code and holds exactly the
// results of its procedure; what the reply says is checked against the request and the store, and
// the settings this input wrote must read back as last written.
//
// Input: a sequence of bodies, each a 2-byte big-endian length and its bytes; bytes left that do
// not hold a whole one are the last body.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "daemons/ktnmd/nm_procedures.h"
#include "daemons/ktnmd/nm_store.h"
#include "daemons/server/procedure_dispatcher.h"
#include "daemons/server/reply_writer.h"
#include "fuzz/ascii_folded.h"
#include "fuzz/fuzz_check.h"
#include "testing/temp_directory.h"

namespace {

using fuzz::Check;
using fuzz::Folded;
using ktnmd::NmStore;
using ktnmd::SettingValue;
using ktnmd::UnitRecord;

constexpr const char* kInstallDirectory = "/opt/fuzz/";
constexpr const char* kHelpDirectory = "/usr/share/fuzz/help/";
constexpr std::size_t kWordSize = 4;

// The units the store starts with, in name (byte) order.
const std::vector<UnitRecord>& Units() {
  static const std::vector<UnitRecord> units = {
      {"HQ", "10.0.0.1", "F400", "HOSTB", 4, {500, 0, 0, 0, 65535}, 2},
      {"NODE1", "10.0.0.3", "F100", "", 1, {16, 0, 0, 0, 0}, 0},
      {"NODE2", "10.0.0.2", "F100", "HOSTA", 1, {16, 17, 0, 0, 0}, 1},
  };
  return units;
}

struct Daemon {
  kt_testing::TempDirectory directory;
  std::unique_ptr<NmStore> store;
  daemons::ProcedureDispatcher dispatcher;
};

Daemon* g_daemon = nullptr;

Daemon& TheDaemon() {
  if (g_daemon) return *g_daemon;
  g_daemon = new Daemon;
  std::string error;
  g_daemon->store = NmStore::Open(g_daemon->directory.File("store.db"), &error);
  Check(g_daemon->store != nullptr);
  for (const UnitRecord& unit : Units()) Check(g_daemon->store->PutUnit(unit));
  ktnmd::AddNmProcedures(g_daemon->dispatcher, *g_daemon->store, kInstallDirectory, kHelpDirectory);
  // The store closes before its directory goes.
  std::atexit([] {
    delete g_daemon;
    g_daemon = nullptr;
  });
  return *g_daemon;
}

// ---- Fields read on their own, as the wire defines them. ----

class Fields {
 public:
  Fields(const std::vector<unsigned char>& bytes, std::size_t from) : m_bytes(bytes), m_at(from) {}

  bool Int32(std::int32_t& out) {
    if (Left() < kWordSize) return false;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kWordSize; ++i) value = value << 8 | m_bytes[m_at + i];
    m_at += kWordSize;
    out = static_cast<std::int32_t>(value);
    return true;
  }
  bool Bool(bool& out) {
    if (Left() < 1) return false;
    const unsigned char value = m_bytes[m_at++];
    Check(value == 0 || value == 1);
    out = value == 1;
    return true;
  }
  // A 2-byte length read as signed, then its bytes.
  bool String(std::string& out) {
    if (Left() < 2) return false;
    const auto length = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(m_bytes[m_at] << 8 | m_bytes[m_at + 1]));
    m_at += 2;
    if (length < 0 || static_cast<std::size_t>(length) > Left()) return false;
    out.assign(reinterpret_cast<const char*>(m_bytes.data()) + m_at,
               static_cast<std::size_t>(length));
    m_at += static_cast<std::size_t>(length);
    return true;
  }
  std::size_t Left() const { return m_bytes.size() - m_at; }

 private:
  const std::vector<unsigned char>& m_bytes;
  std::size_t m_at;
};

using SettingName = std::pair<std::string, std::string>;

std::optional<SettingValue> Stored(const std::string& section, const std::string& key) {
  std::optional<SettingValue> value;
  Check(TheDaemon().store->GetSetting(section, key, value));
  return value;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\0') return false;
  }
  return true;
}

// The reply's results, read against what the request asked. `reply` holds the results only.
void CheckResults(std::int32_t procedure, Fields& request, Fields& reply,
                  std::map<SettingName, SettingValue>& written) {
  std::string section, key, text;
  std::int32_t number = 0;
  switch (procedure) {
    case kNmGetIntSetting: {
      Check(request.String(section) && request.String(key) && request.Int32(number));
      std::int32_t value = 0;
      Check(reply.Int32(value));
      const std::optional<SettingValue> stored = Stored(section, key);
      if (!stored) {
        Check(value == number);
      } else if (const auto* integer = std::get_if<std::int64_t>(&*stored)) {
        Check(value == *integer);
      }
      break;
    }
    case kNmGetStringSetting: {
      Check(request.String(section) && request.String(key) && request.String(text));
      std::string value;
      Check(reply.String(value));
      const std::optional<SettingValue> stored = Stored(section, key);
      if (!stored) {
        Check(value == text);
      } else if (const auto* integer = std::get_if<std::int64_t>(&*stored)) {
        Check(value == std::to_string(*integer));
      } else {
        Check(value == std::get<std::string>(*stored));
      }
      break;
    }
    case kNmQueryPath: {
      Check(request.Int32(number) && request.String(text));
      std::string path;
      Check(reply.String(path));
      const bool help = number == kNmHelpDocumentSelector && IsPlainFileName(text);
      Check(path == (help ? std::string(kHelpDirectory) + text : std::string()));
      break;
    }
    case kNmSetIntSetting:
    case kNmSetStringSetting: {
      const bool integer = procedure == kNmSetIntSetting;
      Check(request.String(section) && request.String(key) &&
            (integer ? request.Int32(number) : request.String(text)));
      bool stored = false;
      Check(reply.Bool(stored) && stored);
      const SettingValue value = integer ? SettingValue(std::int64_t{number}) : SettingValue(text);
      Check(Stored(section, key) == value);
      written[{Folded(section), Folded(key)}] = value;
      break;
    }
    case kNmGetInstallDir: {
      Check(reply.String(text) && text == kInstallDirectory);
      break;
    }
    case kNmListUnits: {
      Check(request.Int32(number));
      bool found = false;
      Check(reply.Bool(found));
      const bool inList = number >= 0 && static_cast<std::size_t>(number) < Units().size();
      Check(found == inList);
      if (!found) break;
      const UnitRecord& expected = Units()[static_cast<std::size_t>(number)];
      UnitRecord unit;
      std::int32_t next = 0, type = 0, status = 0;
      Check(reply.Int32(next) && next == number + 1);
      Check(reply.String(unit.name) && reply.String(unit.address) && reply.String(unit.model) &&
            reply.String(unit.gateway) && reply.Int32(type));
      unit.type = type;
      for (int& dlci : unit.dlci) {
        std::int32_t value = 0;
        Check(reply.Int32(value));
        dlci = value;
      }
      Check(reply.Int32(status));
      unit.status = status;
      Check(unit == expected);
      break;
    }
    default:
      __builtin_trap();
  }
  Check(reply.Left() == 0);
}

// Whether the arguments of the procedure are all there (what a handler must read before it acts).
bool ArgumentsComplete(std::int32_t procedure, Fields request) {
  std::string text;
  std::int32_t number = 0;
  switch (procedure) {
    case kNmGetIntSetting:
    case kNmSetIntSetting:
      return request.String(text) && request.String(text) && request.Int32(number);
    case kNmGetStringSetting:
    case kNmSetStringSetting:
      return request.String(text) && request.String(text) && request.String(text);
    case kNmQueryPath:
      return request.Int32(number) && request.String(text);
    case kNmListUnits:
      return request.Int32(number);
    default:
      return true;
  }
}

// Whether a setting procedure names a section or key holding a NUL byte, which ktnmd refuses.
bool NamesHoldNul(std::int32_t procedure, Fields request) {
  if (procedure != kNmGetIntSetting && procedure != kNmGetStringSetting &&
      procedure != kNmSetIntSetting && procedure != kNmSetStringSetting)
    return false;
  std::string section, key;
  request.String(section);
  request.String(key);
  return section.find('\0') != std::string::npos || key.find('\0') != std::string::npos;
}

void CheckOne(const std::vector<unsigned char>& body,
              std::map<SettingName, SettingValue>& written) {
  Daemon& daemon = TheDaemon();
  const std::vector<unsigned char> reply = daemon.dispatcher.Dispatch(1, body);
  Fields replyFields(reply, 0);
  std::int32_t code = 0;
  Check(replyFields.Int32(code));

  Fields request(body, 0);
  std::int32_t procedure = 0;
  if (!request.Int32(procedure)) {
    Check(code == daemons::kResultShortRequest && reply.size() == kWordSize);
    return;
  }
  if (!daemon.dispatcher.Has(procedure)) {
    Check(code == daemons::kResultUnknownProcedure && reply.size() == kWordSize);
    return;
  }
  if (!ArgumentsComplete(procedure, request)) {
    Check(code == daemons::kResultShortRequest && reply.size() == kWordSize);
    return;
  }
  if (NamesHoldNul(procedure, request)) {
    Check(code == kNmResultBadSettingName && reply.size() == kWordSize);
    return;
  }
  if (code == daemons::kResultReplyTooLarge) {
    Check(reply.size() == kWordSize);
    return;
  }
  // The store lives in a private temporary file: a store failure is a fault here.
  Check(code == daemons::kResultSuccess);
  CheckResults(procedure, request, replyFields, written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<SettingName, SettingValue> written;
  std::size_t at = 0;
  do {
    std::size_t length = size - at;
    std::size_t start = at;
    if (length >= 2 && (static_cast<std::size_t>(data[at] << 8 | data[at + 1])) <= length - 2) {
      length = static_cast<std::size_t>(data[at] << 8 | data[at + 1]);
      start = at + 2;
    }
    CheckOne(std::vector<unsigned char>(data + start, data + start + length), written);
    at = start + length;
  } while (at < size);
  // A later write under another spelling of the same name replaces the earlier one; names that
  // differ stay apart.
  for (const auto& [name, value] : written) Check(Stored(name.first, name.second) == value);
  return 0;
}
