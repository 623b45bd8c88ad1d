#pragma once
// The device-owner record: the e-mail of the one account this installation
// belongs to, with the installation's id, sealed for the current user
// account in "device-owner.bin". It is created once, by a hard link that
// fails when a record is in place, and never replaced, changed or removed.
//
// File layout: the 12-byte tag "KVT-DPAPI-1" and a line feed, then the sealed
// compact JSON text {"installation_id": ..., "email": ...}.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kDeviceOwnerFileName = "device-owner.bin";
inline constexpr std::string_view kDeviceOwnerTag = "KVT-DPAPI-1\n";

inline constexpr const char* kOwnerLacksProtectionMessage =
    "The saved device owner lacks this user account's protection.";
inline constexpr const char* kOwnerDamagedMessage = "The saved device owner is damaged.";
inline constexpr const char* kOwnerForeignMessage = "The saved owner belongs to a different KVT installation.";
inline constexpr const char* kOwnerWithoutEmailMessage = "The verified account has no email address.";
inline constexpr const char* kOwnerUnverifiedMessage = "The saved device owner could not be verified.";

// "This KVT installation is locked to <e-mail>."
std::string installation_locked_message(const std::string& owner_email);

// The tag followed by `plain` sealed under the key file beside the record.
Result<std::string> dpapi_protect(std::string_view plain, const std::filesystem::path& record);
// The plain bytes of a tagged, sealed record.
Result<std::string> dpapi_unprotect(std::string_view bytes, const std::filesystem::path& record);

// The recorded e-mail; none when there is no record file.
Result<std::optional<std::string>> read_device_owner(const std::filesystem::path& record,
                                                     const std::string& installation_id);

// Records `email` (in normal form) as the device owner unless a record is in
// place, then reads the record back: success only when it names that e-mail.
Status bind_device_owner(const std::filesystem::path& record, const std::string& installation_id,
                         const std::string& email);

// A record in place that does not open with the key file beside it (the key
// missing, cut short, changed, a link, not this user's own, or the record's
// sealed bytes changed) is moved aside together with that key file, under
// their names followed by ".set-aside-" and 8 hex digits, so that the owner
// can be bound anew; the key's file itself is never read again. Answers the
// paths they were moved to; none when the record opens, is absent, lacks the
// tag or cannot be read, which stay the record reader's failures.
std::vector<std::filesystem::path> set_aside_unopenable_record(const std::filesystem::path& record);

}  // namespace quorin
