#include "db/state_changes.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>

namespace quorin {
namespace {

Failure invalid() { return fail(kInvalidWorkspaceStateMessage); }

// The levels of arrays and objects around a value: in the state, and in the
// text that records the changes (written_state_changes), where a value set
// lies in {"set":{member:value}} and an element put in
// {"lists":{member:[{"put":[element]}]}}.
struct Around {
  int in_state;
  int in_changes;
};
constexpr Around kValueSet{1, 2};
constexpr Around kElementPut{2, 5};

// The levels of arrays and objects the value opens, itself included.
int nesting(const Json& value) {
  if (!value.is_structured()) return 0;
  int deepest = 0;
  for (const Json& inner : value) deepest = std::max(deepest, nesting(inner));
  return deepest + 1;
}

bool fits(Around around, const Json& value) {
  const int levels = nesting(value);
  return around.in_state + levels <= kMaxStateDepth && around.in_changes + levels <= kMaxJsonDepth;
}

// Every value the changes set and every element they put lies within
// kMaxJsonDepth levels in the recorded changes, and within kMaxStateDepth in
// the state they make: whatever a commit stores, as a pending change or
// written whole, every reader can read back, its backups included.
Status check_nesting(const StateChanges& changes) {
  for (const auto& [member, value] : changes.set) {
    if (!fits(kValueSet, value)) return fail(kJsonTooDeepMessage);
  }
  for (const auto& [member, segments] : changes.lists) {
    for (const ListSegment& segment : segments) {
      const auto* put = std::get_if<PutElements>(&segment);
      if (!put) continue;
      for (const Json& element : put->values) {
        if (!fits(kElementPut, element)) return fail(kJsonTooDeepMessage);
      }
    }
  }
  return {};
}

std::optional<ListSegment> read_segment(Json& segment) {
  if (segment.is_array()) {
    if (segment.size() != 2 || !segment[0].is_number_integer() || !segment[1].is_number_integer()) return std::nullopt;
    const auto from = segment[0].get<int64_t>();
    const auto to = segment[1].get<int64_t>();
    if (from < 0 || to <= from) return std::nullopt;
    return KeptElements{from, to};
  }
  if (!segment.is_object() || segment.size() != 1 || !segment.contains("put")) return std::nullopt;
  Json& put = segment["put"];
  if (!put.is_array()) return std::nullopt;
  PutElements elements;
  elements.values.reserve(put.size());
  for (Json& value : put) elements.values.push_back(std::move(value));
  return elements;
}

// Whether the runs kept lie within a list of that size and none of its
// elements is kept twice. Runs may come in any order, since a save can reorder
// a list, but no action copies a record: so a change never makes a list longer
// than the stored list and the elements it puts.
bool keeps_each_element_once(const std::vector<ListSegment>& segments, size_t size) {
  std::vector<KeptElements> runs;
  for (const ListSegment& segment : segments) {
    if (const auto* kept = std::get_if<KeptElements>(&segment)) runs.push_back(*kept);
  }
  std::sort(runs.begin(), runs.end(), [](const KeptElements& a, const KeptElements& b) { return a.from < b.from; });
  int64_t free_from = 0;
  for (const KeptElements& run : runs) {
    if (run.from < free_from) return false;
    free_from = run.to;
  }
  return free_from <= static_cast<int64_t>(size);
}

// Whether every run kept lies within a list of that size.
bool keeps_within(const std::vector<ListSegment>& segments, size_t size) {
  return std::all_of(segments.begin(), segments.end(), [size](const ListSegment& segment) {
    const auto* kept = std::get_if<KeptElements>(&segment);
    return !kept || kept->to <= static_cast<int64_t>(size);
  });
}

// Builds the new state from written values and what it keeps of the old one.
class StateWriter {
 public:
  StateWriter(std::optional<BaseText> base, ChangesOrigin origin) : origin_(origin) { state_.base = base; }
  void kept_member(const std::shared_ptr<const OutlineMember>& old) { state_.members.push_back(old); }
  void written_member(const std::string& key, const Json& value) {
    OutlineMember& member = new_member(key);
    if (value.is_array()) {
      member.is_array = true;
      member.elements.reserve(value.size());
      for (const Json& element : value) member.elements.push_back(own_piece(write_json(element)));
    } else {
      member.value = std::make_shared<const std::string>(write_json(value));
    }
    measure_value(member);
  }
  // A list rebuilt from pieces of the old one and new elements.
  Status rebuilt_member(const OutlineMember& old, const std::vector<ListSegment>& segments) {
    if (!old.is_array) return invalid();
    const size_t size = old.elements.size();
    const bool runs_fit = origin_ == ChangesOrigin::Recorded ? keeps_within(segments, size)
                                                             : keeps_each_element_once(segments, size);
    if (!runs_fit) return invalid();
    OutlineMember& member = new_member(old.key);
    member.is_array = true;
    for (const ListSegment& segment : segments) {
      if (const auto* kept = std::get_if<KeptElements>(&segment)) {
        member.elements.insert(member.elements.end(), old.elements.begin() + kept->from,
                               old.elements.begin() + kept->to);
      } else {
        for (const Json& value : std::get<PutElements>(segment).values) {
          member.elements.push_back(own_piece(write_json(value)));
        }
      }
    }
    measure_value(member);
    return {};
  }

  OutlinedState finish() { return std::move(state_); }

 private:
  OutlineMember& new_member(const std::string& key) {
    auto member = std::make_shared<OutlineMember>(OutlineMember{key, false, nullptr, {}, 0});
    OutlineMember& built = *member;
    state_.members.push_back(std::move(member));
    return built;
  }

  ChangesOrigin origin_;
  OutlinedState state_;
};

// The state's member of that key; none when the state lacks it.
const OutlineMember* member_named(const OutlinedState& state, const std::string& key) {
  const auto found = std::find_if(state.members.begin(), state.members.end(),
                                  [&key](const auto& member) { return member->key == key; });
  return found == state.members.end() ? nullptr : found->get();
}

bool holds_own_texts(const OutlineMember& member) {
  return std::all_of(member.elements.begin(), member.elements.end(), [](const TextPiece& piece) { return piece.text; });
}

// The runs of `old` that `values`, written as `texts`, keep, and the values
// it puts between them: each element is looked for right after the one
// before it (a run goes on), else at the first place in `old` not yet kept.
// An element of `old` is kept at most once; a value written alike a second
// time is put.
std::vector<ListSegment> list_segments(const OutlineMember& old, Json& values, const std::vector<std::string>& texts) {
  const size_t size = old.elements.size();
  constexpr size_t kNone = static_cast<size_t>(-1);
  // The first place of each text not yet kept, and after each place the next
  // place of the same text.
  std::unordered_map<std::string_view, size_t> first_free;
  first_free.reserve(size);
  std::vector<size_t> next_alike(size, kNone);
  for (size_t i = size; i-- > 0;) {
    auto [place, added] = first_free.try_emplace(*old.elements[i].text, i);
    if (!added) {
      next_alike[i] = place->second;
      place->second = i;
    }
  }
  std::vector<bool> kept(size, false);
  const auto take = [&](std::string_view text) -> size_t {
    auto found = first_free.find(text);
    if (found == first_free.end()) return kNone;
    size_t& place = found->second;
    while (place != kNone && kept[place]) place = next_alike[place];
    return place;
  };
  std::vector<ListSegment> segments;
  for (size_t at = 0; at < texts.size();) {
    const size_t from = take(texts[at]);
    if (from == kNone) {
      if (segments.empty() || !std::holds_alternative<PutElements>(segments.back())) segments.emplace_back(PutElements{});
      std::get<PutElements>(segments.back()).values.push_back(std::move(values[at]));
      ++at;
      continue;
    }
    size_t to = from;
    do {
      kept[to++] = true;
      ++at;
    } while (at < texts.size() && to < size && !kept[to] && texts[at] == *old.elements[to].text);
    segments.emplace_back(KeptElements{static_cast<int64_t>(from), static_cast<int64_t>(to)});
  }
  return segments;
}

}  // namespace

Result<StateChanges> read_state_changes(Json changes) {
  if (!changes.is_object()) return invalid();
  StateChanges read;
  for (auto& item : changes.items()) {
    const std::string& part = item.key();
    Json& value = item.value();
    if (part == "set") {
      if (!value.is_object()) return invalid();
      for (auto& member : value.items()) read.set.emplace(member.key(), std::move(member.value()));
    } else if (part == "remove") {
      if (!value.is_array()) return invalid();
      for (const Json& member : value) {
        if (!member.is_string()) return invalid();
        read.remove.push_back(member.get<std::string>());
      }
    } else if (part == "lists") {
      if (!value.is_object()) return invalid();
      for (auto& member : value.items()) {
        Json& segments = member.value();
        if (!segments.is_array()) return invalid();
        std::vector<ListSegment>& list = read.lists[member.key()];
        for (Json& segment : segments) {
          std::optional<ListSegment> piece = read_segment(segment);
          if (!piece) return invalid();
          list.push_back(std::move(*piece));
        }
      }
    } else {
      return invalid();
    }
  }
  std::set<std::string> removed(read.remove.begin(), read.remove.end());
  for (const auto& [member, value] : read.set) {
    if (removed.contains(member) || read.lists.contains(member)) return invalid();
  }
  for (const auto& [member, segments] : read.lists) {
    if (removed.contains(member)) return invalid();
  }
  return read;
}

std::string written_state_changes(const StateChanges& changes, const OutlinedState& changed) {
  const auto add_elements = [](std::string& text, const OutlineMember& member, size_t from, size_t count) {
    for (size_t e = from; e < from + count; ++e) {
      if (e != from) text += ',';
      text += *member.elements[e].text;
    }
  };
  std::string text = R"({"lists":{)";
  for (auto list = changes.lists.begin(); list != changes.lists.end(); ++list) {
    if (list != changes.lists.begin()) text += ',';
    text += write_json(Json(list->first)) + ":[";
    const OutlineMember& member = *member_named(changed, list->first);
    // The member's element that the next segment starts at.
    size_t at = 0;
    for (auto segment = list->second.begin(); segment != list->second.end(); ++segment) {
      if (segment != list->second.begin()) text += ',';
      if (const auto* kept = std::get_if<KeptElements>(&*segment)) {
        text += '[' + std::to_string(kept->from) + ',' + std::to_string(kept->to) + ']';
        at += static_cast<size_t>(kept->to - kept->from);
      } else {
        const size_t count = std::get<PutElements>(*segment).values.size();
        text += R"({"put":[)";
        add_elements(text, member, at, count);
        text += "]}";
        at += count;
      }
    }
    text += ']';
  }
  text += R"(},"remove":)" + write_json(Json(changes.remove)) + R"(,"set":{)";
  for (auto set = changes.set.begin(); set != changes.set.end(); ++set) {
    if (set != changes.set.begin()) text += ',';
    text += write_json(Json(set->first)) + ':';
    const OutlineMember& member = *member_named(changed, set->first);
    if (member.is_array) {
      text += '[';
      add_elements(text, member, 0, member.elements.size());
      text += ']';
    } else {
      text += *member.value;
    }
  }
  return text + "}}";
}

StateChanges as_list_changes(const OutlinedState& state, StateChanges changes) {
  for (auto set = changes.set.begin(); set != changes.set.end();) {
    const OutlineMember* old = member_named(state, set->first);
    Json& value = set->second;
    if (!old || old->is_array != value.is_array()) {
      ++set;
      continue;
    }
    if (!value.is_array()) {
      set = write_json(value) == *old->value ? changes.set.erase(set) : std::next(set);
      continue;
    }
    if (!holds_own_texts(*old)) {
      ++set;
      continue;
    }
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (const Json& element : value) texts.push_back(write_json(element));
    const size_t old_size = old->elements.size();
    std::vector<ListSegment> segments = list_segments(*old, value, texts);
    const auto* whole_run = segments.size() == 1 ? std::get_if<KeptElements>(&segments.front()) : nullptr;
    const bool unchanged = (segments.empty() && old_size == 0) ||
                           (whole_run && whole_run->from == 0 && whole_run->to == static_cast<int64_t>(old_size));
    if (!unchanged) changes.lists.emplace(set->first, std::move(segments));
    set = changes.set.erase(set);
  }
  return changes;
}

Result<OutlinedState> apply_state_changes(const OutlinedState& state, const StateChanges& changes,
                                          ChangesOrigin origin) {
  if (origin == ChangesOrigin::New) {
    if (Status nested = check_nesting(changes); !nested) return nested.failure();
  }
  std::vector<std::string> removed = changes.remove;
  std::sort(removed.begin(), removed.end());
  StateWriter writer(state.base, origin);
  size_t lists_rebuilt = 0;
  auto old = state.members.begin();
  auto added = changes.set.begin();
  // Both run in key order; each step writes the smaller key of the two.
  while (old != state.members.end() || added != changes.set.end()) {
    const bool take_added =
        old == state.members.end() || (added != changes.set.end() && added->first <= (*old)->key);
    if (take_added) {
      writer.written_member(added->first, added->second);
      if (old != state.members.end() && (*old)->key == added->first) ++old;
      ++added;
      continue;
    }
    if (std::binary_search(removed.begin(), removed.end(), (*old)->key)) {
      ++old;
      continue;
    }
    if (auto list = changes.lists.find((*old)->key); list != changes.lists.end()) {
      Status written = writer.rebuilt_member(**old, list->second);
      if (!written) return written.failure();
      ++lists_rebuilt;
    } else {
      writer.kept_member(*old);
    }
    ++old;
  }
  // A list whose member the state lacks.
  if (lists_rebuilt != changes.lists.size()) return invalid();
  return writer.finish();
}

}  // namespace quorin
