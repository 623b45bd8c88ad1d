/*
 * Keeps each business's backup preferences and the outcome of its last runs in one JSON file, and
 * checks changes to them. An update locks the business, loads the stored policy, checks the
 * request, merges it and writes the whole record back. Loading and saving take no lock themselves,
 * so a caller that loads, changes and saves must hold backup_policy_lock throughout. The update
 * takes that lock itself and must not be called by a thread that already holds it.
 */
#include "backups/backup_policy.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "backups/private_files.h"
#include "backups/workspace_id.h"

namespace quorin {
namespace {

constexpr const char* kRecordName = "struct BackupPolicy";

Failure wrong_type(const std::string& key, const char* expected) {
  return fail("invalid type for `" + key + "`: expected " + expected + " in " + kRecordName);
}

// Whole numbers only: 5.0 and numbers above the signed 64-bit range are not.
std::optional<int64_t> whole_number(const Json& value) {
  // The integer test is also true for unsigned values, so they are excluded here and checked
  // against the signed limit below: 9223372036854775807 passes, 9223372036854775808 gives none.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) {
    return static_cast<int64_t>(value.get<uint64_t>());
  }
  return std::nullopt;
}

Result<std::optional<std::string>> optional_text(const Json& value, const std::string& key) {
  if (value.is_null()) return std::optional<std::string>();
  if (!value.is_string()) return wrong_type(key, "a text or null");
  return std::optional<std::string>(value.get<std::string>());
}

// The folder of a change: absolute on this system, at most 2,000 bytes, no
// control character; or empty for the default place.
bool acceptable_folder(const std::string& folder) {
  if (folder.empty()) return true;
  if (folder.size() > kMaximumBackupFolderBytes) return false;
  // Without the cast, bytes of UTF-8 letters would be negative where char is signed, and a folder
  // such as "/données" would be refused.
  if (std::any_of(folder.begin(), folder.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    return false;
  }
  return std::filesystem::path(folder).is_absolute();
}

bool is_frequency_choice(int64_t hours) {
  return std::find(std::begin(kBackupFrequencyChoices), std::end(kBackupFrequencyChoices), hours) !=
         std::end(kBackupFrequencyChoices);
}

// The preferences the owner can set, each with the name the panel shows it under.
struct Preference {
  const char* key;
  const char* label;
  // Gives the member as JSON so that it can be compared directly with the value in the panel's
  // origin.
  Json (*of)(const BackupPolicy&);
  // Copies this one member from the second policy to the first and leaves the others alone.
  void (*set)(BackupPolicy&, const BackupPolicy&);
};

constexpr Preference kPreferences[] = {
    {"enabled", "Automatic Backups", [](const BackupPolicy& p) { return Json(p.enabled); },
     [](BackupPolicy& to, const BackupPolicy& from) { to.enabled = from.enabled; }},
    {"frequencyHours", "Backup Frequency", [](const BackupPolicy& p) { return Json(p.frequency_hours); },
     [](BackupPolicy& to, const BackupPolicy& from) { to.frequency_hours = from.frequency_hours; }},
    {"keep", "Copies To Keep", [](const BackupPolicy& p) { return Json(p.keep); },
     [](BackupPolicy& to, const BackupPolicy& from) { to.keep = from.keep; }},
    {"folder", "Backup Folder", [](const BackupPolicy& p) { return Json(p.folder); },
     [](BackupPolicy& to, const BackupPolicy& from) { to.folder = from.folder; }},
};

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Three names give "A, B and C", two give "A and B".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Another window may have stored preferences since the panel read `origin`:
// only the members the owner changed from it are carried onto the stored
// policy, and a member both changed to other values is refused, named.
Result<BackupPolicy> carried_preferences(const Json& origin, const BackupPolicy& stored, const BackupPolicy& sent) {
  if (!origin.is_object()) return fail(kBackupFrequencyKeepMessage);
  BackupPolicy carried = stored;
  std::vector<std::string> conflicts;
  std::vector<std::string> conflict_keys;
  for (const Preference& preference : kPreferences) {
    auto before = origin.find(preference.key);
    Json typed = preference.of(sent);
    // The owner left this member as the panel read it, so the stored value stays, even if another
    // window has changed it since.
    if (before != origin.end() && *before == typed) continue;
    Json now = preference.of(stored);
    // With 10 in the origin and 30 sent, a stored 20 is a conflict, while a stored 10 or 30 is
    // not. A member missing from the origin cannot conflict, and the sent value is taken.
    if (before != origin.end() && *before != now && now != typed) {
      conflicts.push_back(preference.label);
      conflict_keys.push_back(preference.key);
    }
    preference.set(carried, sent);
  }
  // Refused only after the loop, so the message names all conflicting members at once; the partly
  // carried policy is dropped.
  if (!conflicts.empty()) return refuse(RefusalCode::conflict, backup_preferences_conflict(conflicts), conflict_keys);
  return carried;
}

}  // namespace

std::string backup_preferences_conflict(const std::vector<std::string>& labels) {
  return "Another window changed " + listed(labels) +
         " while you edited it. Nothing was saved: what is stored now is shown beside your entry, and saving "
         "again stores yours.";
}

std::filesystem::path backup_policy_path(const std::filesystem::path& data_folder, const std::string& business_id) {
  return data_folder / ("backup-policy-" + business_id + ".json");
}

Json backup_policy_json(const BackupPolicy& policy) {
  // A missing time is written as null, which parse_backup_policy reads back as none.
  auto time = [](const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); };
  return Json{{"enabled", policy.enabled},
              {"folder", policy.folder},
              {"frequencyHours", policy.frequency_hours},
              {"keep", policy.keep},
              {"lastAttemptAt", time(policy.last_attempt_at)},
              {"lastError", policy.last_error},
              {"lastSavedAt", time(policy.last_saved_at)}};
}

Result<BackupPolicy> parse_backup_policy(std::string_view text) {
  std::optional<std::string> repeated;
  std::set<std::string> seen;
  // The parsed object holds one value per key, so a repeated member would go unnoticed afterwards;
  // the callback sees each key as it is read. Depth 1 limits this to members of the outermost
  // object, and the first repeated name is kept for the message.
  Result<Json> read = read_json(text, [&](int depth, Json::parse_event_t event, Json& value) {
    if (event == Json::parse_event_t::key && depth == 1 && !seen.insert(value.get<std::string>()).second && !repeated) {
      repeated = value.get<std::string>();
    }
    return true;
  });
  if (!read) return read.failure();
  const Json& parsed = *read;
  if (!parsed.is_object()) return fail(std::string("invalid type: expected ") + kRecordName);
  if (repeated) return fail("duplicate field `" + *repeated + "` in " + kRecordName);

  // Starts from the defaults, so a member missing from the file keeps its default. Members with
  // other names are ignored.
  BackupPolicy policy;
  if (auto it = parsed.find("enabled"); it != parsed.end()) {
    if (!it->is_boolean()) return wrong_type("enabled", "a boolean");
    policy.enabled = it->get<bool>();
  }
  // Only the type is checked here; the allowed frequencies and the range of copies are applied
  // when the owner changes them, in update_backup_policy.
  for (auto [key, field] : {std::pair{"frequencyHours", &policy.frequency_hours}, std::pair{"keep", &policy.keep}}) {
    if (auto it = parsed.find(key); it != parsed.end()) {
      auto number = whole_number(*it);
      if (!number) return wrong_type(key, "a whole number (i64)");
      *field = *number;
    }
  }
  for (auto [key, field] : {std::pair{"folder", &policy.folder}, std::pair{"lastError", &policy.last_error}}) {
    if (auto it = parsed.find(key); it != parsed.end()) {
      if (!it->is_string()) return wrong_type(key, "a text");
      *field = it->get<std::string>();
    }
  }
  // Unlike the members above, these accept null, which means the same as a missing member: no such
  // time yet.
  for (auto [key, field] : {std::pair{"lastSavedAt", &policy.last_saved_at},
                            std::pair{"lastAttemptAt", &policy.last_attempt_at}}) {
    if (auto it = parsed.find(key); it != parsed.end()) {
      auto time = optional_text(*it, key);
      if (!time) return time.failure();
      *field = *time;
    }
  }
  return policy;
}

Result<BackupPolicy> load_backup_policy(const std::filesystem::path& data_folder, const std::string& business_id) {
  if (Status id = check_workspace_id(business_id); !id) return id.failure();
  std::filesystem::path path = backup_policy_path(data_folder, business_id);
  struct stat info;
  // A business without a policy file gets the defaults. A file that is there but cannot be read or
  // parsed is a failure instead, which stops update_backup_policy before it could write over it.
  if (::stat(path.c_str(), &info) != 0) return BackupPolicy{};
  auto text = read_text_file(path);
  if (!text) return text.failure();
  return parse_backup_policy(*text);
}

Status save_backup_policy(const std::filesystem::path& data_folder, const std::string& business_id,
                          const BackupPolicy& policy) {
  if (Status id = check_workspace_id(business_id); !id) return id;
  return write_json_atomically(backup_policy_path(data_folder, business_id), backup_policy_json(policy));
}

Result<BackupPolicy> update_backup_policy(const std::filesystem::path& data_folder, const std::string& business_id,
                                          const Json& body) {
  if (Status id = check_workspace_id(business_id); !id) return id.failure();
  // Held from the load to the save. An automatic backup takes the same lock, so neither can write
  // back a policy the other has changed in the meantime.
  std::lock_guard guard(backup_policy_lock(data_folder, business_id));
  auto current = load_backup_policy(data_folder, business_id);
  if (!current) return current;

  // A body that is not an object, a missing member and an explicit null all come out as null. The
  // three required members refuse that; for the folder it means no change.
  auto member = [&](const char* key) -> Json {
    if (!body.is_object()) return nullptr;
    auto it = body.find(key);
    return it == body.end() ? Json(nullptr) : *it;
  };
  Json enabled = member("enabled");
  const auto refused = [](const char* key) { return refuse(RefusalCode::check, kBackupFrequencyKeepMessage, {key}); };
  if (!enabled.is_boolean()) return refused("enabled");
  auto frequency = whole_number(member("frequencyHours"));
  if (!frequency || !is_frequency_choice(*frequency)) return refused("frequencyHours");
  auto keep = whole_number(member("keep"));
  if (!keep || *keep < kMinimumKeep || *keep > kMaximumKeep) return refused("keep");

  // Null keeps the stored folder, while an empty text is accepted and selects the default place.
  std::string folder = current->folder;
  Json requested_folder = member("folder");
  if (requested_folder.is_string()) {
    folder = requested_folder.get<std::string>();
    if (!acceptable_folder(folder)) return fail(kAbsoluteBackupFolderMessage);
  } else if (!requested_folder.is_null()) {
    return fail(kAbsoluteBackupFolderMessage);
  }

  // Copied from the stored policy so that the last times and error, which the request does not
  // set, survive the change.
  BackupPolicy policy = *current;
  policy.enabled = enabled.get<bool>();
  policy.frequency_hours = *frequency;
  policy.keep = *keep;
  policy.folder = folder;
  // With an origin the sent values are merged member by member; without one they replace the
  // stored preferences outright.
  if (body.is_object() && body.contains("origin")) {
    auto carried = carried_preferences(body["origin"], *current, policy);
    if (!carried) return carried.failure();
    policy = *carried;
  }
  // Compares the merged folder, not the requested one. The times and error describe runs into the
  // old folder; once they are cleared, is_due finds nothing to wait for, and an enabled policy is
  // due at the next check.
  if (policy.folder != current->folder) {
    policy.last_saved_at.reset();
    policy.last_attempt_at.reset();
    policy.last_error.clear();
  }
  if (Status saved = save_backup_policy(data_folder, business_id, policy); !saved) return saved.failure();
  return policy;
}

std::mutex& backup_policy_lock(const std::filesystem::path& data_folder, const std::string& business_id) {
  static std::mutex registry_lock;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  // Normalising makes "/a/./b" and "/a/b" share one mutex. The line break keeps the two parts
  // apart: without it, folder "/d1" with id "2" and folder "/d" with id "12" would give the same
  // key.
  std::string key = data_folder.lexically_normal().string() + '\n' + business_id;
  std::lock_guard guard(registry_lock);
  // Entries are not erased, so the returned reference stays valid after registry_lock is released.
  // That lock covers only the map; the caller locks the business's own mutex.
  auto& lock = locks[key];
  if (!lock) lock = std::make_unique<std::mutex>();
  return *lock;
}

}  // namespace quorin
