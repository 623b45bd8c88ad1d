#pragma once
// Three small per-business facts beside the workspace state: whether the
// owner has seen the getting-started guide, the owner's picture, and whether
// the company setup of a business made through Google sign-in is pending.
// Each operation is one statement under the lock, without a transaction.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "db/database.h"

namespace quorin {

// Marks the guide seen; true when this call changed it, false when it was
// already seen or no business has the id.
Result<bool> mark_guide_seen(Database& db, const std::string& business_id);

// The stored picture (a data URL), or none when the business has none or
// its picture cannot be read as a text (statement.h).
Result<std::optional<std::string>> get_owner_avatar(Database& db, const std::string& business_id);

// Stores the picture, replacing an earlier one.
Status set_owner_avatar(Database& db, const std::string& business_id, const std::string& image);

// True exactly while the business has a company-setup row whose `completed`
// is 0; false when it has no row, the setup is done or `completed` cannot be
// read as a whole number (statement.h).
Result<bool> get_google_setup_pending(Database& db, const std::string& business_id);

// Without a value: makes sure a pending row exists, leaving an existing row
// unchanged. With a value: writes it to an existing row, never creating one.
Status set_google_setup_completed(Database& db, const std::string& business_id,
                                  std::optional<int64_t> completed = std::nullopt);

}  // namespace quorin
