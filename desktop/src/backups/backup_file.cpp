#include "backups/backup_file.h"

#include <array>
#include <string_view>

namespace quorin {
namespace {

constexpr std::array<std::string_view, 8> kSecretKeys = {"password",     "sessions",     "accesstoken",  "credentials",
                                                         "passwordhash", "passwordsalt", "refreshtoken", "sessiontoken"};
// The Kelvin sign, the one character outside ASCII whose lower case is an
// ASCII letter of a secret key ("k").
constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";

// The key in lower case when it can equal a secret key; otherwise a text that
// matches none.
std::string lowered_key(std::string_view key) {
  std::string lowered;
  lowered.reserve(key.size());
  for (size_t i = 0; i < key.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x80) {
      lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    } else if (key.substr(i, kKelvinSign.size()) == kKelvinSign) {
      lowered += 'k';
      i += kKelvinSign.size() - 1;
    } else {
      return {};
    }
  }
  return lowered;
}

bool is_secret_key(std::string_view key) {
  std::string lowered = lowered_key(key);
  for (std::string_view secret : kSecretKeys) {
    if (lowered == secret) return true;
  }
  return false;
}

Json sanitized(const Json& value) {
  if (value.is_object()) {
    Json copy = Json::object();
    for (const auto& [key, member] : value.items()) {
      if (!is_secret_key(key)) copy[key] = sanitized(member);
    }
    return copy;
  }
  if (value.is_array()) {
    Json copy = Json::array();
    for (const Json& element : value) copy.push_back(sanitized(element));
    return copy;
  }
  return value;
}

}  // namespace

Json sanitize_backup_state(const Json& state) {
  Json copy = sanitized(state);
  auto attendance = state.is_object() ? state.find("attendance") : state.end();
  if (attendance == state.end() || !attendance->is_array()) return copy;
  Json& kept = copy["attendance"];
  for (size_t i = 0; i < attendance->size(); ++i) {
    const Json& entry = (*attendance)[i];
    if (!entry.is_object()) continue;
    auto sessions = entry.find("sessions");
    if (sessions != entry.end()) kept[i]["sessions"] = sanitized(*sessions);
  }
  return copy;
}

Json make_backup_file(const Json& state, const std::string& business_id, const std::string& exported_at) {
  return Json{{"exportedAt", exported_at},           {"format", kBackupFormat},
              {"managedBy", kBackupFormat},           {"sourceBusiness", business_id},
              {"state", sanitize_backup_state(state)}, {"version", kBackupVersion}};
}

bool is_backup_version(const Json& value) {
  return value.is_number_integer() && value.get<int64_t>() == kBackupVersion;
}

}  // namespace quorin
