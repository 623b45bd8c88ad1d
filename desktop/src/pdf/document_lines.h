#pragma once
// Line pieces shared by the quotation and the invoice.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "pdf/printed_numbers.h"

namespace quorin {

using DocumentLines = std::vector<std::string>;

// Appends each listed field of `record` that is a non-empty text, in order.
void append_nonempty_fields(DocumentLines& lines, const Json& record, std::initializer_list<std::string_view> keys);

// A stored amount of `record` as a document prints it, once the document has
// found every number it prints to be one of its kind (first_odd_number); an
// optional amount that is not set prints as 0.
int64_t printed_amount(const Json& record, std::string_view key);

// The numbers a product line prints, labelled "Product {n} Quantity" and so
// on: its quantity, unit price and total, and the months of its warranty
// when it has one.
void append_line_numbers(std::vector<PrintedNumber>& numbers, const Json& line, size_t n);

// "Warranty: 6 Months" and the `suffix`, then " - " and the provider when it
// is a non-empty text; the line of a product line with a warranty, once its
// months are found to be a warranty's.
std::string warranty_line(const Json& warranty, std::string_view suffix);

// "name: 1.500 Units x LKR 2,500.00 = LKR 3,750.00"; the unit falls back to
// `fallback_unit` when it is not a text.
std::string product_line_text(const Json& line, std::string_view currency, std::string_view fallback_unit);

// The `name` texts of the entries of a list, in order, skipping the others.
std::vector<std::string> collect_names(const Json& list);

std::string join_texts(const std::vector<std::string>& texts, std::string_view separator);

}  // namespace quorin
