#include "db/default_state.h"

#include <cstdint>

#include "base/random.h"

namespace quorin {
namespace {

constexpr const char* kOwnerRole = "Owner";
constexpr const char* kOwnerEmployeeNumber = "EMP-0001";
constexpr int kDaysOfWeek = 7;

// White space and line terminators of ECMAScript.
bool is_white_space(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Reads one UTF-8 code point at `at` and moves past it; a malformed byte reads
// as the replacement character, which is not white space.
uint32_t next_code_point(const std::string& text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    at += 1;
    return kReplacementCharacter;
  }
  uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      at += 1;
      return kReplacementCharacter;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return c;
}

std::string or_default(const std::string& text, const std::string& fallback) {
  return is_blank_text(text) ? fallback : text;
}

Json default_hours() {
  Json hours = Json::array();
  for (int day = 0; day < kDaysOfWeek; ++day) {
    hours.push_back({{"open", day != 0}, {"start", "08:00"}, {"end", "17:00"}});
  }
  return hours;
}

}  // namespace

bool is_blank_text(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    if (!is_white_space(next_code_point(text, at))) return false;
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
    if (!state.contains(collection)) state[collection] = Json::array();
  }
  return state;
}

Json default_workspace_state(const NewBusinessDetails& details) {
  return default_workspace_state(details, uuid_v4());
}

}  // namespace quorin
