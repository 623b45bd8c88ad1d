#include "db/master_password.h"

#include <openssl/evp.h>

#include <limits>

#include "base/encoding.h"
#include "base/random.h"
#include "db/business_rows.h"
#include "db/statement.h"

namespace quorin {

namespace {

// One computation needs 128 x r x N bytes (16 MiB); leave room above it.
constexpr uint64_t kScryptMemoryLimit = 64ull * 1024 * 1024;

struct PasswordRow {
  std::string salt;
  std::string hash;
  int64_t failed = 0;
  int64_t locked = 0;
};

// The account's password row, when it has a master password as the account
// reads it (business_from_row): its salt and hash, and its flag set.
Result<std::optional<PasswordRow>> read_password_row(Database& db, const std::string& id) {
  Result<Statement> query =
      Statement::prepare(db, "SELECT salt, hash, failed, locked, master_password_set FROM businesses WHERE id=?");
  if (!query) return query.failure();
  query->bind(1, id);
  Result<bool> row = query->step();
  if (!row) return row.failure();
  if (!*row || stored_flag(*query, 4) != 1) return std::optional<PasswordRow>();
  std::optional<StoredPassword> password = stored_password(*query, 0, 1);
  if (!password) return std::optional<PasswordRow>();
  // Counts another tool left unreadable start again from none, as NULL ones do.
  const int64_t failed = query->integer_or_none(2).value_or(0);
  const int64_t locked = query->integer_or_none(3).value_or(0);
  return std::optional<PasswordRow>(
      PasswordRow{std::move(password->salt), std::move(password->hash), failed, locked});
}

Status write_attempt(Database& db, const std::string& id, int64_t failed, int64_t locked) {
  Result<Statement> update = Statement::prepare(db, "UPDATE businesses SET failed=?, locked=? WHERE id=?");
  if (!update) return update.failure();
  Result<int64_t> changed = update->bind(1, failed).bind(2, locked).bind(3, id).run();
  if (!changed) return changed.failure();
  return {};
}

// Answers the number of accounts changed: none when no account has the id.
Result<int64_t> store_password(Database& db, const std::string& id, const std::string& salt, const std::string& hash) {
  Result<Statement> update = Statement::prepare(
      db, "UPDATE businesses SET salt=?, hash=?, master_password_set=1, failed=0, locked=0 WHERE id=?");
  if (!update) return update.failure();
  return update->bind(1, salt).bind(2, hash).bind(3, id).run();
}

bool lock_outlasts_its_time(int64_t locked, int64_t now) {
  return now <= std::numeric_limits<int64_t>::max() - kLockoutMillis && locked > now + kLockoutMillis;
}

}  // namespace

std::string random_hex(size_t count) { return to_hex(random_bytes(count)); }

Result<std::string> hash_password(const std::string& password, const std::string& salt) {
  std::string key(kPasswordHashBytes, '\0');
  if (EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                     salt.size(), kScryptCost, kScryptBlockSize, kScryptParallelism, kScryptMemoryLimit,
                     reinterpret_cast<unsigned char*>(key.data()), key.size()) != 1) {
    return fail("Password hashing failed");
  }
  return to_hex(key);
}

bool verify_password(const std::string& password, const std::string& salt, const std::string& hash) {
  if (salt.empty() || hash.empty()) return false;
  Result<std::string> computed_hex = hash_password(password, salt);
  if (!computed_hex) return false;
  std::optional<std::string> computed = from_hex(*computed_hex);
  std::optional<std::string> stored = from_hex(hash);
  if (!computed || !stored || computed->size() != stored->size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < computed->size(); ++i) {
    difference |= static_cast<unsigned char>((*computed)[i] ^ (*stored)[i]);
  }
  return difference == 0;
}

Status set_initial_master_password(Database& db, const std::string& id, const std::string& salt,
                                   const std::string& hash) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<std::optional<PasswordRow>> stored = read_password_row(db, id);
    if (!stored) return stored.failure();
    if (*stored) return fail(kPasswordAlreadySetMessage);
    Result<int64_t> written = store_password(db, id, salt, hash);
    if (!written) return written.failure();
    if (*written == 0) return fail(kPasswordAlreadySetMessage);
    return transaction->commit();
  });
}

Status set_master_password(Database& db, const std::string& id, const std::string& salt, const std::string& hash) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<int64_t> written = store_password(db, id, salt, hash);
    if (!written) return written.failure();
    return {};
  });
}

Status verify_master_password(Database& db, const std::string& id, const std::string& password) {
  return with_lock(db, [&](Database& db) -> Status {
    // The count is read and written in one write transaction: another copy
    // of the program checking a password at the same time waits for this
    // attempt to be counted, so every attempt counts toward the lock.
    Result<Transaction> transaction = Transaction::begin_write(db);
    if (!transaction) return transaction.failure();
    Result<std::optional<PasswordRow>> row = read_password_row(db, id);
    if (!row) return row.failure();
    if (!*row) return fail(kNoRowsMessage);
    const int64_t now = db.clock();
    if (now < (*row)->locked) {
      // A lock never ends more than its 30 seconds after the clock's reading:
      // one that lies further ahead was set before the clock went back, and
      // would otherwise keep the owner out for as long as the clock was ahead.
      if (lock_outlasts_its_time((*row)->locked, now)) {
        Status shortened = write_attempt(db, id, (*row)->failed, now + kLockoutMillis);
        if (shortened) shortened = transaction->commit();
        if (!shortened) return shortened;
      }
      return fail(kTooManyAttemptsMessage);
    }
    if (verify_password(password, (*row)->salt, (*row)->hash)) {
      // The row holds the whole state: it is written only when there is a count to clear.
      if ((*row)->failed == 0 && (*row)->locked == 0) return {};
      Status cleared = write_attempt(db, id, 0, 0);
      if (!cleared) return cleared;
      return transaction->commit();
    }

    const int64_t failures =
        (*row)->failed == std::numeric_limits<int64_t>::max() ? (*row)->failed : (*row)->failed + 1;
    Status written = failures >= kMaxFailedAttempts ? write_attempt(db, id, 0, now + kLockoutMillis)
                                                    : write_attempt(db, id, failures, 0);
    if (written) written = transaction->commit();
    if (!written) return written;
    return refuse(RefusalCode::check, kIncorrectPasswordMessage);
  });
}

}  // namespace quorin
