#pragma once
// The store's access layer over the SQLite C interface: the lock guard every
// storage operation runs under, prepared statements with positional
// parameters, typed column reads and transactions. Only the store's
// own files use it.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "db/database.h"

namespace quorin {

inline constexpr const char* kNoRowsMessage = "Query returned no rows";

// Runs `body(db)` holding the lock, on a file in the store's layout (another
// tool may have put one of an earlier layout in place since the last
// operation: the Database's layout check runs first).
// A poisoned lock fails at once; an exception escaping `body` poisons the
// lock and goes on to the caller.
template <class Body>
auto with_lock(Database& db, Body&& body) -> decltype(body(db)) {
  std::lock_guard guard(db.lock);
  if (db.poisoned) return fail(kPoisonedLockMessage);
  try {
    if (Status current = db.check_layout(db); !current) return current.failure();
    return body(db);
  } catch (...) {
    db.poisoned = true;
    throw;
  }
}

// One prepared statement. Parameters bind by position, from 1.
class Statement {
 public:
  // Prepares afresh; the statement is finalized when this goes away.
  static Result<Statement> prepare(Database& db, std::string_view sql);
  // Takes the statement from the connection's cache (preparing it the first
  // time); it is reset and returned to the cache when this goes away.
  static Result<Statement> prepare_cached(Database& db, const std::string& sql);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  ~Statement();

  // Text parameters are not copied: the text must outlive the run.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, int64_t number);

  // Runs to the next row: true with a row, false when done, or the failure.
  Result<bool> step();
  // Runs a statement that gives no rows; answers the number of changed rows.
  Result<int64_t> run();

  // Typed reads of the current row. Another tool may store a value of
  // another type than the column's: a text is read from a number as the
  // engine writes it, or from a blob holding UTF-8; a whole number from a
  // real holding one, or from a text or blob of decimal digits, a minus sign
  // in front for one below zero. NULL and anything else are failures unless
  // the reader says otherwise.
  Result<std::string> text(int column) const;
  Result<std::optional<std::string>> optional_text(int column) const;
  Result<int64_t> integer(int column) const;
  Result<std::optional<int64_t>> optional_integer(int column) const;
  // The same, none for NULL and for a value that cannot be read as asked:
  // for a column whose reader takes a value of its own in its place, so that
  // nothing another tool stores there stops what reads it.
  std::optional<std::string> text_or_none(int column) const;
  std::optional<int64_t> integer_or_none(int column) const;

 private:
  Statement(Database& db, sqlite3_stmt* handle, std::optional<std::string> cache_key)
      : db_(&db), handle_(handle), cache_key_(std::move(cache_key)) {}
  Failure column_type_failure(int column) const;

  Database* db_;
  sqlite3_stmt* handle_;
  // The SQL text under which the statement goes back to the cache, if it does.
  std::optional<std::string> cache_key_;
  Status bind_failure_;
};

// A transaction that is rolled back unless committed.
class Transaction {
 public:
  // For reading: it takes no lock until it reads, and then sees the file as
  // it stood at that moment until it ends.
  static Result<Transaction> begin(Database& db);
  // For writing: it takes the file's write lock at once, waiting for another
  // connection's writer up to the busy timeout, so that it never has to give
  // up halfway because another connection wrote after it read.
  static Result<Transaction> begin_write(Database& db);
  // Both check, once the transaction sees the file, that its layout is the
  // one last checked: another tool may have put a file in place since (the
  // sqlite3 shell's .restore), and then the layout is checked again first.
  //
  // For the layout check alone: begins writing on the file as it stands.
  static Result<Transaction> begin_write_as_is(Database& db);
  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  Status commit();

 private:
  explicit Transaction(Database& db) : db_(&db) {}
  static Result<Transaction> begin_on_current_layout(Database& db, const char* sql);
  Database* db_;
};

// One column of every row a statement without parameters gives, read as
// Statement::text reads it; values it cannot read are left out.
Result<std::vector<std::string>> column_texts(Database& db, std::string_view sql, int column = 0);

// The file's schema version as the connection sees it now.
Result<int64_t> schema_version(Database& db);

// The column names of a table, from "PRAGMA table_info".
Result<std::vector<std::string>> table_columns(Database& db, const std::string& table);

}  // namespace quorin
