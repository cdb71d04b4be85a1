/*
 * Wraps SQLite's C calls so that destructors release the connection and its prepared statements.
 * One use of a statement is Start, then the binds, then Step, with columns read while the last
 * step gave a row. Open, Execute and Prepare report failure as false, and LastError on the
 * database gives the text.
 */
#include "daemons/ktnmd/sqlite_statement.h"

namespace ktnmd {

SqliteDatabase::~SqliteDatabase() {
  // The v2 close waits for statements not yet finalized, so a statement may be destroyed after its
  // database.
  if (m_db != nullptr) sqlite3_close_v2(m_db);
}

bool SqliteDatabase::Open(const std::string& path) {
  // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
  // once.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // A failed open usually still sets the handle, which LastError reads and the destructor closes;
  // it stays null when memory ran out.
  return sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) == SQLITE_OK;
}

bool SqliteDatabase::Execute(const char* sql) {
  return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDatabase::LastError() const {
  return m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(m_statement);
}

bool SqliteStatement::Prepare(SqliteDatabase& database, const char* sql) {
  return sqlite3_prepare_v3(database.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement,
                            nullptr) == SQLITE_OK;
}

void SqliteStatement::Start() {
  // A reset alone keeps the old bindings, hence the second call.
  sqlite3_reset(m_statement);
  sqlite3_clear_bindings(m_statement);
}

void SqliteStatement::BindText(int index, std::string_view text) {
  sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob still has to be a blob, not NULL: bind it as such.
  if (bytes.empty()) {
    sqlite3_bind_zeroblob(m_statement, index, 0);
    return;
  }
  sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_STATIC);
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
  sqlite3_bind_int64(m_statement, index, value);
}

int SqliteStatement::Step() {
  return sqlite3_step(m_statement);
}

int SqliteStatement::ColumnType(int column) const {
  return sqlite3_column_type(m_statement, column);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::ColumnBytes(int column) const {
  // The pointer is fetched before the size, so the size belongs to that form of the value. NULL
  // and an empty blob both give an empty string; ColumnType tells them apart.
  const void* bytes = sqlite3_column_blob(m_statement, column);
  const int size = sqlite3_column_bytes(m_statement, column);
  if (bytes == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

}  // namespace ktnmd
