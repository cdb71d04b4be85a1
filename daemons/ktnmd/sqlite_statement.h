#pragma once
// Thin owners of a SQLite connection and a prepared statement. Values reach SQL only through bound
// parameters. A statement is reset (and its bindings cleared) before every use, so one prepared
// statement serves every call of its kind. Bound texts and blobs are not copied: their bytes must
// stay valid until the statement has been stepped for the use they were bound for.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ktnmd {

class SqliteDatabase {
 public:
  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  bool Open(const std::string& path);
  // Runs fixed SQL text (no parameters): the schema and pragmas.
  bool Execute(const char* sql);
  sqlite3* Handle() const { return m_db; }
  std::string LastError() const;

 private:
  sqlite3* m_db = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool Prepare(SqliteDatabase& database, const char* sql);
  // Resets the statement for a new use; bindings are cleared.
  void Start();
  // Parameters count from 1, as in SQLite.
  void BindText(int index, std::string_view text);
  void BindBlob(int index, std::string_view bytes);
  void BindInt(int index, std::int64_t value);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();

  int ColumnType(int column) const;
  std::int64_t ColumnInt(int column) const;
  // Text and blob columns alike, every byte kept.
  std::string ColumnBytes(int column) const;

 private:
  sqlite3_stmt* m_statement = nullptr;
};

}  // namespace ktnmd
