#pragma once
// The document behind generate_pdf, made from the signed-in business's stored
// workspace state. The caller checks the owner session, parses the stored
// state (a parse failure answers the reader's own text) and then calls this.

#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "pdf/generated_document.h"

namespace quorin {

// `doc_type` is "quotation" or "invoice" (param: a request's or work order's
// id), "run-sheet" (param: a YYYY-MM-DD date) or "report" (param: a work
// order's id, whose stored service report is handed back unchanged). Any
// other type fails with "Unknown document type"; the builders' messages come
// back unchanged. Nothing is written.
Result<GeneratedDocument> generate_document_from_state(const Json& state, std::string_view doc_type,
                                                        std::string_view param);

}  // namespace quorin
