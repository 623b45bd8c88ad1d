#pragma once
// Applying changes to a workspace state (StateChanges, db/store.h) to the
// written pieces of the state, so the unchanged part of the state is neither
// parsed nor written again, and writing them for the store to keep.

#include <string>

#include "base/result.h"
#include "base/state_outline.h"
#include "db/store.h"

namespace quorin {

// The state after the changes, its text exactly write_json of the parsed
// state with the changes applied. Fails with "Invalid workspace state" when a
// `lists` member is not an array in the state, a run reaches outside it, or
// two runs share an element (runs may come in any order), so the state never
// grows by more than what the changes put and set; and with "JSON nested
// deeper than 512 levels" when a value set or an element put would lie deeper
// than kMaxJsonDepth in the changes as written_state_changes writes them, or
// deeper than kMaxStateDepth in the state.
//
// Changes already recorded in the store (ChangesOrigin::Recorded) are read as
// they were accepted: rows written before the store refused shared runs may
// hold them, and the owner's workspace must stay readable. Only their runs'
// bounds are checked; what they set was read within the depth limit.
enum class ChangesOrigin { New, Recorded };
Result<OutlinedState> apply_state_changes(const OutlinedState& state, const StateChanges& changes,
                                          ChangesOrigin origin = ChangesOrigin::New);

// The same changes with each array member set whole given instead as the
// runs of the state's own array that it keeps and the elements it puts, when
// every element of the state's array holds its own text (an element written
// alike is the same element), and with each member set to the very text the
// state holds left out: the changes then store what changed, not the whole
// of what was saved. Each element of the state's array is kept at most once.
// The state they make is the same.
StateChanges as_list_changes(const OutlinedState& state, StateChanges changes);

// The changes in the form read_state_changes reads, as write_json writes
// {"lists", "remove", "set"}, every kind present: the values they set and the
// elements they put are taken as written in `changed`, the state
// apply_state_changes made of them, so no value is written twice.
std::string written_state_changes(const StateChanges& changes, const OutlinedState& changed);

}  // namespace quorin
