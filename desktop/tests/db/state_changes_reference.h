#pragma once
// The parsed road of a commit of changes, the reference the text road is
// held to, and random states and changes to compare the two on.

#include <algorithm>
#include <random>
#include <vector>
#include <string>

#include "base/json.h"

namespace quorin {

// The state with the changes ({set, remove, lists}) applied to its parsed value.
inline Json apply_changes_reference(Json state, const Json& changes) {
  if (changes.contains("set")) {
    for (const auto& member : changes["set"].items()) state[member.key()] = member.value();
  }
  if (changes.contains("remove")) {
    for (const Json& member : changes["remove"]) state.erase(member.get<std::string>());
  }
  if (changes.contains("lists")) {
    for (const auto& member : changes["lists"].items()) {
      const Json& old = state[member.key()];
      Json rebuilt = Json::array();
      for (const Json& segment : member.value()) {
        if (segment.is_array()) {
          for (int64_t i = segment[0].get<int64_t>(); i < segment[1].get<int64_t>(); ++i) rebuilt.push_back(old[i]);
        } else {
          for (const Json& value : segment["put"]) rebuilt.push_back(value);
        }
      }
      state[member.key()] = std::move(rebuilt);
    }
  }
  return state;
}

class RandomStates {
 public:
  explicit RandomStates(std::mt19937& random) : random_(random) {}

  // An object of a few members, most of them arrays of records.
  Json state() {
    Json state = Json::object();
    const int members = below(7);
    for (int i = 0; i < members; ++i) state[key()] = chance(3) ? value(2) : records();
    return state;
  }

  // Valid changes of the state: members set, removed or, for arrays, rebuilt.
  Json changes(const Json& state) {
    Json changes = Json::object();
    for (const auto& member : state.items()) {
      switch (below(5)) {
        case 0:
          changes["set"][member.key()] = held_to_a_list(member.key()) || chance(2) ? records() : value(2);
          break;
        case 1:
          changes["remove"].push_back(member.key());
          break;
        case 2:
        case 3:
          if (member.value().is_array()) {
            changes["lists"][member.key()] = segments(member.value().size(), held_to_a_list(member.key()));
          }
          break;
        default:
          break;
      }
    }
    // A member added, and one removed that the state may lack.
    if (const std::string added = key(); chance(3) && !state.contains(added)) changes["set"][added] = records();
    if (const std::string removed = key(); chance(5) && !named(changes, removed)) {
      changes["remove"].push_back(removed);
    }
    return changes;
  }

 private:
  // The collections the tests' states hold (those the Workspace makes present,
  // and the services a catalog stores) stay lists of records: the store reads
  // them as no other kind.
  static bool held_to_a_list(const std::string& member) {
    return member == "products" || member == "equipment" || member == "serviceZones" || member == "services";
  }
  static bool named(const Json& changes, const std::string& member) {
    return (changes.contains("set") && changes["set"].contains(member)) ||
           (changes.contains("lists") && changes["lists"].contains(member));
  }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int one_in) { return below(one_in) == 0; }

  // None of them a member the workspace's shape table holds to a kind: the
  // values are any JSON, which the store would not read as a workspace.
  std::string key() {
    static const char* const keys[] = {"jobs", "customers", "preferences", "stock", "a", "b\"q", "\xC3\xA9t\xC3\xA9",
                                       "z\\", "orderSequence", "Zones", "\x7F"};
    return keys[below(std::size(keys))];
  }

  std::string text() {
    static const char* const pieces[] = {"a", "Order ", "\"", "\\", "/", "\n", "\t", "\x01", "\x1F", "\x7F",
                                         "\xC3\xA9", "\xE0\xB6\x9A", "\xF0\x9F\x94\xA7", " ", "0", "<>"};
    std::string text;
    const int length = below(6);
    for (int i = 0; i < length; ++i) text += pieces[below(std::size(pieces))];
    return text;
  }

  Json number() {
    switch (below(6)) {
      case 0: return below(1000) - 500;
      case 1: return std::numeric_limits<int64_t>::min();
      case 2: return std::numeric_limits<uint64_t>::max();
      case 3: return std::uniform_real_distribution<double>(-1e6, 1e6)(random_);
      case 4: return below(100) / 4.0;
      default: return std::ldexp(1.0, below(2000) - 1000);
    }
  }

  Json value(int depth) {
    switch (below(depth > 0 ? 8 : 5)) {
      case 0: return nullptr;
      case 1: return chance(2);
      case 2: return number();
      case 3:
      case 4: return text();
      case 5:
      case 6:
        return record(depth);
      default: {
        Json array = Json::array();
        const int length = below(4);
        for (int i = 0; i < length; ++i) array.push_back(value(depth - 1));
        return array;
      }
    }
  }

  Json record(int depth) {
    Json object = Json::object();
    const int members = below(4);
    for (int i = 0; i < members; ++i) object[chance(2) ? key() : text()] = value(depth - 1);
    return object;
  }

  Json records() {
    Json array = Json::array();
    const int length = below(8);
    for (int i = 0; i < length; ++i) array.push_back(record(2));
    return array;
  }

  // Runs that share no element, in any order, with elements put between them:
  // records only, when the list must hold nothing else.
  Json segments(size_t length, bool of_records) {
    std::vector<Json> runs;
    for (int from = 0; from < static_cast<int>(length);) {
      const int to = from + 1 + below(static_cast<int>(length) - from);
      if (!chance(3)) runs.push_back(Json::array({from, to}));
      from = to;
    }
    std::shuffle(runs.begin(), runs.end(), random_);
    Json segments = Json::array();
    for (size_t i = 0; i <= runs.size(); ++i) {
      if (chance(2)) {
        Json put = Json::array();
        const int values = below(3);
        for (int v = 0; v < values; ++v) put.push_back(of_records ? record(2) : value(2));
        segments.push_back(Json{{"put", put}});
      }
      if (i < runs.size()) segments.push_back(std::move(runs[i]));
    }
    return segments;
  }

  std::mt19937& random_;
};

}  // namespace quorin
