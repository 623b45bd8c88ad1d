/*
 * Builds a work order's invoice as a PDF from the figures stored with it, refusing to print
 * figures that are malformed or do not add up. Rendering finds the order and its invoice, checks
 * each number's kind, the shape of the product list and the sums, and only then lays out the text
 * lines. The checks and the layout share the helpers that choose the product lines and decide on
 * hourly labor, so what is checked is what gets printed.
 */
#include "pdf/invoice_pdf.h"

#include "pdf/amount_text.h"
#include "pdf/document_lines.h"
#include "pdf/loose_json.h"
#include "pdf/stored_dates.h"
#include "pdf/stored_numbers.h"
#include "pdf/text_pdf.h"

namespace quorin {
namespace {

// The order's own customer copy, else its client record, else nobody.
Json invoice_customer(const Json& state, const Json& order) {
  // The order's copy wins, so later edits to the client record do not alter the customer printed
  // here.
  if (const Json* snapshot = object_field(order, "customerSnapshot")) return *snapshot;
  const Json* client_id = member(order, "clientId");
  if (const Json* clients = list_field(state, "clients"); clients != nullptr && client_id != nullptr) {
    for (const Json& client : *clients) {
      // Ids are compared as JSON values, so a number never matches the same digits stored as text.
      // The first match wins.
      const Json* id = member(client, "id");
      if (id != nullptr && *id == *client_id) return client;
    }
  }
  return Json::object();
}

// The invoice's own list comes first; the order's lines stand in only when the company provides
// the products. The result points into one of the two records, or is null when there is nothing to
// list.
const Json* material_lines(const Json& invoice, const Json& order) {
  if (const Json* materials = list_field(invoice, "materials")) return materials;
  if (text_field(order, "productProvider") == "company") return list_field(order, "productLines");
  return nullptr;
}

// "Supplied: 2026-03-12 - Warranty Expires: 2026-09-12", each part left out
// when its stored date is no calendar day; "" when neither is.
std::string warranty_dates(const Json& material) {
  std::vector<std::string> parts;
  if (std::string supplied = stored_date(material, "warrantyStartDate"); !supplied.empty()) {
    parts.push_back("Supplied: " + supplied);
  }
  if (std::string expiry = stored_date(material, "warrantyExpiry"); !expiry.empty()) {
    parts.push_back("Warranty Expires: " + expiry);
  }
  return join_texts(parts, " - ");
}

// Each product gives one line, and one with a warranty adds its months, its dates if there are
// any, and its terms.
void append_materials(DocumentLines& lines, const Json& invoice, const Json& order, const std::string& currency) {
  const Json* materials = material_lines(invoice, order);
  if (materials == nullptr) return;
  for (const Json& material : *materials) {
    lines.push_back(product_line_text(material, currency, "Piece"));
    const Json* warranty = object_field(material, "warranty");
    if (warranty == nullptr) continue;
    lines.push_back(warranty_line(*warranty, ""));
    if (std::string dates = warranty_dates(material); !dates.empty()) lines.push_back(dates);
    // Terms are added without a check, unlike the dates, so empty terms leave a blank line.
    lines.push_back(text_field(*warranty, "terms"));
  }
}

// Used by both the number check and the layout: hours and hourly cost are checked exactly when
// they are printed. A null cost counts as not set.
bool prints_hourly_labor(const Json& invoice) {
  const Json* hourly_cost = member(invoice, "hourlyCostCents");
  return text_field(invoice, "pricingType") == "Hourly Labor" && hourly_cost != nullptr && !hourly_cost->is_null();
}

// The first number the invoice prints that is not one of its kind; nothing
// when every one is. Hours that are not stored print as the word null.
std::optional<PrintedNumber> odd_invoice_number(const Json& invoice, const Json& order) {
  // The order of the entries decides which figure a refusal names when several are wrong.
  std::vector<PrintedNumber> numbers;
  if (prints_hourly_labor(invoice)) {
    numbers.push_back({"Labor Hours", member(invoice, "laborHours"), NumberKind::LaborHours, true});
    numbers.push_back({"Hourly Labor Cost", member(invoice, "hourlyCostCents"), NumberKind::Amount});
  }
  numbers.push_back({"Service Charge", member(invoice, "serviceChargeCents"), NumberKind::Amount});
  // The closing true marks a number that may be absent, as for the labor hours; entries without it
  // must be present.
  numbers.push_back({"Equipment Charge", member(invoice, "equipmentChargeCents"), NumberKind::Amount, true});
  numbers.push_back({"Products Subtotal", member(invoice, "productsSubtotalCents"), NumberKind::Amount});
  numbers.push_back({"Grand Total", member(invoice, "grandTotalCents"), NumberKind::Amount});
  // Includes lines borrowed from the order, since those are printed as well.
  if (const Json* materials = material_lines(invoice, order)) {
    for (size_t i = 0; i < materials->size(); ++i) append_line_numbers(numbers, (*materials)[i], i + 1);
  }
  return first_odd_number(numbers);
}

// The first figure of an invoice whose figures are each of their kind that
// is not what its parts give: a line total its quantity at its unit price
// (rounded half up to the cent), the subtotal the sum of the invoice's own
// lines, the grand total the service charge, subtotal and equipment charge.
// The hourly service charge is left alone: an agreed quotation bills its own.
std::optional<std::string> unsummed_invoice_figure(const Json& invoice) {
  // Only the invoice's own list is summed, not lines borrowed from the order. Without such a list
  // the subtotal is taken as stored, but the grand total is still checked.
  if (const Json* materials = list_field(invoice, "materials")) {
    __int128 lines_total = 0;
    for (size_t i = 0; i < materials->size(); ++i) {
      const Json& line = (*materials)[i];
      // Widened before multiplying, because the product of two 64-bit values may not fit in 64
      // bits.
      __int128 priced = static_cast<__int128>(stored_number(NumberKind::Quantity, member(line, "quantityMillis")).value_or(0)) *
                        printed_amount(line, "unitPriceCents");
      int64_t total = printed_amount(line, "lineTotalCents");
      // Thousandths times cents gives thousandths of a cent. Doubling and adding 1000 before
      // dividing by 2000 rounds half up: 1500 at 333 cents is 499500, then 1000000 / 2000 = 500
      // cents, where plain division would give 499.
      if ((2 * priced + 1000) / 2000 != total) return "Product " + std::to_string(i + 1) + " Total";
      lines_total += total;
    }
    if (lines_total != printed_amount(invoice, "productsSubtotalCents")) return "Products Subtotal";
  }
  // Widening the first term makes the whole sum 128-bit, so large charges cannot overflow it.
  __int128 parts = static_cast<__int128>(printed_amount(invoice, "serviceChargeCents")) +
                   printed_amount(invoice, "productsSubtotalCents") + printed_amount(invoice, "equipmentChargeCents");
  if (parts != printed_amount(invoice, "grandTotalCents")) return "Grand Total";
  return std::nullopt;
}

// Hours as stored, without trailing zeros: 25000 ten-thousandths read 2.5.
std::string labor_hours_text(const Json* hours) {
  std::optional<int64_t> units = stored_labor_hours(hours);
  if (!units) return "null";
  std::string text = pdf_fixed_text(*units, 4, false);
  // The text always has a point and four decimals, so trimming stops at the point at the latest
  // and whole zeros survive: 100000 reads 10.0000, then 10. and finally 10.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string contact_of(const Json& customer) {
  // The phone is used only when the mobile is not a text.
  if (has_text(customer, "mobile")) return text_field(customer, "mobile");
  return text_field(customer, "phone");
}

// Expects the checks in render_invoice_pdf to have passed: printed_amount turns an unusable figure
// into 0, which would otherwise appear on the invoice as a real amount.
DocumentLines invoice_lines(const Json& state, const Json& order, const Json& invoice, const std::string& number) {
  const Json* settings = member(state, "settings");
  // Held by value, since the customer may be an empty object made on the spot; its fields then
  // print as missing ones do.
  const Json customer = invoice_customer(state, order);
  const std::string currency = has_text(invoice, "currency") ? text_field(invoice, "currency") : "LKR";

  DocumentLines lines;
  lines.push_back(settings != nullptr && has_text(*settings, "name") ? text_field(*settings, "name") : "QUORIN");
  lines.push_back("Service Invoice");
  lines.push_back(number);
  lines.push_back("Work Order: " + text_field(order, "number"));
  lines.push_back("Created: " + printed_date(text_field(invoice, "createdAt")));
  lines.push_back("");
  lines.push_back("Customer: " + text_field(customer, "name"));
  append_nonempty_fields(lines, customer, {"addressLine1", "addressLine2", "city", "postalCode"});
  if (std::string contact = contact_of(customer); !contact.empty()) lines.push_back(contact);
  lines.push_back("");
  lines.push_back("Service: " + text_field(invoice, "serviceName"));
  lines.push_back("Pricing Type: " + text_field(invoice, "pricingType"));
  if (text_field(invoice, "billingBasis") == "Agreed Quotation") {
    lines.push_back("Service Charge Based On Agreed Quotation");
  }
  if (prints_hourly_labor(invoice)) {
    lines.push_back("Employee: " + text_field(invoice, "employeeName"));
    lines.push_back("Labor Hours: " + labor_hours_text(member(invoice, "laborHours")));
    lines.push_back("Hourly Labor Cost: " + pdf_money_text(printed_amount(invoice, "hourlyCostCents"), currency));
  }
  lines.push_back("Service Charge: " + pdf_money_text(printed_amount(invoice, "serviceChargeCents"), currency));
  lines.push_back("");
  append_materials(lines, invoice, order, currency);
  int64_t equipment_charge = printed_amount(invoice, "equipmentChargeCents");
  // An absent charge reads as 0 and gets no line, though it still takes part in the grand total
  // check.
  if (equipment_charge > 0) lines.push_back("Equipment Charge: " + pdf_money_text(equipment_charge, currency));
  lines.push_back("Products Subtotal: " + pdf_money_text(printed_amount(invoice, "productsSubtotalCents"), currency));
  lines.push_back("Grand Total: " + pdf_money_text(printed_amount(invoice, "grandTotalCents"), currency));
  return lines;
}

// Products that are set and are no list: the invoice would print a subtotal of lines it does not show.
bool holds_odd_products(const Json& invoice) {
  // Absent and null both mean no products and pass.
  const Json* materials = member(invoice, "materials");
  return materials != nullptr && !materials->is_null() && !materials->is_array();
}

}  // namespace

Result<GeneratedDocument> render_invoice_pdf(const Json& state, std::string_view order_id) {
  const Json* order = find_record_by_id(list_field(state, "orders"), order_id);
  // A missing order and an order without an invoice end in the same message.
  const Json* invoice = order != nullptr ? object_field(*order, "invoice") : nullptr;
  if (invoice == nullptr) return fail("Generate The Invoice First.");
  // This number appears in the refusals, on the page and in the file name.
  std::string number = has_text(*invoice, "number") ? text_field(*invoice, "number") : "INV";
  // Kinds are checked before sums, because the sum check reads an unusable number as 0 and would
  // blame a total for it.
  if (std::optional<PrintedNumber> odd = odd_invoice_number(*invoice, *order)) {
    return fail(odd_number_refusal(*odd, number, "The Work Order"));
  }
  // Has to precede the sum check, which skips products that are not a list and would let their
  // subtotal through.
  if (holds_odd_products(*invoice)) return fail(odd_value_refusal("Products", number, "List", "The Work Order"));
  if (std::optional<std::string> unsummed = unsummed_invoice_figure(*invoice)) {
    return fail(unsummed_refusal(*unsummed, number, "The Work Order"));
  }
  return GeneratedDocument{number + ".pdf", write_text_pdf(invoice_lines(state, *order, *invoice, number))};
}

}  // namespace quorin
