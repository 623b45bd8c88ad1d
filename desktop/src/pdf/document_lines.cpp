/*
 * Turns stored product lines, warranties and text fields into the printed lines that documents
 * share. A document first gathers its numbers with append_line_numbers and has them checked, then
 * builds the texts, because the text builders print an unusable number as 0 instead of failing.
 */
#include "pdf/document_lines.h"

#include "base/encoding.h"
#include "pdf/amount_text.h"
#include "pdf/loose_json.h"
#include "pdf/stored_amount.h"
#include "pdf/stored_numbers.h"

namespace quorin {
void append_nonempty_fields(DocumentLines& lines, const Json& record, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    if (has_nonempty_text(record, key)) lines.push_back(text_field(record, key));
  }
}

int64_t printed_amount(const Json& record, std::string_view key) { return stored_amount(member(record, key)).value_or(0); }

// Lists the same figures that product_line_text and warranty_line print, so a number added there
// needs an entry here too. The count n starts at 1 and appears in the label.
void append_line_numbers(std::vector<PrintedNumber>& numbers, const Json& line, size_t n) {
  const std::string product = "Product " + std::to_string(n);
  numbers.push_back({product + " Quantity", member(line, "quantityMillis"), NumberKind::Quantity});
  numbers.push_back({product + " Unit Price", member(line, "unitPriceCents"), NumberKind::Amount});
  numbers.push_back({product + " Total", member(line, "lineTotalCents"), NumberKind::Amount});
  // Without a warranty object no months are listed, so a line that has none is not held to them.
  if (const Json* warranty = object_field(line, "warranty")) {
    numbers.push_back({product + " Warranty", member(*warranty, "months"), NumberKind::WarrantyMonths});
  }
}

std::string warranty_line(const Json& warranty, std::string_view suffix) {
  std::string line = "Warranty: " + std::to_string(stored_warranty_months(member(warranty, "months")).value_or(0)) +
                     " Months" + std::string(suffix);
  if (has_nonempty_text(warranty, "provider")) line += " - " + text_field(warranty, "provider");
  return line;
}

std::string product_line_text(const Json& line, std::string_view currency, std::string_view fallback_unit) {
  std::string unit = has_text(line, "unitOfMeasure") ? text_field(line, "unitOfMeasure") : std::string(fallback_unit);
  // Quantities are thousandths, hence three decimals, while prices and totals are cents.
  return text_field(line, "name") + ": " + pdf_fixed_text(printed_amount(line, "quantityMillis"), 3, false) + " " +
         unit + " x " + pdf_money_text(printed_amount(line, "unitPriceCents"), currency) + " = " +
         pdf_money_text(printed_amount(line, "lineTotalCents"), currency);
}

std::vector<std::string> collect_names(const Json& list) {
  std::vector<std::string> names;
  // Anything but a list gives no names, not a failure.
  if (!list.is_array()) return names;
  for (const Json& entry : list) {
    if (has_text(entry, "name")) names.push_back(text_field(entry, "name"));
  }
  return names;
}

std::string join_texts(const std::vector<std::string>& texts, std::string_view separator) {
  std::string joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    // The separator goes before every text but the first, so an empty list gives an empty text and
    // a single text stands alone.
    if (i > 0) joined.append(separator);
    joined.append(texts[i]);
  }
  return joined;
}

}  // namespace quorin
