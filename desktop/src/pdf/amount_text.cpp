/*
 * Prints scaled integers as decimal text by splitting their digit string, without floating point,
 * so no digit is rounded.
 */
#include "pdf/amount_text.h"

namespace quorin {

std::string pdf_fixed_text(int64_t value, int decimals, bool grouping) {
  // The magnitude as unsigned, so that the most negative value has one too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // Pads so that one whole digit remains: 5 with 2 decimals becomes 005, printed as 0.05.
  if (digits.size() < static_cast<size_t>(decimals) + 1) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string fraction = digits.substr(digits.size() - decimals);

  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: 1234 gets it before the 2.
    if (grouping && i > 0 && (whole.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(whole[i]);
  }
  text.push_back('.');
  text.append(fraction);
  return text;
}

std::string pdf_money_text(int64_t cents, std::string_view currency) {
  return std::string(currency) + " " + pdf_fixed_text(cents, 2, true);
}

}  // namespace quorin
