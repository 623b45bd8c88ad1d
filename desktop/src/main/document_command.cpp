/*
 * Runs the owner guard, the parse of the stored state and the document task in turn, stopping at
 * the first failure.
 */
#include "main/document_command.h"

#include "db/store.h"
#include "main/owner_session.h"
#include "pdf/document_task.h"

namespace quorin {

Result<GeneratedDocument> generate_document(BackendState& backend, const std::string& doc_type,
                                            const std::string& param) {
  // The guard's default keeps the state in the session, which the parse below needs.
  Result<SignedInSession> owner = require_owner_session(backend);
  if (!owner.ok()) return owner.failure();
  Result<Json> state = parse_stored_state(owner->business.state);
  if (!state.ok()) return state.failure();
  return generate_document_from_state(*state, doc_type, param);
}

}  // namespace quorin
