#pragma once
// The master password's stored form and the check behind
// verify_master_password (db/store.h): scrypt hashing, the constant-time
// check, and the lockout after five wrong passwords in a row.
//
// Stored form: the salt is kSaltBytes random bytes as 32 lower-case
// hexadecimal digits, and scrypt is given that text's ASCII bytes as its salt;
// the hash is scrypt(password, salt, N = 2^14, r = 8, p = 1) of 64 bytes as
// 128 lower-case hexadecimal digits. These parameters are part of the stored
// format.

#include <cstdint>
#include <string>

#include "db/store.h"

namespace quorin {

inline constexpr uint64_t kScryptCost = 1u << 14;
inline constexpr uint64_t kScryptBlockSize = 8;
inline constexpr uint64_t kScryptParallelism = 1;
inline constexpr size_t kPasswordHashBytes = 64;
inline constexpr int64_t kMaxFailedAttempts = 5;
inline constexpr int64_t kLockoutMillis = 30'000;

inline constexpr const char* kPasswordAlreadySetMessage =
    "A master password is already set. Use Account & Security to change it.";
inline constexpr const char* kTooManyAttemptsMessage = "Too many attempts. Wait 30 seconds and try again.";
inline constexpr const char* kIncorrectPasswordMessage = "Master password is incorrect.";

// True when the password's hash with the salt equals the stored hash (read as
// hexadecimal of either case), compared over every byte. An empty salt or
// hash, or a stored hash that is not hexadecimal, never matches.
bool verify_password(const std::string& password, const std::string& salt, const std::string& hash);

}  // namespace quorin
