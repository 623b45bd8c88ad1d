/*
 * Prints a priced service request as a quotation PDF. render_quotation_pdf finds the request,
 * refuses it unless it is priced, settles its number, checks the numbers to be printed, and only
 * then builds the text lines and writes them out. The check has to precede quotation_lines, which
 * falls back where it could fail: a malformed revision would print as 1. Missing texts read as
 * empty, so they do not stop the document.
 */
#include "pdf/quotation_pdf.h"

#include "pdf/amount_text.h"
#include "pdf/document_lines.h"
#include "pdf/loose_json.h"
#include "pdf/stored_dates.h"
#include "pdf/stored_numbers.h"
#include "pdf/text_pdf.h"

namespace quorin {
namespace {

// Compares as a double, so a stored 1 and 1.0 both count, while the text "1" and other versions do
// not.
bool is_priced(const Json& request) {
  const Json* version = member(request, "quoteVersion");
  return version != nullptr && version->is_number() && version->get<double>() == 1.0;
}

// A stored text number is used as it stands, even when empty. Otherwise the request's is
// converted, so REQ-0042 becomes QTN-0042, and one without that prefix is kept whole after QTN-.
std::string quotation_number(const Json& request, const Json& quotation) {
  if (has_text(quotation, "number")) return text_field(quotation, "number");
  std::string number = text_field(request, "number");
  if (number.starts_with("REQ-")) number.erase(0, 4);
  return "QTN-" + number;
}

// The date of the first of the quotation's stamps that names one.
std::string quotation_date(const Json& request, const Json& quotation) {
  for (const auto& [record, key] : {std::pair{&quotation, "updatedAt"}, std::pair{&request, "updatedAt"},
                                    std::pair{&request, "createdAt"}}) {
    // A stamp whose printed date is empty is passed over, so the request's stamps serve when the
    // quotation's does not.
    if (std::string date = printed_date(text_field(*record, key)); !date.empty()) return date;
  }
  return "";
}

// The requested day and, beside it, the requested time; a time is read only
// on a day, and a date or time that is not one reads as none.
std::string requested_visit(const Json& request) {
  std::string date = stored_date(request, "requestedDate");
  std::string time = stored_time(request, "requestedTime");
  if (date.empty() || time.empty()) return date;
  return date + " " + time;
}

std::string file_name_of(const std::string& number) {
  std::string name;
  for (char c : number) {
    // Spaces, separators and other characters of a stored number drop out: "QTN 1/2" gives
    // "QTN12.pdf".
    bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (kept) name.push_back(c);
  }
  return name + ".pdf";
}

void append_equipment(DocumentLines& lines, const Json& request) {
  const Json* equipment = list_field(request, "equipmentSnapshot");
  // A missing, mistyped or empty list still prints a line, so the equipment heading does not stand
  // alone.
  if (equipment == nullptr || equipment->empty()) {
    lines.push_back("None Specified");
    return;
  }
  for (const Json& item : *equipment) {
    // The dash is printed even when number or name is empty; the model adds its brackets only when
    // there is one, as in "E7 - Pump (X2)".
    std::string line = text_field(item, "number") + " - " + text_field(item, "name");
    if (has_nonempty_text(item, "model")) line += " (" + text_field(item, "model") + ")";
    lines.push_back(line);
  }
}

void append_products(DocumentLines& lines, const Json& request, const std::string& currency) {
  const Json* products = list_field(request, "productLines");
  if (products == nullptr) return;
  for (const Json& product : *products) {
    lines.push_back(product_line_text(product, currency, "Units"));
    const Json* warranty = object_field(product, "warranty");
    // A product without a warranty object keeps its one line; with one, two more follow, and the
    // terms line is added even when empty.
    if (warranty == nullptr) continue;
    lines.push_back(warranty_line(*warranty, " From Supply"));
    lines.push_back(text_field(*warranty, "terms"));
  }
}

// The first number the quotation prints that is not one of its kind, the
// amounts in the order the request editor asks for them; nothing when every
// one is. A quotation without a revision is the first one.
std::optional<PrintedNumber> odd_quotation_number(const Json& request) {
  const Json* quotation = object_field(request, "quotation");
  // The entries point into the request, and so does the value in the result, which must not
  // outlive it.
  std::vector<PrintedNumber> numbers = {{"Service Charge", member(request, "serviceChargeCents"), NumberKind::Amount},
                                        {"Service Duration", member(request, "durationHundredths"), NumberKind::Duration}};
  if (const Json* products = list_field(request, "productLines")) {
    for (size_t i = 0; i < products->size(); ++i) append_line_numbers(numbers, (*products)[i], i + 1);
  }
  // The trailing true makes the charge optional: a request without one passes, but a charge of the
  // wrong kind is still refused.
  numbers.push_back({"Equipment Charge", member(request, "equipmentChargeCents"), NumberKind::Amount, true});
  numbers.push_back({"Products Subtotal", member(request, "productsSubtotalCents"), NumberKind::Amount});
  numbers.push_back({"Quotation Total", member(request, "grandTotalCents"), NumberKind::Amount});
  // A missing quotation gives a null value, which passes because the revision is optional;
  // quotation_lines then prints 1.
  numbers.push_back({"Revision", quotation != nullptr ? member(*quotation, "revision") : nullptr, NumberKind::Revision, true});
  return first_odd_number(numbers);
}

DocumentLines quotation_lines(const Json& state, const Json& request, const std::string& number) {
  // Stands in for missing records, and must live as long as the references below that may bind to
  // it.
  const Json empty = Json::object();
  const Json* quotation_object = object_field(request, "quotation");
  const Json& quotation = quotation_object != nullptr ? *quotation_object : empty;
  const Json* seller_object = object_field(quotation, "seller");
  const Json* settings = member(state, "settings");
  // The seller stored with the quotation wins over the settings, so later changes to the settings
  // do not alter such a quotation's heading.
  const Json& seller = seller_object != nullptr ? *seller_object : settings != nullptr ? *settings : empty;
  const Json* customer_object = member(request, "customerSnapshot");
  const Json& customer = customer_object != nullptr ? *customer_object : empty;
  const std::string currency = has_text(request, "currency") ? text_field(request, "currency") : "LKR";

  DocumentLines lines;
  lines.push_back(has_text(seller, "name") ? text_field(seller, "name") : "QUORIN");
  lines.push_back("QUOTATION");
  lines.push_back(number);
  lines.push_back("Revision: " + std::to_string(stored_revision(member(quotation, "revision")).value_or(1)));
  lines.push_back("Date: " + quotation_date(request, quotation));
  lines.push_back("Request: " + text_field(request, "number"));
  append_nonempty_fields(lines, seller, {"address", "phone", "email"});
  lines.push_back("");
  lines.push_back("Client: " + text_field(customer, "name"));
  append_nonempty_fields(lines, customer, {"addressLine1", "addressLine2", "city", "postalCode", "mobile", "email"});
  lines.push_back("");
  const Json* service = member(request, "serviceSnapshot");
  lines.push_back("Service: " + (service != nullptr ? text_field(*service, "name") : std::string()));
  lines.push_back("Duration: " + pdf_fixed_text(printed_amount(request, "durationHundredths"), 2, false) + " Minutes");
  lines.push_back("Service Charge: " + pdf_money_text(printed_amount(request, "serviceChargeCents"), currency));
  lines.push_back("");
  lines.push_back("Required Equipment");
  append_equipment(lines, request);
  // The priority prints only together with a visit, and a time without a valid date counts as no
  // visit.
  if (std::string visit = requested_visit(request); !visit.empty()) {
    lines.push_back("Requested Visit: " + visit + " (Subject To Confirmation)");
    lines.push_back("Priority: " + text_field(request, "priority"));
  }
  const Json* attachments = list_field(request, "attachments");
  if (attachments != nullptr && !attachments->empty()) {
    lines.push_back("Attachments: " + join_texts(collect_names(*attachments), ", "));
  }
  int64_t equipment_charge = printed_amount(request, "equipmentChargeCents");
  // A charge of zero prints no line, unlike the service charge above, which prints at any value.
  if (equipment_charge > 0) lines.push_back("Equipment Charge: " + pdf_money_text(equipment_charge, currency));
  const Json* employee = member(quotation, "assignedEmployee");
  if (employee != nullptr && has_text(*employee, "name")) {
    lines.push_back("Assigned Employee: " + text_field(*employee, "name"));
  }
  lines.push_back("");
  // Only the exact text "company" selects the first heading; a missing or unknown provider reads
  // as the client.
  lines.push_back(text_field(request, "productProvider") == "company" ? "Products Supplied By Company"
                                                                      : "Products Supplied By Client");
  append_products(lines, request, currency);
  lines.push_back("");
  lines.push_back("Products Subtotal: " + pdf_money_text(printed_amount(request, "productsSubtotalCents"), currency));
  lines.push_back("TOTAL QUOTATION: " + pdf_money_text(printed_amount(request, "grandTotalCents"), currency));
  lines.push_back("");
  // Printed even when the issue is empty, unlike the two kinds of notes after it.
  lines.push_back("Requested Work: " + text_field(request, "issue"));
  if (has_nonempty_text(request, "notes")) lines.push_back("Notes: " + text_field(request, "notes"));
  if (has_nonempty_text(request, "customerEquipmentNotes")) {
    lines.push_back("Client Equipment Notes: " + text_field(request, "customerEquipmentNotes"));
  }
  lines.push_back("");
  lines.push_back("Quotation Only - Not An Invoice Or Payment Receipt.");
  return lines;
}

}  // namespace

Result<GeneratedDocument> render_quotation_pdf(const Json& state, std::string_view request_id) {
  const Json* request = find_record_by_id(list_field(state, "requests"), request_id);
  if (request == nullptr) return fail("Quotation Not Found.");
  if (!is_priced(*request)) return fail("Complete And Save A Priced Request First.");
  const Json* quotation = object_field(*request, "quotation");
  // Settled before the number check, because a refusal names the quotation by it. The temporary
  // empty object lasts until the call has returned its own string.
  std::string number = quotation_number(*request, quotation != nullptr ? *quotation : Json::object());
  if (std::optional<PrintedNumber> odd = odd_quotation_number(*request)) {
    return fail(odd_number_refusal(*odd, number, "The Request"));
  }
  // The same number gives the file name and the printed heading, but only the file name is
  // filtered.
  return GeneratedDocument{file_name_of(number), write_text_pdf(quotation_lines(state, *request, number))};
}

}  // namespace quorin
