#pragma once
// The stored numbers a document prints, each read the one way of its kind,
// and the refusal that names the first one that is not of its kind: the
// field, the document and where the owner corrects it. The interface words
// its own check before asking for a document the same way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace quorin {

enum class NumberKind {
  Amount,          // money, counted in cents
  Quantity,        // a product line's quantity, in thousandths
  Duration,        // a service duration, in hundredths of a minute
  LaborHours,      // hours with at most four decimals
  WarrantyMonths,  // a warranty's whole months, 1 to 120
  Revision,        // a quotation's whole revision, from 1
};

// The reading of `value` as a number of `kind`, in the units its reader
// counts; nothing when it is not one, a missing value included.
std::optional<int64_t> stored_number(NumberKind kind, const Json* value);

// One number a document prints, by the label a refusal names it with. An
// optional one may also be missing or null (the document then prints its
// fallback, or nothing).
struct PrintedNumber {
  std::string label;
  const Json* value = nullptr;
  NumberKind kind = NumberKind::Amount;
  bool optional = false;
};

// The first number that is not one of its kind; nothing when every one is.
std::optional<PrintedNumber> first_odd_number(const std::vector<PrintedNumber>& numbers);

// "<Field> Of <Record> Is Not A Valid <Kind>. Open <Where> And Save It To
// Correct It.": the refusal of a document that would print a stored value
// that is not of its kind ("Time", "List").
std::string odd_value_refusal(std::string_view field, std::string_view record, std::string_view kind, std::string_view where);

// "<Field> Of <Record> Does Not Add Up. Open <Where> And Save It To Correct
// It.": the refusal of a document whose figures, each of its kind, do not
// come to the total they make.
std::string unsummed_refusal(std::string_view field, std::string_view record, std::string_view where);

// The refusal naming a number, where the kind word is Amount, Quantity, Duration or Number.
std::string odd_number_refusal(const PrintedNumber& number, std::string_view record, std::string_view where);

}  // namespace quorin
