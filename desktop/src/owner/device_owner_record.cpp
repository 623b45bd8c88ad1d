/*
 * Ties an installation to one account through a sealed file, and reads that tie back. Binding
 * reads the record first, seals and places a new one only when none exists, then reads again, and
 * that second reading alone decides success. Sealing, opening and setting aside all derive the key
 * file from the record's folder, so the two files belong together and have to stay side by side.
 */
#include "owner/device_owner_record.h"

#include <cerrno>
#include <cstdio>

#include "base/json.h"
#include "base/random.h"
#include "base/regular_file.h"
#include "db/store.h"
#include "platform/data_protection.h"
#include "platform/new_file.h"

namespace quorin {
namespace {

// Read and write for the file's own user, nothing for anyone else.
constexpr mode_t kRecordMode = 0600;

std::filesystem::path key_file_beside(const std::filesystem::path& record) {
  return record.parent_path() / kDataProtectionKeyFileName;
}

// The members of a sound record, in the order they are written.
std::string owner_binding_text(const std::string& installation_id, const std::string& email) {
  // The ordered kind keeps insertion order; the plain json type would sort the keys and put the
  // email first.
  nlohmann::ordered_json binding;
  binding["installation_id"] = installation_id;
  binding["email"] = email;
  return binding.dump();
}

// Moves the entry at `path` (a link itself, not what it names) aside; the new
// path, or none when there is no entry or it cannot be moved.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  // rename silently replaces an existing target, so the random digits keep an earlier set-aside
  // file from being overwritten.
  aside += ".set-aside-" + random_token_hex().substr(0, 8);
  if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
  return aside;
}

}  // namespace

std::string installation_locked_message(const std::string& owner_email) {
  return "This KVT installation is locked to " + owner_email + ".";
}

Result<std::string> dpapi_protect(std::string_view plain, const std::filesystem::path& record) {
  Result<std::string> sealed = protect_data(plain, key_file_beside(record));
  if (!sealed) return sealed.failure();
  return std::string(kDeviceOwnerTag) + *sealed;
}

Result<std::string> dpapi_unprotect(std::string_view bytes, const std::filesystem::path& record) {
  if (!bytes.starts_with(kDeviceOwnerTag)) return fail(kOwnerLacksProtectionMessage);
  return unprotect_data(bytes.substr(kDeviceOwnerTag.size()), key_file_beside(record));
}

Result<std::optional<std::string>> read_device_owner(const std::filesystem::path& record,
                                                     const std::string& installation_id) {
  Result<std::string> bytes = read_regular_file(record, LinkAtPath::Refuse);
  if (!bytes) {
    // errno has to be looked at before any other call can change it. Only an absent file counts as
    // no owner; every other read failure stays an error, so it cannot lead to a new binding.
    if (errno == ENOENT) return std::optional<std::string>();
    return fail("Unable to read device owner: " + bytes.error());
  }
  Result<std::string> plain = dpapi_unprotect(*bytes, record);
  if (!plain) return plain.failure();
  Result<Json> binding = read_json(*plain);
  if (!binding || !binding->is_object()) return fail(kOwnerDamagedMessage);
  auto recorded_id = binding->find("installation_id");
  auto email = binding->find("email");
  if (recorded_id == binding->end() || !recorded_id->is_string() || email == binding->end() || !email->is_string()) {
    return fail(kOwnerDamagedMessage);
  }
  // The type checks above come first because get<std::string> throws on a value of another type.
  if (recorded_id->get<std::string>() != installation_id || email->get<std::string>().empty()) {
    return fail(kOwnerForeignMessage);
  }
  return std::optional<std::string>(email->get<std::string>());
}

std::vector<std::filesystem::path> set_aside_unopenable_record(const std::filesystem::path& record) {
  Result<std::string> bytes = read_regular_file(record, LinkAtPath::Refuse);
  // Only the seal is tested here: a record that opens but holds damaged JSON, or another
  // installation's id, stays in place.
  if (!bytes || !bytes->starts_with(kDeviceOwnerTag) || dpapi_unprotect(*bytes, record)) return {};
  std::optional<std::filesystem::path> record_aside = move_aside(record);
  if (!record_aside) return {};
  std::vector<std::filesystem::path> moved{*record_aside};
  // The key follows only once the record has moved, so a failed first move leaves the pair intact.
  // A key that cannot be moved is just left out of the answer.
  if (std::optional<std::filesystem::path> key_aside = move_aside(key_file_beside(record))) moved.push_back(*key_aside);
  return moved;
}

Status bind_device_owner(const std::filesystem::path& record, const std::string& installation_id,
                         const std::string& email) {
  const std::string owner = normalize_email(email);
  if (owner.empty()) return fail(kOwnerWithoutEmailMessage);
  Result<std::optional<std::string>> existing = read_device_owner(record, installation_id);
  if (!existing) return existing.failure();
  if (!existing->has_value()) {
    Result<std::string> sealed = dpapi_protect(owner_binding_text(installation_id, owner), record);
    if (!sealed) return sealed.failure();
    PlacedFile placed = place_new_file(record, *sealed, kRecordMode);
    if (placed.outcome == PlacedFile::Outcome::WriteFailed) return fail(placed.error);
    // Any other outcome falls through to the reading below, which settles whose record is in
    // place.
    if (placed.outcome == PlacedFile::Outcome::LinkFailed) return fail("Unable to save device owner: " + placed.error);
  }
  Result<std::optional<std::string>> recorded = read_device_owner(record, installation_id);
  if (!recorded) return recorded.failure();
  if (!recorded->has_value()) return fail(kOwnerUnverifiedMessage);
  if (**recorded != owner) return fail(installation_locked_message(**recorded));
  return {};
}

}  // namespace quorin
