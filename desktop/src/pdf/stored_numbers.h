#pragma once
// The one reading of each other kind of stored number a document prints, as
// the interface reads it. As with amounts (stored_amount.h), a value another
// tool wrote that is not one of its kind reads as nothing, and a document
// never prints a figure made up from it.

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace quorin {

inline constexpr int kMinWarrantyMonths = 1;
inline constexpr int kMaxWarrantyMonths = 120;

// Labour hours in ten-thousandths: a JSON number, or a text of plain decimal
// digits (a work order may keep its hours as typed), from 0 with at most
// four decimals, within kMaxStoredAmount ten-thousandths. -0 reads as 0; a
// fifth decimal is never rounded away.
std::optional<int64_t> stored_labor_hours(const Json* value);

// A warranty's months: a JSON number holding a whole count from 1 to 120.
std::optional<int64_t> stored_warranty_months(const Json* value);

// A quotation's revision: a JSON number holding a whole count from 1 up to
// 2^53 - 1, the largest the interface counts exactly.
std::optional<int64_t> stored_revision(const Json* value);

}  // namespace quorin
