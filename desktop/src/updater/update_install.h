#pragma once
// The path "updates/install": fetches the release the feed offers, checks that
// it is newer than the running program, downloads its package into a private
// file and checks that it is signed with the program's update key as that
// very release, then hands it to the last step, which starts the installer
// and ends the program.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "net/https_client.h"

namespace quorin {

inline constexpr auto kManifestTimeout = std::chrono::seconds(30);
inline constexpr size_t kMaximumPackageBytes = size_t{1} << 30;
// A download that brings less than 1 KiB a second for a minute has stalled.
inline constexpr size_t kStallBytesPerSecond = 1024;
inline constexpr auto kStallWindow = std::chrono::seconds(60);
inline constexpr const char* kUpdatesRequireHttpsMessage = "Updates require HTTPS";
inline constexpr const char* kInvalidUpdateEndpointMessage = "Invalid update endpoint";
inline constexpr const char* kArtifactsRequireHttpsMessage = "Update artifacts require HTTPS";
inline constexpr const char* kPackageTooLargeMessage = "The update package is too large to download.";
inline constexpr const char* kDownloadStalledMessage = "The update download stalled. Check your connection and try again.";
inline constexpr const char* kSignedForAnotherReleaseMessage =
    "The update package is signed for another version or platform.";

struct UpdateSettings {
  std::string portal_base;
  std::string running_version;
  // Base64 of the minisign public key file (the updater's built-in "pubkey").
  std::string public_key;
  // Where the package's private folder is made; the system's temporary
  // folder when empty.
  std::filesystem::path package_parent;
  size_t max_package_bytes = kMaximumPackageBytes;
  size_t stall_bytes_per_second = kStallBytesPerSecond;
  std::chrono::milliseconds stall_window = kStallWindow;
};

struct InstallHooks {
  // The system's store in the program; tests trust their own authority.
  HttpsTrust trust;
  // True once the owner asked to stop: the transfers end, nothing starts.
  std::function<bool()> cancelled;
  // The last step, given the verified installer in its private folder:
  // decides whether the program may end now, starts the installer and ends
  // the program. On failure nothing was started, and the package is removed.
  std::function<Status(const std::filesystem::path& installer)> start_and_end;
};

// {installed: false} when the feed offers nothing (status 204) or nothing newer
// than the running version. Otherwise downloads and verifies the package and
// runs the last step; should that return, the answer is {installed: true}.
// Every failure is a message, leaves no package behind and starts nothing.
Result<Json> install_update(const UpdateSettings& settings, const InstallHooks& hooks);

}  // namespace quorin
