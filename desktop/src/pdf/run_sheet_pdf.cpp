/*
 * Builds the run sheet of one date from the stored state. Orders are filtered by date and status,
 * checked for an unusable time and sorted, and each one then adds its block of lines to a shared
 * list that write_text_pdf lays out. Related records are looked up by id, and details kept on the
 * order itself come before them. A missing record leaves out its line or its part of a line, while
 * an odd time refuses the whole sheet.
 */
#include "pdf/run_sheet_pdf.h"

#include <algorithm>
#include <vector>

#include "pdf/document_lines.h"
#include "pdf/loose_json.h"
#include "pdf/printed_numbers.h"
#include "pdf/stored_dates.h"
#include "pdf/text_pdf.h"

namespace quorin {
namespace {

// A visit with no start time yet prints as unscheduled; anything else stored
// as its time must be a start time, or the sheet would print a false one.
bool holds_odd_time(const Json& order) {
  const Json* time = member(order, "time");
  if (time == nullptr || time->is_null() || (time->is_string() && time->get<std::string>().empty())) return false;
  return !time->is_string() || !is_clock_time(time->get<std::string>());
}

// The record of `list` whose id equals the order's `key`; an order without
// that reference names nothing.
const Json* referenced_record(const Json& state, std::string_view list, const Json& order, std::string_view key) {
  // Testing the reference first keeps an empty one from matching a record whose own id is empty.
  if (!has_nonempty_text(order, key)) return nullptr;
  return find_record_by_id(list_field(state, list), text_field(order, key));
}

std::string text_of(const Json* record, std::string_view key) {
  // Lets callers pass a lookup that found nothing: it reads as empty text.
  return record != nullptr ? text_field(*record, key) : std::string();
}

std::string first_nonempty(std::string first, std::string second) { return first.empty() ? second : first; }

std::string address_line(const Json* customer, const Json* site) {
  std::vector<std::string> parts;
  // The customer's street and city win and the site's fill the gaps one by one, so a line can mix
  // both. Empty parts are dropped to avoid stray commas: a street and a city alone are joined by a
  // single ", ".
  for (std::string part : {first_nonempty(text_of(customer, "addressLine1"), text_of(site, "address")),
                           text_of(customer, "addressLine2"),
                           first_nonempty(text_of(customer, "city"), text_of(site, "city")),
                           text_of(customer, "postalCode")}) {
    if (!part.empty()) parts.push_back(part);
  }
  return "Address: " + join_texts(parts, ", ");
}

std::string equipment_line(const Json& item) {
  std::string line = "Equipment: " + text_field(item, "number") + " - " + text_field(item, "name");
  if (has_nonempty_text(item, "model")) line += " (" + text_field(item, "model") + ")";
  if (has_nonempty_text(item, "serial")) line += " / " + text_field(item, "serial");
  return line;
}

// Tries three sources in turn and stops at the first that gives a line: the snapshot on the order,
// the listed equipment ids, then the single asset. An empty snapshot counts as none.
void append_equipment(DocumentLines& lines, const Json& state, const Json& order) {
  const Json* snapshot = list_field(order, "equipmentSnapshot");
  if (snapshot != nullptr && !snapshot->empty()) {
    for (const Json& item : *snapshot) lines.push_back(equipment_line(item));
    return;
  }
  // Ids that match no record add nothing, so the line count, not the presence of the list, decides
  // whether the asset is still tried.
  size_t before = lines.size();
  if (const Json* ids = list_field(order, "equipmentIds"); ids != nullptr && !ids->empty()) {
    for (const Json& id : *ids) {
      if (!id.is_string()) continue;
      const Json* item = find_record_by_id(list_field(state, "equipment"), id.get<std::string>());
      if (item != nullptr) lines.push_back(equipment_line(*item));
    }
  }
  if (lines.size() > before) return;
  if (const Json* asset = referenced_record(state, "assets", order, "assetId")) {
    std::string line = "Equipment: " + text_field(*asset, "name");
    if (has_nonempty_text(*asset, "serial")) line += " / " + text_field(*asset, "serial");
    lines.push_back(line);
  }
}

void append_order(DocumentLines& lines, const Json& state, const Json& order) {
  // The snapshot is preferred to the client record, so the sheet prints the customer details kept
  // with the order even where the record now differs.
  const Json* customer = object_field(order, "customerSnapshot");
  if (customer == nullptr) customer = referenced_record(state, "clients", order, "clientId");
  const Json* site = referenced_record(state, "sites", order, "siteId");
  const Json* employee = referenced_record(state, "employees", order, "employeeId");

  lines.push_back("Work Order: " + text_field(order, "number"));
  // An odd time has already refused the sheet in render_run_sheet_pdf, so "Unscheduled" stands
  // only for an order without a time.
  lines.push_back("Time: " + first_nonempty(stored_time(order, "time"), "Unscheduled"));
  lines.push_back("Customer: " + text_of(customer, "name"));
  lines.push_back(address_line(customer, site));
  lines.push_back("Service: " + text_field(order, "serviceName"));
  if (employee != nullptr) lines.push_back("Employee: " + text_field(*employee, "name"));
  if (has_nonempty_text(order, "zoneName")) lines.push_back("Service Zone: " + text_field(order, "zoneName"));
  append_equipment(lines, state, order);
  if (has_nonempty_text(order, "actionInstructions")) {
    lines.push_back("Action Instructions: " + text_field(order, "actionInstructions"));
  }
  lines.push_back("Status: " + text_field(order, "status"));
  lines.push_back("");
}

}  // namespace

bool run_sheet_includes(const Json& order, std::string_view date) {
  // The date is compared as text, so a stored value with anything after the day does not match.
  return has_text(order, "date") && text_field(order, "date") == date && text_field(order, "status") != "Cancelled" &&
         text_field(order, "visitStatus") != "Missed";
}

Result<GeneratedDocument> render_run_sheet_pdf(const Json& state, std::string_view date) {
  if (!is_calendar_date(date)) return fail("Choose A Valid Run Sheet Date.");

  std::vector<const Json*> selected;
  if (const Json* orders = list_field(state, "orders")) {
    for (const Json& order : *orders) {
      if (!run_sheet_includes(order, date)) continue;
      // Checked after the filter, so an odd time on another day or on a cancelled order does not
      // block this sheet.
      if (holds_odd_time(order)) {
        return fail(odd_value_refusal("Visit Time", text_field(order, "number"), "Time", "The Work Order"));
      }
      // These pointers lead into the caller's state, which must stay unchanged until the lines are
      // built.
      selected.push_back(&order);
    }
  }
  // Clock times are zero-padded to five characters, so text order is time order: "08:30" comes
  // before "14:00". An empty time sorts ahead of both, and the stable sort keeps orders with equal
  // times in stored order.
  std::stable_sort(selected.begin(), selected.end(), [](const Json* a, const Json* b) {
    return text_field(*a, "time") < text_field(*b, "time");
  });

  const Json* settings = member(state, "settings");
  DocumentLines lines;
  lines.push_back(settings != nullptr && has_text(*settings, "name") ? text_field(*settings, "name") : "QUORIN");
  lines.push_back("Daily Run Sheets");
  lines.push_back("Date: " + std::string(date));
  lines.push_back(std::to_string(selected.size()) + " Work Orders");
  lines.push_back("");
  for (const Json* order : selected) append_order(lines, state, *order);
  if (selected.empty()) lines.push_back("No Work Orders For This Date");

  // The date has passed is_calendar_date, so it adds only digits and hyphens to the file name.
  return GeneratedDocument{"Daily-Run-Sheet-" + std::string(date) + ".pdf", write_text_pdf(lines)};
}

}  // namespace quorin
