#pragma once
// Changes to a workspace state, as the interface sends them after an action:
// top-level members set whole, removed, or (for arrays) rebuilt from pieces of
// the old array and new elements. Applied to the written pieces of the state,
// so the unchanged part of the state is neither parsed nor written again.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "base/state_outline.h"

namespace quorin {

// The answer to a state, or changes to one, that the store does not take.
inline constexpr const char* kInvalidWorkspaceStateMessage = "Invalid workspace state";

// The elements [from, to) of the old array.
struct KeptElements {
  int64_t from = 0;
  int64_t to = 0;
};
// New elements, in order.
struct PutElements {
  std::vector<Json> values;
};
using ListSegment = std::variant<KeptElements, PutElements>;

struct StateChanges {
  std::map<std::string, Json> set;
  std::vector<std::string> remove;
  std::map<std::string, std::vector<ListSegment>> lists;
};

// Reads {"set": {member: value}, "remove": [member], "lists": {member:
// [[from, to] | {"put": [value, ...]}]}}, every key optional. Fails with
// "Invalid workspace state" for anything else, and when a member appears in
// more than one of the three.
Result<StateChanges> read_state_changes(Json changes);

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
