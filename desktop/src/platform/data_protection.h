#pragma once
// Protection of small secrets for the current user account: AES-256-GCM under
// a 32-byte key kept in a key file readable by that user alone (mode 0600).
// Sealed bytes are a 12-byte nonce, the cipher text and the 16-byte tag; they
// open only with the same key file and fail when a byte was changed.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kDataProtectionKeyFileName = "data-protection.key";
inline constexpr const char* kProtectedStorageUnavailableMessage =
    "Protected storage of this user account is not accessible.";

// Seals `plain`, creating the key file when there is none yet (two processes
// creating it at once end with one key).
Result<std::string> protect_data(std::string_view plain, const std::filesystem::path& key_file);

// Opens what protect_data sealed. A missing or unusable key file, or sealed
// bytes that do not open under it, fail with the protected-storage message.
Result<std::string> unprotect_data(std::string_view sealed, const std::filesystem::path& key_file);

}  // namespace quorin
