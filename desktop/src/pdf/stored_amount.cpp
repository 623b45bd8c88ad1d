#include "pdf/stored_amount.h"

#include <cmath>

namespace quorin {

std::optional<int64_t> stored_amount(const Json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_number_unsigned()) {
    uint64_t n = value->get<uint64_t>();
    return n <= static_cast<uint64_t>(kMaxStoredAmount) ? std::optional<int64_t>(static_cast<int64_t>(n)) : std::nullopt;
  }
  if (value->is_number_integer()) {
    int64_t n = value->get<int64_t>();
    return n >= 0 && n <= kMaxStoredAmount ? std::optional<int64_t>(n) : std::nullopt;
  }
  if (!value->is_number_float()) return std::nullopt;
  // Every whole number up to the limit is exact in a double; -0.0 reads as 0, as it does in the interface.
  double n = value->get<double>();
  if (!(n >= 0 && n <= static_cast<double>(kMaxStoredAmount)) || std::trunc(n) != n) return std::nullopt;
  return static_cast<int64_t>(n);
}

}  // namespace quorin
