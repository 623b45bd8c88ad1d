#pragma once
// What the store's other pieces use of its accounts beside what db/store.h
// declares: the reads and the reload they share.

#include <optional>
#include <string>

#include "base/result.h"
#include "db/store.h"

namespace quorin {

inline constexpr const char* kReloadFailedMessage = "Inserted business could not be reloaded";

// The account with that id with the state left out (read as the empty text):
// for callers that need the account but not its state, which may be tens of
// megabytes.
Result<std::optional<Business>> get_business_without_state(Database& db, const std::string& id);

// Reloads the account; fails with "Business not found" when no row has the id.
Result<Business> update_business(Database& db, const std::string& id);

}  // namespace quorin
