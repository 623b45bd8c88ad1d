#pragma once
// Changes to part of a stored workspace state. A route that reads the state,
// does slow work and writes the state back would overwrite a commit made in
// between; instead it does the slow work first and then changes the state it
// reads here, inside one transaction.

#include <functional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "db/database.h"

namespace quorin {

inline constexpr const char* kWorkspaceNotFoundMessage = "Workspace not found";

// Reads the business's state, lets `change` alter it and stores the result
// as compact JSON, under the store's lock and in one transaction: a failure
// anywhere leaves the stored state as it was. Fails with "Workspace not
// found" when no business has the id, as parse_stored_state does
// (db/stored_state.h) when the stored text cannot be read, or with `change`'s
// own failure. `change` runs
// under the store's lock: it must be quick and must not use the store.
Status update_workspace_state(Database& db, const std::string& business_id,
                              const std::function<Status(Json& state)>& change);

}  // namespace quorin
