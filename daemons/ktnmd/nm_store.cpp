/*
 * Keeps settings and units in a SQLite file, through statements prepared once when the store
 * opens. Reads share a transaction: BeginReads opens or renews it, GetSetting remembers its
 * results in m_memo while it lasts, and EndReads closes it and clears the memo. The writes and
 * Begin call EndReads first, so they do not run inside an old snapshot and no remembered value
 * outlives a change made here. Waiting for another process's lock is decided in OnBusy, which
 * SQLite calls from within a step.
 */
#include "daemons/ktnmd/nm_store.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/file_operations.h"

namespace ktnmd {
namespace {

// Runs at each open, hence IF NOT EXISTS. Sections and keys ignore ASCII case, so "SNMP" and
// "snmp" name one row, while unit names are case-sensitive. The value column has no declared type,
// so SQLite keeps an integer as an integer and bytes as bytes; GetSetting relies on that to tell
// them apart.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS settings (
  section TEXT NOT NULL COLLATE NOCASE,
  key TEXT NOT NULL COLLATE NOCASE,
  value NOT NULL,
  PRIMARY KEY (section, key)
);
CREATE TABLE IF NOT EXISTS units (
  name TEXT NOT NULL PRIMARY KEY,
  address TEXT NOT NULL DEFAULT '',
  model TEXT NOT NULL DEFAULT '',
  gateway TEXT NOT NULL DEFAULT '',
  type INTEGER NOT NULL DEFAULT 0,
  dlci1 INTEGER NOT NULL DEFAULT 0,
  dlci2 INTEGER NOT NULL DEFAULT 0,
  dlci3 INTEGER NOT NULL DEFAULT 0,
  dlci4 INTEGER NOT NULL DEFAULT 0,
  dlci5 INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 0
);
)sql";

constexpr const char* kGetSetting = "SELECT value FROM settings WHERE section = ?1 AND key = ?2";
// An update changes the value alone: the section and key keep the spelling they were first stored
// with.
constexpr const char* kPutSetting =
    "INSERT INTO settings (section, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (section, key) DO UPDATE SET value = excluded.value";
constexpr const char* kPutUnit =
    "INSERT OR REPLACE INTO units (name, address, model, gateway, type, dlci1, dlci2, dlci3, "
    "dlci4, dlci5, status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// The fixed order gives a position its meaning; without it SQLite could return the rows in any
// order.
constexpr const char* kUnitAt =
    "SELECT name, address, model, gateway, type, dlci1, dlci2, dlci3, dlci4, dlci5, status "
    "FROM units ORDER BY name COLLATE BINARY LIMIT 1 OFFSET ?1";

// How often a wait for the file's lock tries again, and asks whether the daemon is to stop.
constexpr std::chrono::milliseconds kBusyRetryStep{2};

// The store holds the community name, which is only scrambled: a new store, and the journal files
// that SQLite makes beside it with the store's own mode, are for the daemon's user alone. An
// existing file keeps its mode; a path that cannot be created is left to SQLite to report.
void CreateOwnerOnly(const std::string& path) {
  platform::CreateOwnerOnlyFile(path);
}

}  // namespace

// The steps depend on their order: the file is created with its mode before SQLite opens it, the
// busy handler is in place before the first statement that can meet a lock, and the tables exist
// before statements naming them are prepared. On failure the store is destroyed and the caller
// gets null, with the reason in error if that is given.
std::unique_ptr<NmStore> NmStore::Open(const std::string& path, std::string* error, SteadyNow now) {
  std::unique_ptr<NmStore> store(new NmStore());
  store->m_now = std::move(now);
  const auto fail = [&](const std::string& what) -> std::unique_ptr<NmStore> {
    if (error) *error = what + ": " + store->m_database.LastError();
    return nullptr;
  };
  CreateOwnerOnly(path);
  if (!store->m_database.Open(path)) return fail("cannot open the store " + path);
  sqlite3_busy_handler(store->m_database.Handle(), &NmStore::OnBusy, store.get());

  SqliteStatement journal;
  if (!journal.Prepare(store->m_database, "PRAGMA journal_mode = WAL") ||
      journal.Step() != SQLITE_ROW || journal.ColumnBytes(0) != "wal") {
    return fail("cannot switch the store " + path + " to WAL journaling");
  }
  // In WAL mode, FULL syncs the log at each commit, so a write reported as stored survives a power
  // loss.
  if (!store->m_database.Execute("PRAGMA synchronous = FULL") ||
      !store->m_database.Execute(kSchema)) {
    return fail("cannot set up the store " + path);
  }
  if (!store->Prepare(error)) return nullptr;
  return store;
}

bool NmStore::Prepare(std::string* error) {
  if (m_getSetting.Prepare(m_database, kGetSetting) &&
      m_putSetting.Prepare(m_database, kPutSetting) && m_putUnit.Prepare(m_database, kPutUnit) &&
      m_unitAt.Prepare(m_database, kUnitAt) && m_beginReads.Prepare(m_database, "BEGIN") &&
      m_endReads.Prepare(m_database, "COMMIT")) {
    return true;
  }
  if (error) *error = "cannot prepare the store's statements: " + m_database.LastError();
  return false;
}

// SQLite passes the number of earlier calls for the same lock, so 0 marks a new wait and restarts
// the clock. Returning 0 gives up, and the statement fails as busy; 1 makes SQLite try again.
int NmStore::OnBusy(void* context, int attempts) {
  auto* store = static_cast<NmStore*>(context);
  const auto now = std::chrono::steady_clock::now();
  if (attempts == 0) store->m_busySince = now;
  // Covers the writes made through StepWrite. PutUnit and Begin do not set m_writing, so they wait
  // here even when setting writes do not.
  if (store->m_writing && !store->m_writesWaitForLocks) return 0;
  if (store->m_stopRequested && store->m_stopRequested()) return 0;
  const auto waited = now - store->m_busySince;
  if (waited >= kLockWaitLimit) return 0;
  // The last sleep is cut to the time left: with 1 ms to go it sleeps 1 ms, not 2.
  std::this_thread::sleep_for(
      std::min<std::chrono::steady_clock::duration>(kBusyRetryStep, kLockWaitLimit - waited));
  return 1;
}

void NmStore::SetBusyWaitStop(std::function<bool()> stopRequested) {
  m_stopRequested = std::move(stopRequested);
}

// Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xFF is 5, SQLITE_BUSY.
bool NmStore::LastFailureWasBusy() const {
  return (sqlite3_extended_errcode(m_database.Handle()) & 0xFF) == SQLITE_BUSY;
}

bool NmStore::StepWrite(SqliteStatement& statement) {
  m_writing = true;
  const bool done = statement.Step() == SQLITE_DONE;
  m_writing = false;
  return done;
}

// The age is counted from the start of the transaction, not from the last read, so a steady stream
// of reads still moves to a fresh snapshot and sees what other processes wrote. Between Begin and
// Commit this BEGIN fails, as SQLite does not nest transactions; reads then go on without the
// memo.
void NmStore::BeginReads() {
  if (m_readsOpen) {
    if (m_now() - m_readsBegan < kReadsShareFor) return;
    EndReads();
  }
  m_beginReads.Start();
  // Without the transaction each read takes its own locks, as it would anyway.
  m_readsOpen = m_beginReads.Step() == SQLITE_DONE;
  m_readsBegan = m_now();
}

// The memo is valid for this one snapshot, so it is cleared together with the flag. If COMMIT
// fails while a transaction is still open, the rollback ends it; otherwise the next BEGIN would
// fail.
void NmStore::EndReads() {
  if (!m_readsOpen) return;
  m_readsOpen = false;
  m_memo.Clear();
  m_endReads.Start();
  // A read transaction that SQLite ended itself (after a failed read) has nothing to commit.
  if (m_endReads.Step() != SQLITE_DONE && !sqlite3_get_autocommit(m_database.Handle()))
    m_database.Execute("ROLLBACK");
}

bool NmStore::IsSettingName(std::string_view name) {
  return name.find('\0') == std::string_view::npos;
}

// Returns false for a store failure only. A missing setting, or a name with a NUL byte, returns
// true with an empty value.
bool NmStore::GetSetting(std::string_view section, std::string_view key,
                         std::optional<SettingValue>& value) {
  if (!IsSettingName(section) || !IsSettingName(key)) {
    value.reset();
    return true;
  }
  BeginReads();
  if (m_readsOpen) {
    // A null pointer means not looked up yet; a pointer to an empty optional means known to be
    // missing, which saves the query as well.
    if (const std::optional<SettingValue>* known = m_memo.Find(section, key)) {
      value = *known;
      return true;
    }
  }
  m_getSetting.Start();
  m_getSetting.BindText(1, section);
  m_getSetting.BindText(2, key);
  const int step = m_getSetting.Step();
  if (step == SQLITE_DONE) {
    value.reset();
  } else if (step == SQLITE_ROW) {
    switch (m_getSetting.ColumnType(0)) {
      case SQLITE_INTEGER:
        value = m_getSetting.ColumnInt(0);
        break;
      case SQLITE_NULL:
        value.reset();
        break;
      default:
        value = m_getSetting.ColumnBytes(0);
        break;
    }
  } else {
    // SQLite may have ended the transaction itself: the next read starts a fresh one.
    m_getSetting.Start();
    EndReads();
    return false;
  }
  // The value has been copied out by now, as SQLite's column data does not outlive a restart of
  // the statement.
  m_getSetting.Start();
  if (m_readsOpen) m_memo.Remember(section, key, value);
  return true;
}

bool NmStore::SetInteger(std::string_view section, std::string_view key, std::int32_t value) {
  if (!IsSettingName(section) || !IsSettingName(key)) return false;
  // A write inside the shared read transaction would stay uncommitted until that ended, and would
  // fail if another process had written since its snapshot.
  EndReads();
  m_putSetting.Start();
  m_putSetting.BindText(1, section);
  m_putSetting.BindText(2, key);
  m_putSetting.BindInt(3, value);
  return StepWrite(m_putSetting);
}

bool NmStore::SetText(std::string_view section, std::string_view key, std::string_view text) {
  if (!IsSettingName(section) || !IsSettingName(key)) return false;
  EndReads();
  m_putSetting.Start();
  m_putSetting.BindText(1, section);
  m_putSetting.BindText(2, key);
  // Bound as a blob, so the bytes are stored unchanged, whatever their encoding.
  m_putSetting.BindBlob(3, text);
  return StepWrite(m_putSetting);
}

bool NmStore::PutUnit(const UnitRecord& unit) {
  EndReads();
  m_putUnit.Start();
  m_putUnit.BindText(1, unit.name);
  m_putUnit.BindText(2, unit.address);
  m_putUnit.BindText(3, unit.model);
  m_putUnit.BindText(4, unit.gateway);
  m_putUnit.BindInt(5, unit.type);
  // Parameters count from 1, so the five DLCIs take 6 to 10 and the status 11; UnitAt reads the
  // same fields from columns counted from 0, at 5 to 9 and 10.
  for (int i = 0; i < kUnitDlciCount; ++i) m_putUnit.BindInt(6 + i, unit.dlci[i]);
  m_putUnit.BindInt(11, unit.status);
  return m_putUnit.Step() == SQLITE_DONE;
}

// As in GetSetting, true with no unit means there is none at that position, and false means the
// read failed.
bool NmStore::UnitAt(std::int64_t position, std::optional<UnitRecord>& unit) {
  if (position < 0) {
    unit.reset();
    return true;
  }
  BeginReads();
  m_unitAt.Start();
  m_unitAt.BindInt(1, position);
  const int step = m_unitAt.Step();
  if (step == SQLITE_DONE) {
    unit.reset();
    return true;
  }
  if (step != SQLITE_ROW) return false;
  UnitRecord record;
  record.name = m_unitAt.ColumnBytes(0);
  record.address = m_unitAt.ColumnBytes(1);
  record.model = m_unitAt.ColumnBytes(2);
  record.gateway = m_unitAt.ColumnBytes(3);
  record.type = static_cast<int>(m_unitAt.ColumnInt(4));
  for (int i = 0; i < kUnitDlciCount; ++i)
    record.dlci[i] = static_cast<int>(m_unitAt.ColumnInt(5 + i));
  record.status = static_cast<int>(m_unitAt.ColumnInt(10));
  unit = std::move(record);
  m_unitAt.Start();
  return true;
}

bool NmStore::Begin() {
  EndReads();
  // IMMEDIATE takes the write lock now, so a conflict with another process shows up here and not
  // halfway through a batch.
  return m_database.Execute("BEGIN IMMEDIATE");
}

bool NmStore::Commit() {
  return m_database.Execute("COMMIT");
}

void NmStore::Rollback() {
  m_database.Execute("ROLLBACK");
}

}  // namespace ktnmd
