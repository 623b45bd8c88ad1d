#pragma once
// Business accounts: one row of `businesses` per business that uses the
// installation. Every operation that takes the Database holds its lock for its
// statements and fails with "Database lock poisoned" when it is poisoned;
// other failures carry the database's own text. A missing account is a
// successful answer of none, never a failure, unless an operation says so.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "db/database.h"

namespace quorin {

// One account as loaded from its row: a fresh copy owned by the caller.
struct Business {
  std::string id;     // a UUID v4, never changed
  std::string email;  // trimmed and lower-cased when created
  std::string name;   // the owner's display name
  std::string salt;   // the master password's salt, 32 hexadecimal digits
  std::string hash;   // the master password's hash, 128 hexadecimal digits, or empty while none is set
  std::string state;  // the WorkspaceState as JSON text
  int64_t guide_seen = 1;
  // 1 once a master password is set. An account whose hash is empty reads as
  // 0 whatever the column says: it has no password to check.
  int64_t master_password_set = 1;
  // The state's revision when the row was read: it changes with every write
  // of the state, whoever makes it (see workspace_revisions in the schema).
  int64_t revision = 0;
  // The generation of the state read with that revision: a revision may come
  // back for another state, a generation never does.
  int64_t state_generation = 0;
};

inline constexpr const char* kReloadFailedMessage = "Inserted business could not be reloaded";
inline constexpr const char* kBusinessNotFoundMessage = "Business not found";

// A new random UUID v4: 36 lower-case characters, 8-4-4-4-12.
std::string new_uuid();

// The account with that id, or none.
Result<std::optional<Business>> get_business(Database& db, const std::string& id);

// The same with the state left out (read as the empty text): for callers
// that need the account but not its state, which may be tens of megabytes.
Result<std::optional<Business>> get_business_without_state(Database& db, const std::string& id);

// The account whose e-mail matches after the database's TRIM and LOWER (spaces
// and ASCII letters only), or none. The e-mail is compared as given.
Result<std::optional<Business>> find_business_by_email(Database& db, const std::string& email);

// The same with the state left out (read as the empty text).
Result<std::optional<Business>> find_business_by_email_without_state(Database& db, const std::string& email);

// The oldest account (smallest rowid) whose e-mail is not a test address, or none.
Result<std::optional<Business>> get_primary_business(Database& db);

// Stores a new account with its e-mail in normal form (db/email.h) and answers
// it as reloaded. One e-mail per installation: when the primary account has
// another e-mail in normal form, fails with "This app is locked to <primary
// e-mail as stored>. Only one email may join on this device." and stores
// nothing. A repeated id or e-mail fails with the database's text.
Result<Business> create_business(Database& db, const std::string& id, const std::string& email,
                                 const std::string& name, const std::string& salt, const std::string& hash,
                                 const std::string& state, int64_t guide_seen, int64_t master_password_set);

// Reloads the account; fails with "Business not found" when no row has the id.
Result<Business> update_business(Database& db, const std::string& id);

}  // namespace quorin
