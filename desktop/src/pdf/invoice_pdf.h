#pragma once
// The invoice of a work order, printed from the stored state.

#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "pdf/generated_document.h"

namespace quorin {

// The work order is the first entry of `orders` whose `id` equals
// `order_id`; fails with "Generate The Invoice First." when there is none or
// it holds no invoice.
Result<GeneratedDocument> render_invoice_pdf(const Json& state, std::string_view order_id);

}  // namespace quorin
