#pragma once
// Stored fixed-point integers as the documents print them; for non-negative
// values these agree with the interface's formatFixed and formatMoney.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

// `value` counts units of 10^-decimals (decimals >= 1): "-" for a negative
// value, the whole part (with "," between groups of three when `grouping`),
// ".", and exactly `decimals` fraction digits. 123456, 2, grouped: 1,234.56.
std::string pdf_fixed_text(int64_t value, int decimals, bool grouping);

// The currency code, a space and the cents with two decimals, grouped.
std::string pdf_money_text(int64_t cents, std::string_view currency);

}  // namespace quorin
