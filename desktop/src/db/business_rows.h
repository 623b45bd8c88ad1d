#pragma once
// A `businesses` row read into its Business, for the store's own queries of
// that table.

#include "base/result.h"
#include "db/accounts.h"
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
// Statement reads another type than its own. NULL reads as the empty text
// ("{}" for the state, 0 for the revision and the generation, as does a
// value there that is not a whole number), and a flag NULL or unreadable as
// 1; a NULL id, and a text that is none (a blob that is not UTF-8), fail with
// the database's text.
Result<Business> business_from_row(const Statement& row);

}  // namespace quorin
