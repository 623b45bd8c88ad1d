#pragma once
// The quotation of a priced service request, printed from the stored state.

#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "pdf/generated_document.h"

namespace quorin {

// The request is the first entry of `requests` whose `id` equals
// `request_id`. Fails with "Quotation Not Found." or, for a request that was
// never priced, "Complete And Save A Priced Request First.".
Result<GeneratedDocument> render_quotation_pdf(const Json& state, std::string_view request_id);

}  // namespace quorin
