/*
 * Checks stored numbers against the reader for their kind and words the refusal for the first that
 * fails. A caller lists the numbers in the order they should be reported, passes them to
 * first_odd_number and hands a result to odd_number_refusal. The two refusals that take plain text
 * serve problems not described by a PrintedNumber.
 */
#include "pdf/printed_numbers.h"

#include "pdf/stored_amount.h"
#include "pdf/stored_numbers.h"

namespace quorin {
namespace {

// Labor hours and revisions have no word of their own; they leave the switch and read as "Number".
std::string_view kind_word(NumberKind kind) {
  switch (kind) {
    case NumberKind::Amount: return "Amount";
    case NumberKind::Quantity: return "Quantity";
    case NumberKind::Duration:
    case NumberKind::WarrantyMonths: return "Duration";
    case NumberKind::LaborHours:
    case NumberKind::Revision: break;
  }
  return "Number";
}

}  // namespace

// Amounts, quantities and durations share stored_amount; here their kinds differ only in the word
// a refusal uses.
std::optional<int64_t> stored_number(NumberKind kind, const Json* value) {
  switch (kind) {
    case NumberKind::LaborHours: return stored_labor_hours(value);
    case NumberKind::WarrantyMonths: return stored_warranty_months(value);
    case NumberKind::Revision: return stored_revision(value);
    case NumberKind::Amount:
    case NumberKind::Quantity:
    case NumberKind::Duration: break;
  }
  return stored_amount(value);
}

std::optional<PrintedNumber> first_odd_number(const std::vector<PrintedNumber>& numbers) {
  for (const PrintedNumber& number : numbers) {
    // An optional number is excused only when missing or null; a present value of the wrong kind
    // is still reported.
    bool unset = number.value == nullptr || number.value->is_null();
    if (number.optional && unset) continue;
    if (!stored_number(number.kind, number.value)) return number;
  }
  return std::nullopt;
}

std::string odd_value_refusal(std::string_view field, std::string_view record, std::string_view kind, std::string_view where) {
  return std::string(field) + " Of " + std::string(record) + " Is Not A Valid " + std::string(kind) + ". Open " +
         std::string(where) + " And Save It To Correct It.";
}

std::string unsummed_refusal(std::string_view field, std::string_view record, std::string_view where) {
  return std::string(field) + " Of " + std::string(record) + " Does Not Add Up. Open " + std::string(where) +
         " And Save It To Correct It.";
}

std::string odd_number_refusal(const PrintedNumber& number, std::string_view record, std::string_view where) {
  return odd_value_refusal(number.label, record, kind_word(number.kind), where);
}

}  // namespace quorin
