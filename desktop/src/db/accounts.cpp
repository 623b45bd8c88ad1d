/*
 * Creates and reads the rows of business accounts. The public lookups go through load_one, which
 * queries under the database lock in one transaction and, when the state is wanted, brings it up
 * to date with its pending changes. business_from_row then reads the cells by position, so the
 * column lists and its indexes must change together. create_business compares the e-mail with the
 * primary account's and inserts under one hold of the lock, then reloads the row once the lock is
 * released.
 */
#include "db/accounts.h"

#include <iostream>

#include "base/encoding.h"
#include "base/random.h"
#include "db/business_rows.h"
#include "db/statement.h"
#include "db/test_accounts.h"
#include "db/workspace_text.h"

namespace quorin {

namespace {

// The order create_business binds its eight parameters in; a column moved here must move there
// too.
const std::string kBusinessColumns = "id, email, name, salt, hash, state, guide_seen, master_password_set";
// The state is read as the bytes stored, whatever another tool stored there
// (a blob, bytes that are not UTF-8): whether they can be read as a state is
// judged by its readers (db/stored_state.h), never by the row's.
const std::string kBusinessRowColumns =
    std::string("id, email, name, salt, hash, CAST(state AS TEXT), guide_seen, master_password_set, ") +
    kRevisionColumns;
// The empty literal holds the state's place, so the columns after it keep the indexes
// business_from_row uses.
const std::string kBusinessRowColumnsWithoutState =
    std::string("id, email, name, salt, hash, '', guide_seen, master_password_set, ") + kRevisionColumns;

// No row is an empty optional, not a failure. Only the first row is taken, even when the query
// would find more.
Result<std::optional<Business>> first_business(Statement& statement) {
  Result<bool> row = statement.step();
  if (!row) return row.failure();
  if (!*row) return std::optional<Business>();
  Result<Business> business = business_from_row(statement);
  if (!business) return business.failure();
  return std::optional<Business>(std::move(*business));
}

// Left goes with the column list that has no state: load_one then returns the row without reading
// its pending changes.
enum class StateColumn { Read, Left };

// The row whose e-mail matches the parameter after the database's TRIM and LOWER.
const std::string kEmailCondition = std::string(kReadableRow) + " AND LOWER(TRIM(email)) = LOWER(TRIM(?))";

// The business the query finds, its state as readers see it (db/state_log.h):
// the row and its pending changes are read in one transaction.
Result<std::optional<Business>> load_one(Database& db, const std::string& sql, const std::string* parameter,
                                         StateColumn state = StateColumn::Read) {
  return with_lock(db, [&](Database& db) -> Result<std::optional<Business>> {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    // The statement lives only inside this lambda, so it is gone before the pending changes are
    // read on the same connection.
    Result<std::optional<Business>> business = [&]() -> Result<std::optional<Business>> {
      Result<Statement> statement = Statement::prepare(db, sql);
      if (!statement) return statement.failure();
      // Null for a query without a placeholder, such as the one for the primary account.
      if (parameter != nullptr) statement->bind(1, *parameter);
      return first_business(*statement);
    }();
    if (!business || !*business || state == StateColumn::Left) return business;
    Result<StoredWorkspace> stored = read_stored_workspace(db, (*business)->id);
    if (!stored) return stored.failure();
    // The text from the row is only the starting point; the current state made from it takes its
    // place in the business.
    Result<std::string> current = current_state_string(db, *stored, std::move((*business)->state));
    if (!current) return current.failure();
    (*business)->state = std::move(*current);
    return business;
  });
}

// The default replaces a null alone; a cell that fails to be read is still a failure.
Result<std::string> text_or(const Statement& row, int column, const char* if_null) {
  Result<std::optional<std::string>> value = row.optional_text(column);
  if (!value) return value.failure();
  return value->value_or(if_null);
}

// The e-mail of the primary account, or none when there is no such account.
Result<std::optional<std::string>> primary_email(Database& db) {
  // The primary account is the readable row with a real e-mail and the lowest rowid.
  // get_primary_business repeats this condition and order, and the two must stay alike or the lock
  // on one e-mail would follow another account than the one shown as primary.
  Result<Statement> statement = Statement::prepare(
      db, "SELECT email FROM businesses WHERE " + std::string(kReadableRow) + " AND " + real_email_condition() +
              " ORDER BY rowid ASC LIMIT 1");
  if (!statement) return statement.failure();
  Result<bool> row = statement->step();
  if (!row) return row.failure();
  if (!*row) return std::optional<std::string>();
  Result<std::string> email = statement->text(0);
  if (!email) return email.failure();
  return std::optional<std::string>(std::move(*email));
}

// A new account is made beside any the store cannot tell apart (another tool
// changed its e-mail): both are kept, and standard error says so.
void report_accounts_kept_apart(Database& db) {
  // The condition can be null for a damaged row, and NOT NULL is null again, which would leave
  // that row uncounted. COALESCE makes it 0, so NOT turns it into a match.
  Result<Statement> query =
      Statement::prepare(db, std::string("SELECT COUNT(*) FROM businesses WHERE NOT COALESCE(") + kReadableRow + ",0)");
  // Errors are dropped because this is only a notice: the account has been inserted by now, and a
  // failed count must not fail its creation.
  if (!query) return;
  Result<bool> row = query->step();
  if (!row || !*row) return;
  const int64_t apart = query->integer_or_none(0).value_or(0);
  if (apart == 0) return;
  std::cerr << "a new account is made beside " << apart
            << " accounts whose id or e-mail cannot be read; they are kept as they are\n";
}

}  // namespace

std::string new_uuid() { return uuid_v4(); }

// Only an integer other than 1 reads as unset: 0 and 7 give 0, while 1 or a cell that yields no
// integer gives 1.
int64_t stored_flag(const Statement& row, int column) {
  const std::optional<int64_t> value = row.integer_or_none(column);
  return value && *value != 1 ? 0 : 1;
}

std::string flag_unset_sql(const char* column) {
  // The same rule as stored_flag, for use in a query. The type test makes a null column give false
  // rather than null. The column goes into the SQL as it stands, so it must be a column name and
  // never a value.
  return std::string("(typeof(") + column + ")='integer' AND " + column + "<>1)";
}

std::optional<StoredPassword> stored_password(const Statement& row, int salt_column, int hash_column) {
  std::optional<std::string> salt = row.text_or_none(salt_column);
  std::optional<std::string> hash = row.text_or_none(hash_column);
  // Salt and hash count only as a pair, and the hash must decode as hexadecimal; otherwise the row
  // is treated as having no password.
  if (!salt || salt->empty() || !hash || hash->empty() || !from_hex(*hash)) return std::nullopt;
  return StoredPassword{std::move(*salt), std::move(*hash)};
}

Result<Business> business_from_row(const Statement& row) {
  Business business;
  std::string* texts[] = {&business.id, &business.email, &business.name};
  // A cell that yields no text becomes an empty string, so one odd cell does not make the whole
  // row unreadable.
  for (int column = 0; column < 3; ++column) *texts[column] = row.text_or_none(column).value_or("");
  if (std::optional<StoredPassword> password = stored_password(row, 3, 4)) {
    business.salt = std::move(password->salt);
    business.hash = std::move(password->hash);
  } else {
    // The salt is kept even without a usable hash. The hash stays empty, which the master password
    // flag below depends on.
    business.salt = row.text_or_none(3).value_or("");
  }
  // A null state becomes an empty object. Unlike the cells above, a failed read here fails the
  // whole row.
  Result<std::string> state = text_or(row, 5, "{}");
  if (!state) return state.failure();
  business.state = std::move(*state);
  // As read_stored_workspace reads them (db/workspace_text.h).
  business.revision = row.integer_or_none(8).value_or(0);
  business.state_generation = row.integer_or_none(9).value_or(0);
  business.guide_seen = stored_flag(row, 6);
  // Without a usable hash the flag is 0 whatever the column says; stored_flag alone would give 1
  // for a null.
  business.master_password_set = business.hash.empty() ? 0 : stored_flag(row, 7);
  return business;
}

Result<std::optional<Business>> get_business(Database& db, const std::string& id) {
  // Matched by the exact id, without the readable-row condition the e-mail lookups add.
  return load_one(db, "SELECT " + kBusinessRowColumns + " FROM businesses WHERE id=?", &id);
}

Result<std::optional<Business>> get_business_without_state(Database& db, const std::string& id) {
  return load_one(db, "SELECT " + kBusinessRowColumnsWithoutState + " FROM businesses WHERE id=?", &id,
                  StateColumn::Left);
}

Result<std::optional<Business>> find_business_by_email(Database& db, const std::string& email) {
  return load_one(db, "SELECT " + kBusinessRowColumns + " FROM businesses WHERE " + kEmailCondition, &email);
}

Result<std::optional<Business>> find_business_by_email_without_state(Database& db, const std::string& email) {
  return load_one(db, "SELECT " + kBusinessRowColumnsWithoutState + " FROM businesses WHERE " + kEmailCondition,
                  &email, StateColumn::Left);
}

Result<std::optional<Business>> get_primary_business(Database& db) {
  return load_one(db,
                  "SELECT " + kBusinessRowColumns + " FROM businesses WHERE " + kReadableRow + " AND " +
                      real_email_condition() + " ORDER BY rowid ASC LIMIT 1",
                  nullptr);
}

Result<Business> create_business(Database& db, const std::string& id, const std::string& email,
                                 const std::string& name, const std::string& salt, const std::string& hash,
                                 const std::string& state, int64_t guide_seen, int64_t master_password_set) {
  // Used both for the comparison and for the row, so the address is stored in the form it was
  // checked in.
  const std::string normal_email = normalize_email(email);
  // The check and the insert share one hold of the lock; released between them, another holder
  // could add an account with a different e-mail after the check had passed.
  Status inserted = with_lock(db, [&](Database& db) -> Status {
    Result<std::optional<std::string>> primary = primary_email(db);
    if (!primary) return primary.failure();
    // Passes when there is no primary account yet, or when its e-mail is the same once normalized;
    // only a different one is refused. The message shows the address as stored.
    if (*primary && normalize_email(**primary) != normal_email) {
      return fail("This app is locked to " + **primary + ". Only one email may join on this device.");
    }
    Result<Statement> insert = Statement::prepare(
        db, "INSERT INTO businesses(" + kBusinessColumns + ") VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return insert.failure();
    insert->bind(1, id).bind(2, normal_email).bind(3, name).bind(4, salt).bind(5, hash).bind(6, state);
    Result<int64_t> changed = insert->bind(7, guide_seen).bind(8, master_password_set).run();
    if (!changed) return changed.failure();
    // Called only after the insert succeeded, so the notice never speaks of an account that was
    // not made.
    report_accounts_kept_apart(db);
    return {};
  });
  if (!inserted) return inserted.failure();
  // The lock is not re-entrant: the reload takes it afresh.
  Result<std::optional<Business>> reloaded = get_business(db, id);
  if (!reloaded) return reloaded.failure();
  // The insert succeeded but the id finds no row, which is reported as a failure rather than as an
  // empty result.
  if (!*reloaded) return fail(kReloadFailedMessage);
  return std::move(**reloaded);
}

// Writes nothing itself: it returns the row as stored now. A missing row is a failure here, where
// get_business gives an empty optional.
Result<Business> update_business(Database& db, const std::string& id) {
  Result<std::optional<Business>> reloaded = get_business(db, id);
  if (!reloaded) return reloaded.failure();
  if (!*reloaded) return fail(kBusinessNotFoundMessage);
  return std::move(**reloaded);
}

}  // namespace quorin
