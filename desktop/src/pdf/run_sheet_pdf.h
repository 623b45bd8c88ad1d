#pragma once
// The daily run sheet: every work order visited on one date, by start time,
// with what a technician needs on site.

#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "pdf/generated_document.h"

namespace quorin {

// Fails with "Choose A Valid Run Sheet Date." unless `date` is a real
// calendar date written YYYY-MM-DD. A date without orders still gives a sheet.
Result<GeneratedDocument> render_run_sheet_pdf(const Json& state, std::string_view date);

// Whether an order belongs on the sheet of `date`: its `date` equals it and it
// is neither "Cancelled" nor "Missed".
bool run_sheet_includes(const Json& order, std::string_view date);

}  // namespace quorin
