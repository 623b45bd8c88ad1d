#include "backups/backup_file.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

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

void strip_secrets(Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (is_secret_key(it.key())) {
        it = value.erase(it);
      } else {
        strip_secrets(*it);
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (Json& element : value) strip_secrets(element);
  }
}

}  // namespace

Json sanitize_backup_state(const Json& state) {
  Json copy = state;
  strip_backup_secrets(copy);
  return copy;
}

void strip_backup_secrets(Json& state) {
  auto attendance = state.is_object() ? state.find("attendance") : state.end();
  if (attendance == state.end() || !attendance->is_array()) {
    strip_secrets(state);
    return;
  }
  // The clock sessions of the attendance entries are set aside while the rest
  // is stripped, then stripped themselves and put back.
  std::vector<std::pair<size_t, Json>> sessions;
  for (size_t i = 0; i < attendance->size(); ++i) {
    Json& entry = (*attendance)[i];
    if (!entry.is_object()) continue;
    auto found = entry.find("sessions");
    if (found == entry.end()) continue;
    sessions.emplace_back(i, std::move(*found));
    entry.erase(found);
  }
  strip_secrets(state);
  Json& kept = state["attendance"];
  for (auto& [index, value] : sessions) {
    strip_secrets(value);
    kept[index]["sessions"] = std::move(value);
  }
}

Json make_backup_file(Json state, const std::string& business_id, const std::string& exported_at) {
  strip_backup_secrets(state);
  Json file = Json::object();
  file["exportedAt"] = exported_at;
  file["format"] = kBackupFormat;
  file["managedBy"] = kBackupFormat;
  file["sourceBusiness"] = business_id;
  file["state"] = std::move(state);
  file["version"] = kBackupVersion;
  return file;
}

bool is_backup_version(const Json& value) {
  return value.is_number_integer() && value.get<int64_t>() == kBackupVersion;
}

}  // namespace quorin
