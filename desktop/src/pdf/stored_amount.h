#pragma once
// The one reading of a stored amount on this side, as the interface reads
// it: every amount the program stores is a whole count of units from 0 to
// the limit. Another tool may have written anything in its place (a
// fraction, a text, a negative number, a list); a document never prints a
// figure made up from such a value.

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace quorin {

inline constexpr int64_t kMaxStoredAmount = 9'000'000'000'000;

// The amount when `value` is a JSON number holding a whole count from 0 to
// kMaxStoredAmount (1500.0 and 1.5e3 are 1500, as the interface reads them);
// nothing for anything else, a missing value included.
std::optional<int64_t> stored_amount(const Json* value);

}  // namespace quorin
