#pragma once
// The identity of this installation as the portal and the device-owner
// record know it.

#include <filesystem>
#include <string>

namespace quorin {

// 64 lower-case hexadecimal digits derived from the machine's id and the
// user's id, keyed with the application's identifier so the machine's id is
// never disclosed. Without a machine id, a random id kept in "installation-id"
// in the maker's folder serves instead.
std::string installation_id(const std::filesystem::path& vendor_dir);

}  // namespace quorin
