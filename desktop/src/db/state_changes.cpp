#include "db/state_changes.h"

#include <algorithm>
#include <set>

#include "base/large_text.h"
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

// Writes the new state's text, keeping the outline of what it writes.
class StateWriter {
 public:
  explicit StateWriter(size_t expected_size) {
    reserve_large_text(*text_, expected_size);
    text_->push_back('{');
  }

  void member(const std::string& key) {
    if (!members_.empty()) text_->push_back(',');
    text_->append(write_json(Json(key)));
    text_->push_back(':');
    members_.push_back(OutlineMember{key, {text_->size(), 0}, false, {}});
  }
  void written_value(const Json& value) {
    if (!value.is_array()) {
      text_->append(write_json(value));
      return;
    }
    open_array();
    for (const Json& element : value) written_element(element);
    close_array();
  }
  void kept_value(const std::string& old_text, const OutlineMember& old) {
    const size_t shift = text_->size() - old.value.begin;
    text_->append(old_text, old.value.begin, old.value.end - old.value.begin);
    OutlineMember& current = members_.back();
    current.is_array = old.is_array;
    current.elements.reserve(old.elements.size());
    for (const TextSpan& element : old.elements) {
      current.elements.push_back({element.begin + shift, element.end + shift});
    }
  }
  void open_array() {
    text_->push_back('[');
    members_.back().is_array = true;
  }
  void written_element(const Json& value) {
    separate_element();
    const size_t begin = text_->size();
    text_->append(write_json(value));
    members_.back().elements.push_back({begin, text_->size()});
  }
  // The old elements [from, to), which lie one after another in the old text.
  void kept_elements(const std::string& old_text, const std::vector<TextSpan>& old, size_t from, size_t to) {
    separate_element();
    const size_t shift = text_->size() - old[from].begin;
    text_->append(old_text, old[from].begin, old[to - 1].end - old[from].begin);
    for (size_t i = from; i < to; ++i) members_.back().elements.push_back({old[i].begin + shift, old[i].end + shift});
  }
  void close_array() { text_->push_back(']'); }
  void end_member() { members_.back().value.end = text_->size(); }

  OutlinedState finish() {
    text_->push_back('}');
    return OutlinedState{std::move(text_), std::move(members_)};
  }

 private:
  void separate_element() {
    if (!members_.back().elements.empty()) text_->push_back(',');
  }

  std::shared_ptr<std::string> text_ = std::make_shared<std::string>();
  std::vector<OutlineMember> members_;
};

Status write_list(StateWriter& writer, const std::string& old_text, const OutlineMember& old,
                  const std::vector<ListSegment>& segments) {
  if (!old.is_array) return invalid();
  writer.open_array();
  for (const ListSegment& segment : segments) {
    if (const auto* kept = std::get_if<KeptElements>(&segment)) {
      if (kept->to > static_cast<int64_t>(old.elements.size())) return invalid();
      writer.kept_elements(old_text, old.elements, static_cast<size_t>(kept->from), static_cast<size_t>(kept->to));
    } else {
      for (const Json& value : std::get<PutElements>(segment).values) writer.written_element(value);
    }
  }
  writer.close_array();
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
  const std::string& old_text = *state.text;
  std::sort(changes.remove.begin(), changes.remove.end());
  StateWriter writer(old_text.size() + 4096);
  auto old = state.members.begin();
  auto added = changes.set.begin();
  // Both run in key order; each step writes the smaller key of the two.
  while (old != state.members.end() || added != changes.set.end()) {
    const bool take_added = old == state.members.end() || (added != changes.set.end() && added->first <= old->key);
    if (take_added) {
      writer.member(added->first);
      writer.written_value(added->second);
      writer.end_member();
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
      Status written = write_list(writer, old_text, *old, list->second);
      if (!written) return written.failure();
      changes.lists.erase(list);
    } else {
      writer.kept_value(old_text, *old);
    }
    writer.end_member();
    ++old;
  }
  // A list whose member the state lacks.
  if (!changes.lists.empty()) return invalid();
  return writer.finish();
}

}  // namespace quorin
