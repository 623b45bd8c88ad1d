#pragma once
// The master password: scrypt hashing, the constant-time check, setting it,
// and the check at sign-in with its lockout (five wrong passwords in a row
// lock the account for 30 seconds).
//
// Stored form: the salt is 16 random bytes as 32 lower-case hexadecimal
// digits, and scrypt is given that text's ASCII bytes as its salt; the hash is
// scrypt(password, salt, N = 2^14, r = 8, p = 1) of 64 bytes as 128 lower-case
// hexadecimal digits. These parameters are part of the stored format.

#include <cstdint>
#include <string>

#include "base/result.h"
#include "db/database.h"

namespace quorin {

inline constexpr uint64_t kScryptCost = 1u << 14;
inline constexpr uint64_t kScryptBlockSize = 8;
inline constexpr uint64_t kScryptParallelism = 1;
inline constexpr size_t kPasswordHashBytes = 64;
inline constexpr size_t kSaltBytes = 16;
inline constexpr int64_t kMaxFailedAttempts = 5;
inline constexpr int64_t kLockoutMillis = 30'000;

inline constexpr const char* kPasswordAlreadySetMessage =
    "A master password is already set. Use Account & Security to change it.";
inline constexpr const char* kTooManyAttemptsMessage = "Too many attempts. Wait 30 seconds and try again.";
inline constexpr const char* kIncorrectPasswordMessage = "Master password is incorrect.";

// `count` random bytes as 2 x count lower-case hexadecimal digits.
std::string random_hex(size_t count);

// The hash text of a password with a salt text.
Result<std::string> hash_password(const std::string& password, const std::string& salt);

// True when the password's hash with the salt equals the stored hash (read as
// hexadecimal of either case), compared over every byte. An empty salt or
// hash, or a stored hash that is not hexadecimal, never matches.
bool verify_password(const std::string& password, const std::string& salt, const std::string& hash);

// Stores the first master password, clearing failures and any lock. Fails
// with "A master password is already set. Use Account & Security to change
// it." when the account has one (or no account has the id). An account has
// one as it reads (db/business_rows.h): a salt and a hexadecimal hash that
// can be read, and its flag set.
Status set_initial_master_password(Database& db, const std::string& id, const std::string& salt,
                                   const std::string& hash);

// Stores a new master password whatever the account's state, clearing
// failures and any lock. An id that no account has changes nothing.
Status set_master_password(Database& db, const std::string& id, const std::string& salt, const std::string& hash);

// Checks the password typed at sign-in, under one hold of the lock and in one
// write transaction of the file, so that attempts made at once by other
// copies of the program are counted one after the other:
// - no account with the id and a master password: the database's no-row text;
// - while locked (now < lock end): "Too many attempts. Wait 30 seconds and
//   try again.", nothing written;
// - a match clears failures and lock;
// - a wrong password counts a failure and is refused as a check with "Master
//   password is incorrect."; the fifth in a row resets the count and locks the account
//   until now + 30 s.
Status verify_master_password(Database& db, const std::string& id, const std::string& password);

}  // namespace quorin
