#pragma once
// Sign-in sessions. A session is valid for 12 hours from its creation, while
// the current time is strictly before its end.
//
// Tokens are secrets: the table keeps only the SHA-256 digest of each token
// (64 lower-case hexadecimal digits) and sessions are looked up by it. The
// token itself is given once, by insert_session, and lives only in memory.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "db/accounts.h"
#include "db/database.h"

namespace quorin {

inline constexpr int64_t kSessionLifetimeMillis = 43'200'000;

// One row of `sessions`.
struct Session {
  std::string token;  // the SHA-256 digest of the session token, in hexadecimal
  std::string business;
  int64_t expires = 0;  // milliseconds since the Unix epoch
};

// The answer of a successful lookup.
struct SignedInSession {
  std::string token;  // the session token the lookup was given
  Business business;  // loaded afresh at every lookup
};

// The form in which a token is stored: its SHA-256 digest in hexadecimal.
std::string session_token_digest(const std::string& token);

// Makes a session for the business (not checked against `businesses`) and
// gives its token: 32 random bytes as 64 lower-case hexadecimal digits.
Result<std::string> insert_session(Database& db, const std::string& business_id);

// The valid session with that token and its business, or none when there is
// no valid session, its business cannot be read from the row or no longer
// exists.
// `with_state` false leaves the business's state out (the empty text).
Result<std::optional<SignedInSession>> current_session(Database& db, const std::string& token,
                                                       bool with_state = true);

// Removes the session with that token; succeeds also when there is none.
Status delete_session(Database& db, const std::string& token);

// Removes every session of every business.
Status delete_all_sessions(Database& db);

}  // namespace quorin
