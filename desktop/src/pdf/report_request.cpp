/*
 * Links a JSON request body to the report renderer, and the finished PDF to its order in the
 * state. Both functions check the shape of the JSON before reading it, so a malformed body or
 * state gives a failure.
 */
#include "pdf/report_request.h"

#include <vector>

#include "base/encoding.h"
#include "pdf/report_pdf.h"

namespace quorin {

Result<std::string> report_pdf_from_request(const Json& body) {
  const bool is_object = body.is_object();
  // For a body that is no object, end() only fills the variable; the next test looks at is_object
  // first.
  auto id = is_object ? body.find("id") : body.end();
  if (!is_object || id == body.end() || !id->is_string()) return fail("Work order not found");
  auto pages = body.find("pages");
  if (pages == body.end() || !pages->is_array()) return fail("Invalid report pages");
  std::vector<std::string> texts;
  for (const Json& page : *pages) {
    if (page.is_string()) texts.push_back(page.get<std::string>());
  }
  // A list without any texts arrives here empty and is refused as "Invalid report pages".
  return render_report_pages_pdf(texts);
}

Result<Json> store_service_report(Json& state, std::string_view order_id, std::string_view pdf,
                                  std::string_view report_at) {
  auto orders = state.is_object() ? state.find("orders") : state.end();
  if (!state.is_object() || orders == state.end() || !orders->is_array()) return fail("Work order not found");
  for (Json& order : *orders) {
    if (!order.is_object()) continue;
    auto id = order.find("id");
    // Entries without a text id are passed over, and the first match ends the search, so a later
    // duplicate stays untouched.
    if (id == order.end() || !id->is_string() || id->get_ref<const std::string&>() != order_id) continue;
    order["report"] = to_base64(pdf);
    order["reportAt"] = std::string(report_at);
    return order;
  }
  return fail("Work order not found");
}

}  // namespace quorin
