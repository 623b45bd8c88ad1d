/*
 * Builds the workspace state of a new business from its sign-up texts. Settings and the owner's
 * employee record are made first and moved into the state, then the collections still absent are
 * added empty. Blank names and types are replaced on the way in, while the e-mail and phone are
 * taken as given.
 */
#include "db/store.h"

#include "base/encoding.h"
#include "base/random.h"
#include "base/white_space.h"

namespace quorin {
namespace {

constexpr const char* kOwnerRole = "Owner";
constexpr const char* kOwnerEmployeeNumber = "EMP-0001";
constexpr int kDaysOfWeek = 7;

// Only a wholly blank text is replaced; any other keeps its outer spaces, so " Acme " stays as it
// is.
std::string or_default(const std::string& text, const std::string& fallback) {
  return is_blank_text(text) ? fallback : text;
}

Json default_hours() {
  Json hours = Json::array();
  for (int day = 0; day < kDaysOfWeek; ++day) {
    // Day 0 is closed and days 1 to 6 are open, but the closed day carries the same times, so all
    // seven entries have one shape.
    hours.push_back({{"open", day != 0}, {"start", "08:00"}, {"end", "17:00"}});
  }
  return hours;
}

}  // namespace

bool is_blank_text(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Sequence sequence = utf8_sequence_at(text, at);
    // Bytes that are not valid UTF-8 count as content, so such a text is not blank; an empty text
    // never enters the loop and is.
    if (!sequence.valid || !is_script_white_space(sequence.code_point)) return false;
    at += sequence.length;
  }
  return true;
}

Json default_workspace_state(const NewBusinessDetails& details, const std::string& owner_employee_id) {
  Json settings = {
      {"name", or_default(details.business_name, kDefaultBusinessName)},
      {"type", or_default(details.business_type, kDefaultBusinessType)},
      {"email", details.email},
      {"phone", details.phone},
      {"address", ""},
      {"website", ""},
      {"currency", "LKR"},
      {"enforceHours", false},
      {"hours", default_hours()},
      {"defaultStatus", "Scheduled"},
      {"language", "en"},
      {"direction", "auto"},
      {"zoom", 100},
      {"shortcuts", true},
  };
  Json owner = {
      {"id", owner_employee_id},
      {"number", kOwnerEmployeeNumber},
      {"name", or_default(details.owner_name, details.email)},
      {"role", kOwnerRole},
  };
  Json state = {
      {"schema", kWorkspaceSchema},
      {"roles", Json::array({kOwnerRole, "Technician", "Dispatcher"})},
      {"settings", std::move(settings)},
      {"employees", Json::array({std::move(owner)})},
  };
  for (const char* collection : kWorkspaceCollections) {
    // The check keeps the owner in "employees", which is also one of the collections; the other
    // ten start empty.
    if (!state.contains(collection)) state[collection] = Json::array();
  }
  return state;
}

Json default_workspace_state(const NewBusinessDetails& details) {
  return default_workspace_state(details, uuid_v4());
}

}  // namespace quorin
