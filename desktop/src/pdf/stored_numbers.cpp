#include "pdf/stored_numbers.h"

#include <cmath>
#include <string>

#include "pdf/stored_amount.h"

namespace quorin {
namespace {

constexpr int kLaborHourDecimals = 4;
constexpr double kLaborHourUnits = 10'000.0;
constexpr int64_t kMaxSafeInteger = 9'007'199'254'740'991;
// The longest decimal text read as hours, as in the interface.
constexpr size_t kMaxDecimalTextLength = 40;

// A whole JSON number from `low` to `high`, written with or without a fraction part.
std::optional<int64_t> whole_number(const Json* value, int64_t low, int64_t high) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  if (value->is_number_unsigned()) {
    uint64_t n = value->get<uint64_t>();
    if (n > static_cast<uint64_t>(high)) return std::nullopt;
    return static_cast<int64_t>(n) >= low ? std::optional<int64_t>(static_cast<int64_t>(n)) : std::nullopt;
  }
  if (value->is_number_integer()) {
    int64_t n = value->get<int64_t>();
    return n >= low && n <= high ? std::optional<int64_t>(n) : std::nullopt;
  }
  double n = value->get<double>();
  if (!(n >= static_cast<double>(low) && n <= static_cast<double>(high)) || std::trunc(n) != n) return std::nullopt;
  return static_cast<int64_t>(n);
}

// Plain digits with at most one point and a digit on one side of it ("2.5", "2.", ".5").
std::optional<int64_t> decimal_text_units(const std::string& text) {
  if (text.empty() || text.size() > kMaxDecimalTextLength) return std::nullopt;
  size_t point = text.find('.');
  std::string whole = point == std::string::npos ? text : text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (fraction.size() > kLaborHourDecimals) return std::nullopt;
  int64_t units = 0;
  for (char c : whole + fraction + std::string(kLaborHourDecimals - fraction.size(), '0')) {
    if (c < '0' || c > '9') return std::nullopt;
    units = units * 10 + (c - '0');
    if (units > kMaxStoredAmount) return std::nullopt;
  }
  return units;
}

}  // namespace

std::optional<int64_t> stored_labor_hours(const Json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) return decimal_text_units(value->get<std::string>());
  if (value->is_number_integer()) {
    std::optional<int64_t> hours = whole_number(value, 0, kMaxStoredAmount / static_cast<int64_t>(kLaborHourUnits));
    return hours ? std::optional<int64_t>(*hours * static_cast<int64_t>(kLaborHourUnits)) : std::nullopt;
  }
  if (!value->is_number_float()) return std::nullopt;
  double hours = value->get<double>();
  if (!(hours >= 0 && hours * kLaborHourUnits <= static_cast<double>(kMaxStoredAmount))) return std::nullopt;
  // Hours of at most four decimals are the double nearest to units / 10^4, and division rounds to the nearest.
  double units = std::round(hours * kLaborHourUnits);
  if (units / kLaborHourUnits != hours) return std::nullopt;
  return static_cast<int64_t>(units);
}

std::optional<int64_t> stored_warranty_months(const Json* value) {
  return whole_number(value, kMinWarrantyMonths, kMaxWarrantyMonths);
}

std::optional<int64_t> stored_revision(const Json* value) { return whole_number(value, 1, kMaxSafeInteger); }

}  // namespace quorin
