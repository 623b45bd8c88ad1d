#include "backups/backup_routes.h"

#include "backups/automatic_backup.h"
#include "backups/backup_file.h"
#include "backups/backup_policy.h"
#include "backups/backup_run.h"
#include "backups/backup_status.h"
#include "backups/backup_time.h"
#include "backups/private_files.h"
#include "db/workspace_state.h"

namespace quorin {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string lossy_utf8(const std::string& bytes) {
  if (is_valid_utf8(bytes)) return bytes;
  std::string text;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t best = 0;
    for (size_t length = 1; length <= 4 && i + length <= bytes.size(); ++length) {
      if (is_valid_utf8(std::string_view(bytes).substr(i, length))) {
        best = length;
        break;
      }
    }
    if (best == 0) {
      text += "\xEF\xBF\xBD";
      ++i;
    } else {
      text.append(bytes, i, best);
      i += best;
    }
  }
  return text;
}

std::string form_decoded(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return lossy_utf8(bytes);
}

Result<Json> parsed_state(const std::string& stored_state) { return read_json(stored_state); }

}  // namespace

std::optional<std::string> query_param_name(std::string_view query) {
  while (!query.empty()) {
    size_t end = query.find('&');
    std::string_view piece = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (piece.empty()) continue;
    size_t equals = piece.find('=');
    std::string_view name = piece.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
    if (form_decoded(name) == "name") return form_decoded(value);
  }
  return std::nullopt;
}

Result<Json> backup_download(const std::string& business_id, const std::string& stored_state, const Clock& clock) {
  auto state = parsed_state(stored_state);
  if (!state) return state.failure();
  return make_backup_file(std::move(*state), business_id, format_utc_offset_millis(clock()));
}

Result<Json> backups_run(const std::filesystem::path& data_folder, const std::string& business_id,
                         const std::string& stored_state, const Clock& clock) {
  auto state = parsed_state(stored_state);
  if (!state) return state.failure();
  auto name = run_backup(data_folder, business_id, std::move(*state), kManualBackup, clock);
  if (!name) return name.failure();
  auto status = backup_status(data_folder, business_id);
  if (!status) return status;
  (*status)["savedCopy"] = *name;
  return status;
}

Result<Json> backups_check(const std::filesystem::path& data_folder, const std::string& business_id,
                           const std::string& stored_state, const Clock& clock) {
  auto state = parsed_state(stored_state);
  if (!state) return state.failure();
  (void)maybe_run_automatic_backup(data_folder, business_id, *state, clock);
  return Json{{"ok", true}};
}

Result<Json> backups_copy(const std::filesystem::path& data_folder, const std::string& business_id,
                          const std::optional<std::string>& query) {
  std::optional<std::string> name = query ? query_param_name(*query) : std::nullopt;
  if (!name) return fail(kChooseSavedBackupMessage);
  return read_saved_backup(data_folder, business_id, *name);
}

Result<Json> backups_preferences(const std::filesystem::path& data_folder, const std::string& business_id,
                                 const Json& body) {
  auto policy = update_backup_policy(data_folder, business_id, body);
  if (!policy) return policy.failure();
  return backup_status(data_folder, business_id);
}

Status restore_backup(Database& db, const std::filesystem::path& data_folder, const std::string& business_id,
                      const std::string& stored_state, const Json& body, const Clock& clock) {
  auto member = [&](const char* key) -> Json {
    if (!body.is_object()) return nullptr;
    auto it = body.find(key);
    return it == body.end() ? Json(nullptr) : *it;
  };
  if (member("format") != kBackupFormat || !is_backup_version(member("version"))) return fail(kNotABackupMessage);
  // A state that is not an object would leave a workspace nothing can open.
  Json state = member("state");
  if (!state.is_object()) return fail(kInvalidWorkspaceStateMessage);

  auto current = parsed_state(stored_state);
  if (!current) return current.failure();
  auto safety = run_backup(data_folder, business_id, std::move(*current), kBeforeRestoreBackup, clock);
  if (!safety) return safety.failure();
  return save_workspace_state(db, business_id, write_json(state));
}

}  // namespace quorin
