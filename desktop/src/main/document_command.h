#pragma once
// The blocking body of generate_pdf: the document of the signed-in device
// owner's business, made from its stored workspace state.

#include <string>

#include "base/result.h"
#include "main/backend_state.h"
#include "pdf/generated_document.h"

namespace quorin {

// Fails with the owner-session guard's message, the JSON reader's text for a
// stored state that does not parse, or the document task's own message.
Result<GeneratedDocument> generate_document(BackendState& backend, const std::string& doc_type,
                                            const std::string& param);

}  // namespace quorin
