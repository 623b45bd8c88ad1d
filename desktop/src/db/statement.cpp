/*
 * Wraps SQLite statements and transactions so that a handle is given back once and failures come
 * out as a Result. A Statement is prepared afresh or lent from the connection's cache, holds a
 * bind failure until step or run reports it, and converts values of another storage class as it
 * reads the current row. A Transaction begins, reads the schema version to fix what it sees, and
 * starts over after a layout check when that version has moved. Its destructor rolls back unless
 * commit succeeded.
 */
#include "db/statement.h"

#include <algorithm>
#include <cmath>

#include "base/encoding.h"

namespace quorin {

namespace {

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

// The whole number a text writes in decimal digits alone, with a minus sign
// in front for one below zero, as another tool writes a number into a text
// column; none for any other text.
std::optional<int64_t> whole_number(std::string_view text) {
  const bool negative = text.starts_with('-');
  std::string_view digits = negative ? text.substr(1) : text;
  // Eighteen digits at most keep the number below 10^18, so the sum below cannot overflow; leading
  // zeros count towards them. A lone minus sign leaves no digits and is refused, as is a plus sign
  // or a space.
  if (digits.empty() || digits.size() > 18 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int64_t number = 0;
  // For "-42" this gives 4, then 4 * 10 + 2 = 42, negated on return.
  for (char digit : digits) number = number * 10 + (digit - '0');
  return negative ? -number : number;
}

}  // namespace

Result<Statement> Statement::prepare(Database& db, std::string_view sql) {
  sqlite3_stmt* handle = nullptr;
  // The length is passed because a string_view need not end in a zero byte.
  if (sqlite3_prepare_v2(db.connection, sql.data(), static_cast<int>(sql.size()), &handle, nullptr) != SQLITE_OK) {
    return fail(db_error_text(db.connection));
  }
  return Statement(db, handle, std::nullopt);
}

Result<Statement> Statement::prepare_cached(Database& db, const std::string& sql) {
  auto found = db.statement_cache.find(sql);
  if (found != db.statement_cache.end() && found->second != nullptr) {
    // A statement is lent out at most once at a time: it leaves the cache
    // until it is handed back.
    sqlite3_stmt* handle = std::exchange(found->second, nullptr);
    return Statement(db, handle, sql);
  }
  // Reached for a text not in the cache and for one whose statement is out on loan. The second
  // borrower gets a handle of its own, so neither disturbs the other's rows or bindings.
  sqlite3_stmt* handle = nullptr;
  if (sqlite3_prepare_v2(db.connection, sql.c_str(), static_cast<int>(sql.size()), &handle, nullptr) != SQLITE_OK) {
    return fail(db_error_text(db.connection));
  }
  return Statement(db, handle, sql);
}

// The moved-from statement is left with a null handle, at which its destructor stops before it
// looks at the cache key, so the handle is given back once.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      handle_(std::exchange(other.handle_, nullptr)),
      cache_key_(std::move(other.cache_key_)),
      bind_failure_(std::move(other.bind_failure_)) {}

Statement::~Statement() {
  if (handle_ == nullptr) return;
  if (!cache_key_) {
    sqlite3_finalize(handle_);
    return;
  }
  // A statement that has stepped must be reset before it takes new bindings, and left on a row it
  // would keep its read open. Clearing the bindings drops the pointers to the caller's texts,
  // which may be gone by the next loan.
  sqlite3_reset(handle_);
  sqlite3_clear_bindings(handle_);
  sqlite3_stmt*& slot = db_->statement_cache[*cache_key_];
  // A filled slot means another handle for the same text came back first; the cache keeps one per
  // text.
  if (slot == nullptr) {
    slot = handle_;
  } else {
    sqlite3_finalize(handle_);
  }
}

// The first failure is kept through a chain of binds, so the message reported is that of the bind
// that failed first.
Statement& Statement::bind(int index, std::string_view text) {
  if (sqlite3_bind_text64(handle_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK &&
      bind_failure_.ok()) {
    bind_failure_ = fail(db_error_text(db_->connection));
  }
  return *this;
}

Statement& Statement::bind(int index, int64_t number) {
  if (sqlite3_bind_int64(handle_, index, number) != SQLITE_OK && bind_failure_.ok()) {
    bind_failure_ = fail(db_error_text(db_->connection));
  }
  return *this;
}

Result<bool> Statement::step() {
  // A statement with a failed bind never runs: SQLite would take the unbound parameter as NULL.
  if (!bind_failure_.ok()) return bind_failure_.failure();
  switch (sqlite3_step(handle_)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: return fail(db_error_text(db_->connection));
  }
}

Result<int64_t> Statement::run() {
  Result<bool> stepped = step();
  if (!stepped) return stepped.failure();
  if (*stepped) return fail("Statement returned rows");
  // SQLite counts the rows of the connection's latest INSERT, UPDATE or DELETE; a statement of
  // another kind leaves the earlier count standing.
  return static_cast<int64_t>(sqlite3_changes64(db_->connection));
}

// Must be called before a read converts the value, since SQLite leaves the column's type undefined
// after a conversion.
Failure Statement::column_type_failure(int column) const {
  const char* name = sqlite3_column_name(handle_, column);
  return fail(std::string("Invalid column type ") + type_name(sqlite3_column_type(handle_, column)) +
              " at index: " + std::to_string(column) + ", name: " + (name ? name : ""));
}

Result<std::string> Statement::text(int column) const {
  switch (sqlite3_column_type(handle_, column)) {
    case SQLITE_BLOB: {
      // SQLite gives a null pointer for a blob of no bytes, which reads here as the empty text.
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle_, column));
      std::string value(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(handle_, column)));
      if (!is_valid_utf8(value)) return column_type_failure(column);
      return value;
    }
    case SQLITE_TEXT:
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      // The text is asked for before its length: this call turns a number into text, and the byte
      // count then is that text's. Building from the count keeps zero bytes inside the value.
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle_, column));
      return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(handle_, column)));
    }
    default: return column_type_failure(column);
  }
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
  // Only NULL reads as none; a blob that is not UTF-8 still fails, unlike in text_or_none.
  if (sqlite3_column_type(handle_, column) == SQLITE_NULL) return std::optional<std::string>();
  Result<std::string> value = text(column);
  if (!value) return value.failure();
  return std::optional<std::string>(std::move(*value));
}

Result<int64_t> Statement::integer(int column) const {
  switch (sqlite3_column_type(handle_, column)) {
    case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(handle_, column));
    case SQLITE_FLOAT: {
      // 3.0 reads as 3 and 3.5 is refused. Infinity equals its own truncation, so the bound is
      // what keeps it from the cast, which is undefined for a number out of range.
      const double number = sqlite3_column_double(handle_, column);
      // Within the whole numbers a double holds exactly.
      if (number == std::trunc(number) && std::fabs(number) <= 9007199254740992.0) return static_cast<int64_t>(number);
      return column_type_failure(column);
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // Going through text() refuses a blob that is not UTF-8 before its digits are looked at.
      // "007" reads as 7; "1.5" fails.
      Result<std::string> value = text(column);
      if (!value) return value.failure();
      if (std::optional<int64_t> number = whole_number(*value)) return *number;
      return column_type_failure(column);
    }
    default: return column_type_failure(column);
  }
}

Result<std::optional<int64_t>> Statement::optional_integer(int column) const {
  if (sqlite3_column_type(handle_, column) == SQLITE_NULL) return std::optional<int64_t>();
  Result<int64_t> value = integer(column);
  if (!value) return value.failure();
  return std::optional<int64_t>(*value);
}

// The failure's text is dropped, so the caller cannot tell NULL from a value that cannot be read.
std::optional<std::string> Statement::text_or_none(int column) const {
  Result<std::string> value = text(column);
  if (!value) return std::nullopt;
  return std::move(*value);
}

std::optional<int64_t> Statement::integer_or_none(int column) const {
  Result<int64_t> value = integer(column);
  if (!value) return std::nullopt;
  return *value;
}

namespace {

// How often a transaction begins again after the file changed its layout under
// it; another tool putting files back that often in a row leaves the last one
// to go on as it is.
constexpr int kLayoutChecks = 3;

// Whether the file's schema is the one whose layout was last checked.
Result<bool> layout_unchanged(Database& db) {
  // SQLite changes this number whenever the schema changes, so comparing it stands in for looking
  // at the tables.
  Result<int64_t> version = schema_version(db);
  if (!version) return version.failure();
  return *version == db.layout_schema_version;
}

}  // namespace

Result<Transaction> Transaction::begin_on_current_layout(Database& db, const char* sql) {
  for (int check = 1;; ++check) {
    {
      Status begun = execute_batch(db, sql);
      if (!begun) return begun.failure();
      // Owned inside the inner block, so a transaction on a changed layout is rolled back before
      // check_layout runs; SQLite does not nest transactions, and the check may begin its own.
      Transaction transaction(db);
      // The first read fixes what the transaction sees: a file put in place
      // since the layout was checked is checked again before anything else is
      // read.
      Result<bool> unchanged = layout_unchanged(db);
      if (!unchanged) return unchanged.failure();
      // The third transaction is given whether or not the version matches, so at most two layout
      // checks run here.
      if (*unchanged || check == kLayoutChecks) return transaction;
    }
    if (Status current = db.check_layout(db); !current) return current.failure();
  }
}

Result<Transaction> Transaction::begin(Database& db) { return begin_on_current_layout(db, "BEGIN DEFERRED"); }

Result<Transaction> Transaction::begin_write(Database& db) { return begin_on_current_layout(db, "BEGIN IMMEDIATE"); }

// Does not compare the schema version: a layout check that began with begin_write could be called
// again from within itself.
Result<Transaction> Transaction::begin_write_as_is(Database& db) {
  Status begun = execute_batch(db, "BEGIN IMMEDIATE");
  if (!begun) return begun.failure();
  return Transaction(db);
}

Transaction::~Transaction() {
  // The result is ignored: after some errors SQLite has already rolled back by itself, and this
  // then merely fails. A null db_ marks a transaction committed or moved from.
  if (db_ != nullptr) sqlite3_exec(db_->connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

Status Transaction::commit() {
  Status committed = execute_batch(*db_, "COMMIT");
  // A failed commit leaves the transaction open; the destructor rolls it back.
  if (committed) db_ = nullptr;
  return committed;
}

Result<std::vector<std::string>> column_texts(Database& db, std::string_view sql, int column) {
  Result<Statement> statement = Statement::prepare(db, sql);
  if (!statement) return statement.failure();
  std::vector<std::string> texts;
  for (;;) {
    Result<bool> row = statement->step();
    if (!row) return row.failure();
    if (!*row) return texts;
    Result<std::string> text = statement->text(column);
    // A value that cannot be read is skipped while a failed step fails the call, so positions in
    // the answer need not match row numbers.
    if (text) texts.push_back(std::move(*text));
  }
}

Result<int64_t> schema_version(Database& db) {
  Result<Statement> query = Statement::prepare_cached(db, "PRAGMA schema_version");
  if (!query) return query.failure();
  Result<bool> row = query->step();
  if (!row) return row.failure();
  if (!*row) return fail(kNoRowsMessage);
  return query->integer(0);
}

Result<std::vector<std::string>> table_columns(Database& db, const std::string& table) {
  return column_texts(db, "PRAGMA table_info(" + table + ")", 1);
}

}  // namespace quorin
