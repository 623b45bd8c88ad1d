/*
 * Reads and writes three small facts kept per business, each with one statement under the store's
 * lock. Writes share one helper that prepares, binds and runs, and answers the number of changed
 * rows; callers either turn that count into an answer or drop it. Reads use cached statements.
 */
#include "db/store.h"

#include "db/business_rows.h"
#include "db/statement.h"

namespace quorin {

namespace {

// Runs one writing statement; answers the number of changed rows.
template <class Bind>
Result<int64_t> run_write(Database& db, const char* sql, Bind&& bind) {
  return with_lock(db, [&](Database& db) -> Result<int64_t> {
    Result<Statement> statement = Statement::prepare(db, sql);
    if (!statement) return statement.failure();
    bind(*statement);
    return statement->run();
  });
}

// Drops the count, so a write that matched no row is still a success; only a failure of the
// statement or the lock is passed on.
Status as_status(const Result<int64_t>& changed) {
  if (!changed) return changed.failure();
  return {};
}

}  // namespace

Result<bool> mark_guide_seen(Database& db, const std::string& business_id) {
  static const std::string kMarkSeen =
      "UPDATE businesses SET guide_seen=1 WHERE id=? AND " + flag_unset_sql("guide_seen");
  // The condition on the flag makes the count tell the two cases apart: the first call changes one
  // row and gives true, a second finds the flag set, changes none and gives false.
  Result<int64_t> changed = run_write(db, kMarkSeen.c_str(), [&](Statement& s) { s.bind(1, business_id); });
  if (!changed) return changed.failure();
  return *changed == 1;
}

Result<std::optional<std::string>> get_owner_avatar(Database& db, const std::string& business_id) {
  return with_lock(db, [&](Database& db) -> Result<std::optional<std::string>> {
    Result<Statement> query = Statement::prepare_cached(db, "SELECT image FROM owner_avatars WHERE business=?");
    if (!query) return query.failure();
    Result<bool> row = query->bind(1, business_id).step();
    if (!row) return row.failure();
    if (!*row) return std::optional<std::string>();
    // An image another tool stored as bytes is no picture the interface shows.
    return query->text_or_none(0);
  });
}

Status set_owner_avatar(Database& db, const std::string& business_id, const std::string& image) {
  // The upsert relies on `business` being unique in owner_avatars: a second picture then conflicts
  // with the first and overwrites its image in the same statement.
  return as_status(run_write(db,
                             "INSERT INTO owner_avatars(business, image) VALUES(?, ?) "
                             "ON CONFLICT(business) DO UPDATE SET image=excluded.image",
                             [&](Statement& s) { s.bind(1, business_id).bind(2, image); }));
}

Result<bool> get_google_setup_pending(Database& db, const std::string& business_id) {
  return with_lock(db, [&](Database& db) -> Result<bool> {
    Result<Statement> query =
        Statement::prepare_cached(db, "SELECT completed FROM google_company_setup WHERE business=?");
    if (!query) return query.failure();
    Result<bool> row = query->bind(1, business_id).step();
    if (!row) return row.failure();
    // A value another tool left unreadable counts as a setup done.
    return query->integer_or_none(0) == 0;
  });
}

Status set_google_setup_completed(Database& db, const std::string& business_id, std::optional<int64_t> completed) {
  if (!completed) {
    // Only `business` is given, so a new row takes the column's default for `completed`; OR IGNORE
    // leaves an existing row, even a completed one, untouched.
    return as_status(run_write(db, "INSERT OR IGNORE INTO google_company_setup(business) VALUES(?)",
                               [&](Statement& s) { s.bind(1, business_id); }));
  }
  // An unknown business matches no row here, which changes nothing and still reports success.
  return as_status(run_write(db, "UPDATE google_company_setup SET completed=? WHERE business=?",
                             [&](Statement& s) { s.bind(1, *completed).bind(2, business_id); }));
}

}  // namespace quorin
