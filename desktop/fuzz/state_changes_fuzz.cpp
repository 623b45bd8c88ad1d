// The applier of a commit's changes to a stored state. The input is a state's
// JSON text, a line break, and the changes' JSON text. Whatever the applier
// accepts is the parsed state with the changes applied, written alike; it
// is no larger than the stored state and the changes together, and the state
// and its changes as the store records them read back, within the nesting a
// stored state may have. What it refuses, a reference refuses with the same
// message. The changes' `set` is also saved
// as a catalog is: as the runs it keeps of the stored lists.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/state_outline.h"
#include "db/state_changes.h"
#include "db/state_changes_reference.h"
#include "db/workspace_state.h"
#include "fuzz_input.h"

namespace quorin::fuzz {
namespace {

// The changes as the store records them, built as a value: a text that nests
// too deep to be read back fails here as it would there.
Json recorded(const StateChanges& changes) {
  Json lists = Json::object();
  for (const auto& [member, segments] : changes.lists) {
    Json& list = lists[member] = Json::array();
    for (const ListSegment& segment : segments) {
      if (const auto* kept = std::get_if<KeptElements>(&segment)) {
        list.push_back(Json::array({kept->from, kept->to}));
      } else {
        Json put = Json::object();
        put["put"] = std::get<PutElements>(segment).values;
        list.push_back(std::move(put));
      }
    }
  }
  Json set = Json::object();
  for (const auto& [member, value] : changes.set) set[member] = value;
  return Json{{"lists", std::move(lists)}, {"remove", changes.remove}, {"set", std::move(set)}};
}

// The levels of arrays and objects the value opens, itself included.
int nesting(const Json& value) {
  if (!value.is_structured()) return 0;
  int deepest = 0;
  for (const Json& inner : value) deepest = std::max(deepest, nesting(inner));
  return deepest + 1;
}

// Whether the state the changes make nests deeper than a stored state may:
// a value set lies one level down in it, an element put two.
bool too_deep_for_a_state(const StateChanges& changes) {
  for (const auto& [member, value] : changes.set) {
    if (1 + nesting(value) > kMaxStateDepth) return true;
  }
  for (const auto& [member, segments] : changes.lists) {
    for (const ListSegment& segment : segments) {
      const auto* put = std::get_if<PutElements>(&segment);
      if (!put) continue;
      for (const Json& element : put->values) {
        if (2 + nesting(element) > kMaxStateDepth) return true;
      }
    }
  }
  return false;
}

// What the applier must refuse the changes with; none when it must apply them.
std::optional<std::string> refusal(const Json& state, const StateChanges& changes) {
  if (Result<Json> read = read_json(write_json(recorded(changes))); !read) return read.error();
  if (too_deep_for_a_state(changes)) return std::string(kJsonTooDeepMessage);
  for (const auto& [member, segments] : changes.lists) {
    auto list = state.find(member);
    if (list == state.end() || !list->is_array()) return kInvalidWorkspaceStateMessage;
    std::vector<std::pair<int64_t, int64_t>> runs;
    for (const ListSegment& segment : segments) {
      if (const auto* kept = std::get_if<KeptElements>(&segment)) runs.emplace_back(kept->from, kept->to);
    }
    std::sort(runs.begin(), runs.end());
    for (size_t i = 0; i < runs.size(); ++i) {
      const bool overlaps = i > 0 && runs[i].first < runs[i - 1].second;
      if (overlaps || runs[i].second > static_cast<int64_t>(list->size())) return kInvalidWorkspaceStateMessage;
    }
  }
  return std::nullopt;
}

// Applies the changes and holds the outcome to the reference; gives the
// refusal, if any.
std::optional<std::string> check_applied(const Json& state, const std::string& base, const OutlinedState& outlined,
                   const StateChanges& changes, const Json& expected) {
  Result<OutlinedState> applied = apply_state_changes(outlined, changes);
  const std::optional<std::string> refused = refusal(state, changes);
  check(applied.ok() == !refused);
  if (!applied) {
    check(applied.error() == *refused);
    return refused;
  }
  const std::string written = written_text(*applied, base);
  check(written == write_json(expected));
  check(written_size(*applied) == written.size());
  check(written.size() <= base.size() + write_json(recorded(changes)).size());
  check(read_json(written).ok());
  // The changes as a pending change holds them make the same state again.
  Result<Json> row = read_json(written_state_changes(changes, *applied));
  check(row.ok());
  Result<StateChanges> reread = read_state_changes(std::move(*row));
  check(reread.ok());
  Result<OutlinedState> again = apply_state_changes(outlined, *reread);
  check(again.ok() && written_text(*again, base) == written);
  return std::nullopt;
}

}  // namespace
}  // namespace quorin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin;
  const std::string_view text = fuzz::text_of(data, size);
  const size_t line_break = text.find('\n');
  if (line_break == std::string_view::npos) return 0;
  Result<Json> state = read_json(text.substr(0, line_break));
  Result<Json> changes = read_json(text.substr(line_break + 1));
  if (!state || !state->is_object() || !changes) return 0;
  const std::string base = write_json(*state);
  Result<StateChanges> read = read_state_changes(*changes);
  for (ElementPieces pieces : {ElementPieces::copied, ElementPieces::in_text}) {
    std::optional<OutlinedState> outlined = outline_written_state(base, pieces);
    fuzz::check(outlined.has_value());
    if (read) {
      const bool fits = !fuzz::refusal(*state, *read);
      fuzz::check_applied(*state, base, *outlined, *read, fits ? apply_changes_reference(*state, *changes) : Json());
    }
    // The values set, saved as a catalog saves its members: refused only for
    // their depth, since the runs kept never share an element.
    const auto set = changes->is_object() ? changes->find("set") : changes->end();
    if (set != changes->end() && set->is_object()) {
      StateChanges catalog;
      Json expected = *state;
      for (const auto& member : set->items()) {
        catalog.set.emplace(member.key(), member.value());
        expected[member.key()] = member.value();
      }
      const std::optional<std::string> refused =
          fuzz::check_applied(*state, base, *outlined, as_list_changes(*outlined, std::move(catalog)), expected);
      fuzz::check(!refused || *refused == kJsonTooDeepMessage);
    }
  }
  return 0;
}
