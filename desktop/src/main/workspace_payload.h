#pragma once
// The Workspace: the one object through which the interface receives a
// signed-in business, built afresh from its stored row every time.

#include "base/json.h"
#include "base/result.h"
#include "db/store.h"
#include "main/backend_state.h"

namespace quorin {

// {id, email, owner, ownerAvatar, guideSeen, version, needsMasterPassword,
// needsCompanySetup, state, revision, view}: the name of a new view of the
// state read with the business's row, its revision and its view text, handed
// to the interface and remembered as naming the state of the generation read
// with it (db/handed_views.h). A state object lacking "products",
// "equipment" or "serviceZones" gets an empty array there, in the answer
// only. A stored state that cannot be read (db/stored_state.h) is answered
// as the rest of the Workspace is, with "state" null and one more member,
// "unreadableState", the text that says why (unreadable_state_message): the
// owner signs in, and restores a backup copy over it. Fails with the store's
// message.
Result<Json> build_workspace(BackendState& backend, const Business& business);

// The same for a caller that holds the business's state already parsed from
// its stored text, which is then not parsed again.
Result<Json> build_workspace(BackendState& backend, const Business& business, Json parsed_state);

// The same written as JSON text, byte for byte write_json of build_workspace's
// answer, with the business's current state text (current_state_text,
// db/store.h) copied in rather than parsed and written again, and the
// view handed out with that text; the business's own state is not read. Fails
// as current_state_text does, for a stored state that cannot be read too:
// build_workspace answers that one.
Result<std::string> workspace_text(BackendState& backend, Business business);

}  // namespace quorin
