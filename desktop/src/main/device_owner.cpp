/*
 * Finds the installation's owner by trying three sources in turn: the e-mail kept in the backend's
 * memory, the record file, and the store's primary business. An e-mail taken from the store is
 * first bound into the record and then read back, so the memory only ever holds what the record
 * gave. A failure of the store or of the binding is passed on and leaves the memory as it was.
 */
#include "main/device_owner.h"

#include <iostream>

#include "db/store.h"
#include "owner/device_owner_record.h"

namespace quorin {
namespace {

// When the lock cannot be had the e-mail is simply not kept, and the next call reads the record
// again.
void remember_owner(BackendState& backend, const std::string& email) {
  if (auto cache = backend.device_owner_cache.lock()) **cache = email;
}

std::optional<std::string> remembered_owner(BackendState& backend) {
  if (auto cache = backend.device_owner_cache.lock()) return **cache;
  return std::nullopt;
}

Result<std::optional<std::string>> read_and_remember(BackendState& backend) {
  Result<std::optional<std::string>> owner =
      read_device_owner(device_owner_record_path(backend), backend.portal->installation_id);
  // Only a present owner is kept. "None" is not, because a sign-in may bind an owner later and the
  // next call must see it.
  if (owner && owner->has_value()) remember_owner(backend, **owner);
  return owner;
}

// A record that no longer opens is moved aside with its key, and the owner is
// taken again from the store as for an installation without a record: a lost
// or damaged key never locks the owner out of the program.
bool set_aside_unopenable(const std::filesystem::path& record) {
  std::vector<std::filesystem::path> moved = set_aside_unopenable_record(record);
  // With nothing moved, the caller keeps the failure of the read itself.
  if (moved.empty()) return false;
  std::string names;
  for (const std::filesystem::path& path : moved) names += (names.empty() ? "" : ", ") + path.string();
  std::cerr << "The device-owner record " << record.string()
            << " did not open with its key file and was set aside with it as " << names
            << "; the owner is taken again from the store. The set-aside files may be deleted.\n"
            << std::flush;
  return true;
}

}  // namespace

std::filesystem::path device_owner_record_path(const BackendState& backend) {
  return backend.portal->vendor_dir / kDeviceOwnerFileName;
}

Result<std::optional<std::string>> device_owner_email(BackendState& backend) {
  if (std::optional<std::string> known = remembered_owner(backend)) return known;
  Result<std::optional<std::string>> owner = read_and_remember(backend);
  // An empty success replaces the failure here, so the code below goes on to the store.
  if (!owner && set_aside_unopenable(device_owner_record_path(backend))) owner = std::optional<std::string>();
  if (!owner || owner->has_value()) return owner;

  Result<std::optional<Business>> primary = get_primary_business(*backend.database);
  if (!primary) return primary.failure();
  // Without any account nothing is bound; complete_sign_in then binds the first one.
  if (!primary->has_value()) return std::optional<std::string>();
  Status bound = bind_device_owner(device_owner_record_path(backend), backend.portal->installation_id,
                                   (*primary)->email);
  if (!bound) return bound.failure();
  return read_and_remember(backend);
}

}  // namespace quorin
