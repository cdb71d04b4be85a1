#pragma once
// NmStore is the network manager's configuration on disk, in one SQLite file: settings addressed
// by section and key, each an integer or a text, and the configured units with their attributes.
//
// Sections and keys compare without regard to ASCII case, as the product's profile files do; a
// setting keeps the spelling of its first write. A text keeps every byte it arrived with (it is
// held as a blob), so a scrambled community name comes back exactly as it was stored. A write
// replaces the value and its kind.
//
// Every write that returns true is committed with the journal in WAL mode and synchronous FULL: it
// survives the process being killed and the machine losing power. All SQL is fixed text with
// bound parameters. One NmStore per thread; not thread-safe.
//
// Reads share one read transaction until EndReads, or until it is kReadsShareFor old: a daemon
// ends it once its loop has been quiet for a moment (ktnmd: a millisecond), so that a busy daemon
// takes SQLite's file locks once a transaction instead of twice a read. Every write ends it first
// and commits alone, and the reads after a write see it. So a read sees what other processes (an
// operator's sqlite3 shell) committed at most kReadsShareFor ago, and nothing is held once the
// daemon has gone quiet. Within one read transaction a repeated setting read is answered from the
// transaction's memo (the snapshot cannot have changed), so a busy daemon runs each setting's
// statement once per transaction.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "daemons/ktnmd/setting_value.h"
#include "daemons/ktnmd/snapshot_setting_memo.h"
#include "daemons/ktnmd/sqlite_statement.h"

namespace ktnmd {

constexpr std::chrono::milliseconds kReadsShareFor{20};
// How long a statement waits for a lock that another process (an operator's sqlite3 shell, say)
// holds on the store before it fails.
constexpr std::chrono::milliseconds kLockWaitLimit{5000};

constexpr int kUnitDlciCount = 5;

struct UnitRecord {
  std::string name;
  std::string address;
  std::string model;
  std::string gateway;
  int type = 0;
  std::array<int, kUnitDlciCount> dlci{};
  int status = 0;

  bool operator==(const UnitRecord&) const = default;
};

// The monotonic clock that ages the shared read transaction; a test passes one it moves itself.
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

class NmStore {
 public:
  // Opens or creates the store; nullptr with a reason in *error.
  static std::unique_ptr<NmStore> Open(const std::string& path, std::string* error,
                                       SteadyNow now = std::chrono::steady_clock::now);

  // False on a store failure; `value` is nullopt when nothing is stored.
  // Names compare without regard to case, and that comparison ends at a NUL byte: a name holding
  // one would meet other settings, so no setting has one. Reads of such a name find nothing,
  // writes fail.
  static bool IsSettingName(std::string_view name);
  bool GetSetting(std::string_view section, std::string_view key,
                  std::optional<SettingValue>& value);
  bool SetInteger(std::string_view section, std::string_view key, std::int32_t value);
  bool SetText(std::string_view section, std::string_view key, std::string_view text);

  // Adds the unit or replaces the one of the same name.
  bool PutUnit(const UnitRecord& unit);
  // The unit at `position` in name order (byte order, counting from 0); nullopt past the last.
  bool UnitAt(std::int64_t position, std::optional<UnitRecord>& unit);

  // Ends the read transaction that the reads since the last call share, when there is one.
  void EndReads();

  // Groups many writes into one commit (the import); Commit false means none of them stayed.
  bool Begin();
  bool Commit();
  void Rollback();

  std::string LastError() const { return m_database.LastError(); }

  // While another process holds the file's lock, a statement waits for it up to
  // kLockWaitLimit, asking `stopRequested` every few milliseconds; once it answers
  // true the wait gives up at once (the statement fails as busy), so that a daemon told to stop
  // ends without waiting out an operator's open transaction.
  void SetBusyWaitStop(std::function<bool()> stopRequested);
  // Whether a setting write waits for a lock that another process holds (the default) or fails
  // at once, LastFailureWasBusy then telling why, so that a server can try again later and serve
  // its other clients meanwhile.
  void SetWritesWaitForLocks(bool wait) { m_writesWaitForLocks = wait; }
  // The last failed statement failed because another process held the store's lock.
  bool LastFailureWasBusy() const;

 private:
  static int OnBusy(void* store, int attempts);
  // Runs a setting write's statement; true when it is done.
  bool StepWrite(SqliteStatement& statement);

  NmStore() = default;
  bool Prepare(std::string* error);
  // Before a read: the shared read transaction, begun when none is open.
  void BeginReads();

  SqliteDatabase m_database;
  std::function<bool()> m_stopRequested;
  bool m_writesWaitForLocks = true;
  bool m_writing = false;  // a setting write's statement is running
  // When the current statement's wait for a lock began; set at its first busy call.
  std::chrono::steady_clock::time_point m_busySince;
  SqliteStatement m_getSetting;
  SqliteStatement m_putSetting;
  SqliteStatement m_putUnit;
  SqliteStatement m_unitAt;
  SqliteStatement m_beginReads;
  SqliteStatement m_endReads;
  SteadyNow m_now;
  bool m_readsOpen = false;
  std::chrono::steady_clock::time_point m_readsBegan;
  // The setting reads of the open read transaction; empty while none is open.
  SnapshotSettingMemo m_memo;
};

}  // namespace ktnmd
