#pragma once
// The document work of the backend's "report" route: the page images of a
// request body become the report PDF, which is then stored on its work order.
// The route runs the owner-session guard, reads and writes the stored state
// and rebuilds the workspace around these.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

// The report PDF of a body {"id", "pages"}: fails with "Work order not
// found" when `id` is not a text, "Invalid report pages" when `pages` is not
// a list, and otherwise as render_report_pages_pdf over the list's texts
// (entries that are not texts are left out).
Result<std::string> report_pdf_from_request(const Json& body);

// Sets the work order's `report` to the PDF in standard Base64 and its
// `reportAt` to `report_at`, leaving every other member as it is, and gives a
// copy of the updated work order. Fails with "Work order not found" when
// `orders` is not a list or no work order has that id; the state is then
// unchanged.
Result<Json> store_service_report(Json& state, std::string_view order_id, std::string_view pdf,
                                  std::string_view report_at);

}  // namespace quorin
