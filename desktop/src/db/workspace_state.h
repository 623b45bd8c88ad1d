#pragma once
// What the store's own tests and benchmarks reach of each business's whole
// WorkspaceState beside what db/store.h declares: writes of a whole state
// text, and the messages of its refusals. Each holds the lock for its whole
// run and works in one transaction, taking the file's write lock first: any
// failure leaves the stored state exactly as it was.

#include <string>

#include "base/result.h"
#include "db/store.h"

namespace quorin {

inline constexpr const char* kInvalidRegistryPayloadMessage = "Invalid registry payload";
inline constexpr const char* kInvalidPeoplePayloadMessage = "Invalid people payload";
inline constexpr const char* kStaleRevisionMessage = "The workspace changed while this action ran. Please try again.";

// Replaces the business's state with the given text, stored as given, whatever
// the stored text holds (tests that set a state up): callers pass the
// compact, key-sorted text of write_json. Fails with "Business not found" when
// no business has the id, and with "JSON nested deeper than 512 levels" for a
// state nesting deeper than kMaxStateDepth (as do the other writes of a whole
// state), which nothing could restore once backed up.
Status save_workspace_state(Database& db, const std::string& business_id, const std::string& state);

// The same, giving the business's row as it stands once the state is
// committed: read in the same transaction, so no other write comes in between,
// and with the given text as its state instead of reading the row's back.
// Refuses a stored text that cannot be read (check_state_readable,
// db/workspace_text.h), which stays as it is.
Result<Business> commit_workspace_state(Database& db, const std::string& business_id, std::string state);

}  // namespace quorin
