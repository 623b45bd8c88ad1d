#include "db/state_changes.h"

#include <algorithm>
#include <set>

#include "db/workspace_state.h"

namespace quorin {
namespace {

Failure invalid() { return fail(kInvalidWorkspaceStateMessage); }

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

// Builds the new state from written values and pieces kept from the old one.
class StateWriter {
 public:
  void member(const std::string& key) { state_.members.push_back(OutlineMember{key, false, nullptr, {}}); }
  void written_value(const Json& value) {
    if (!value.is_array()) {
      state_.members.back().value = std::make_shared<const std::string>(write_json(value));
      return;
    }
    open_array();
    for (const Json& element : value) written_element(element);
  }
  void kept_value(const OutlineMember& old) {
    OutlineMember& current = state_.members.back();
    current.is_array = old.is_array;
    current.value = old.value;
    current.elements = old.elements;
  }
  void open_array() { state_.members.back().is_array = true; }
  void written_element(const Json& value) {
    state_.members.back().elements.push_back(std::make_shared<const std::string>(write_json(value)));
  }
  // The old elements [from, to).
  void kept_elements(const std::vector<TextPiece>& old, size_t from, size_t to) {
    std::vector<TextPiece>& elements = state_.members.back().elements;
    elements.insert(elements.end(), old.begin() + static_cast<std::ptrdiff_t>(from),
                    old.begin() + static_cast<std::ptrdiff_t>(to));
  }

  OutlinedState finish() { return std::move(state_); }

 private:
  OutlinedState state_;
};

Status write_list(StateWriter& writer, const OutlineMember& old, const std::vector<ListSegment>& segments) {
  if (!old.is_array) return invalid();
  writer.open_array();
  for (const ListSegment& segment : segments) {
    if (const auto* kept = std::get_if<KeptElements>(&segment)) {
      if (kept->to > static_cast<int64_t>(old.elements.size())) return invalid();
      writer.kept_elements(old.elements, static_cast<size_t>(kept->from), static_cast<size_t>(kept->to));
    } else {
      for (const Json& value : std::get<PutElements>(segment).values) writer.written_element(value);
    }
  }
  return {};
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

Json state_changes_json(const StateChanges& changes) {
  Json lists = Json::object();
  for (const auto& [member, segments] : changes.lists) {
    Json& written = lists[member] = Json::array();
    for (const ListSegment& segment : segments) {
      if (const auto* kept = std::get_if<KeptElements>(&segment)) {
        written.push_back(Json::array({kept->from, kept->to}));
      } else {
        written.push_back(Json{{"put", std::get<PutElements>(segment).values}});
      }
    }
  }
  Json set = Json::object();
  for (const auto& [member, value] : changes.set) set[member] = value;
  return Json{{"set", std::move(set)}, {"remove", changes.remove}, {"lists", std::move(lists)}};
}

Result<OutlinedState> apply_state_changes(const OutlinedState& state, StateChanges changes) {
  std::sort(changes.remove.begin(), changes.remove.end());
  StateWriter writer;
  auto old = state.members.begin();
  auto added = changes.set.begin();
  // Both run in key order; each step writes the smaller key of the two.
  while (old != state.members.end() || added != changes.set.end()) {
    const bool take_added = old == state.members.end() || (added != changes.set.end() && added->first <= old->key);
    if (take_added) {
      writer.member(added->first);
      writer.written_value(added->second);
      if (old != state.members.end() && old->key == added->first) ++old;
      ++added;
      continue;
    }
    if (std::binary_search(changes.remove.begin(), changes.remove.end(), old->key)) {
      ++old;
      continue;
    }
    writer.member(old->key);
    if (auto list = changes.lists.find(old->key); list != changes.lists.end()) {
      Status written = write_list(writer, *old, list->second);
      if (!written) return written.failure();
      changes.lists.erase(list);
    } else {
      writer.kept_value(*old);
    }
    ++old;
  }
  // A list whose member the state lacks.
  if (!changes.lists.empty()) return invalid();
  return writer.finish();
}

}  // namespace quorin
