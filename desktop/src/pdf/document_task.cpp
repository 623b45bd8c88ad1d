/*
 * Picks a document's builder by its type name and passes on its result or failure. Three types are
 * rendered from the state at each call, while the service report is only decoded from what the
 * work order holds.
 */
#include "pdf/document_task.h"

#include "base/encoding.h"
#include "pdf/invoice_pdf.h"
#include "pdf/loose_json.h"
#include "pdf/quotation_pdf.h"
#include "pdf/run_sheet_pdf.h"

namespace quorin {
namespace {

// The report PDF stored on the work order by the report route, as it was
// stored: the bytes are not looked into.
Result<GeneratedDocument> stored_service_report(const Json& state, std::string_view order_id) {
  const Json* order = find_record_by_id(list_field(state, "orders"), order_id);
  // A missing order and an order without a report get the same answer.
  if (order == nullptr || !has_nonempty_text(*order, "report")) return fail("Generate the service report first");
  std::optional<std::string> bytes = from_base64(text_field(*order, "report"));
  if (!bytes) return fail("Invalid service report data");
  // The order's number names the file, with a fixed name when it is not a text.
  std::string name = has_text(*order, "number") ? text_field(*order, "number") : "Service-Report";
  return GeneratedDocument{name + ".pdf", std::move(*bytes)};
}

}  // namespace

Result<GeneratedDocument> generate_document_from_state(const Json& state, std::string_view doc_type,
                                                        std::string_view param) {
  // Type names are compared exactly, including case.
  if (doc_type == "quotation") return render_quotation_pdf(state, param);
  if (doc_type == "invoice") return render_invoice_pdf(state, param);
  if (doc_type == "run-sheet") return render_run_sheet_pdf(state, param);
  if (doc_type == "report") return stored_service_report(state, param);
  return fail("Unknown document type");
}

}  // namespace quorin
