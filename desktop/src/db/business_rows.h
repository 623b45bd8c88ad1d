#pragma once
// A `businesses` row read into its Business, for the store's own queries of
// that table.

#include <optional>
#include <string>

#include "base/result.h"
#include "db/store.h"
#include "db/statement.h"

namespace quorin {

// The revision and the state generation of the `businesses` row in a query:
// the columns business_from_row reads last.
inline constexpr const char* kRevisionColumns =
    "(SELECT revision FROM workspace_revisions WHERE workspace_revisions.business=businesses.id), "
    "(SELECT state_generation FROM workspace_revisions WHERE workspace_revisions.business=businesses.id)";

// Reads the columns id, email, name, salt, hash, state, guide_seen,
// master_password_set, the state's revision and its state generation, in that
// order, from the current row (kBusinessRowColumns selects them), each as
// Statement reads another type than its own. Nothing another tool stores
// there is a column error: a text that cannot be read (NULL, a blob that is
// not UTF-8) reads as the empty text ("{}" for the state, read as its bytes),
// a revision or generation that is not a whole number as 0, a flag as
// stored_flag reads it and the password as stored_password does. Rows whose id
// or e-mail cannot be told apart are no account (kReadableRow): none of the
// store's queries takes them.
Result<Business> business_from_row(const Statement& row);

// The condition that keeps a query of `businesses` to rows the program can
// tell apart: an id that is a text and an e-mail that holds an address. Any
// other row is not the owner's, nor the account the installation is locked
// to: it is kept as it is.
inline constexpr const char* kReadableRow = "typeof(id)='text' AND instr(email,'@')>0";

// A flag as every reader of the store takes it: 0 when it holds a whole
// number other than 1, else 1 (NULL and a value that is no whole number count
// as set, as the flags did before they could be unset).
int64_t stored_flag(const Statement& row, int column);
// The same, in SQL, for the flag column named.
std::string flag_unset_sql(const char* column);

// The master password as stored, when the account has one: a salt that reads
// as a text and is not empty, and a hash of hexadecimal digits, not empty;
// otherwise none, and the account is asked for a new one.
struct StoredPassword {
  std::string salt;
  std::string hash;
};
std::optional<StoredPassword> stored_password(const Statement& row, int salt_column, int hash_column);

}  // namespace quorin
