/*
 * Keeps sign-in sessions as rows that pair a token's digest with a business and an end time. The
 * plain token goes back to the caller at sign-in and is not stored; later calls hash what they are
 * given and look for that digest. Each statement runs under the database lock.
 */
#include "db/sessions.h"

#include "base/digest.h"
#include "base/encoding.h"
#include "db/accounts.h"
#include "db/statement.h"
#include "db/store.h"

namespace quorin {

namespace {

// As hexadecimal this makes a token of 64 digits, and the digest is taken over those digits, not
// over the raw bytes.
constexpr size_t kSessionTokenBytes = 32;

// The form in which a token is stored: its SHA-256 digest in hexadecimal.
std::string session_token_digest(const std::string& token) { return to_hex(sha256(token)); }

// Binds the token's digest as the one parameter; a null token is for SQL that has none. The count
// of changed rows is dropped, so matching no row is still success.
Status run_with_token(Database& db, const char* sql, const std::string* token) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Statement> statement = Statement::prepare(db, sql);
    if (!statement) return statement.failure();
    const std::string digest = token ? session_token_digest(*token) : std::string();
    if (token) statement->bind(1, digest);
    Result<int64_t> changed = statement->run();
    if (!changed) return changed.failure();
    return {};
  });
}

}  // namespace

Result<std::string> insert_session(Database& db, const std::string& business_id) {
  std::string token = random_hex(kSessionTokenBytes);
  const std::string digest = session_token_digest(token);
  // The end is fixed here and using the session does not extend it: 12 hours, so a clock of 1,000
  // gives 43,201,000.
  const int64_t expires = db.clock() + kSessionLifetimeMillis;
  Status inserted = with_lock(db, [&](Database& db) -> Status {
    Result<Statement> insert = Statement::prepare(db, "INSERT INTO sessions(token, business, expires) VALUES(?, ?, ?)");
    if (!insert) return insert.failure();
    Result<int64_t> changed = insert->bind(1, digest).bind(2, business_id).bind(3, expires).run();
    if (!changed) return changed.failure();
    return {};
  });
  if (!inserted) return inserted.failure();
  return token;
}

// An unknown or ended token, or a business that is not found, gives an empty optional; a failure
// means the database could not answer.
Result<std::optional<SignedInSession>> current_session(Database& db, const std::string& token, bool with_state) {
  const int64_t now = db.clock();
  const std::string digest = session_token_digest(token);
  Result<std::optional<std::string>> business_id =
      with_lock(db, [&](Database& db) -> Result<std::optional<std::string>> {
        // The comparison is strict: a session with expires 43,201,000 is found at 43,200,999 and
        // no longer at 43,201,000.
        Result<Statement> query = Statement::prepare(db, "SELECT business FROM sessions WHERE token=? AND expires>?");
        if (!query) return query.failure();
        Result<bool> row = query->bind(1, digest).bind(2, now).step();
        if (!row) return row.failure();
        if (!*row) return std::optional<std::string>();
        // A row whose business cannot be read (another tool may store NULL
        // or any bytes there) is no session: the owner signs in again.
        return query->text_or_none(0);
      });
  if (!business_id) return business_id.failure();
  if (!*business_id) return std::optional<SignedInSession>();
  // The lock is not re-entrant: the business is loaded under a hold of its own.
  Result<std::optional<Business>> business =
      with_state ? get_business(db, **business_id) : get_business_without_state(db, **business_id);
  if (!business) return business.failure();
  if (!*business) return std::optional<SignedInSession>();
  return std::optional<SignedInSession>(SignedInSession{token, std::move(**business)});
}

Status delete_session(Database& db, const std::string& token) {
  return run_with_token(db, "DELETE FROM sessions WHERE token=?", &token);
}

Status delete_all_sessions(Database& db) { return run_with_token(db, "DELETE FROM sessions", nullptr); }

}  // namespace quorin
