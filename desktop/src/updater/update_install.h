#pragma once
// The path "updates/install": fetches the release the feed offers, checks that
// it is newer than the running program and that its package is signed with
// the program's update key, starts the package (the installer) and ends the
// program.

#include <functional>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "net/https_client.h"

namespace quorin {

inline constexpr auto kManifestTimeout = std::chrono::seconds(30);
inline constexpr auto kPackageTimeout = std::chrono::minutes(30);
inline constexpr size_t kMaximumPackageBytes = size_t{1} << 30;
inline constexpr const char* kUpdatesRequireHttpsMessage = "Updates require HTTPS";
inline constexpr const char* kInvalidUpdateEndpointMessage = "Invalid update endpoint";
inline constexpr const char* kArtifactsRequireHttpsMessage = "Update artifacts require HTTPS";

struct UpdateSettings {
  std::string portal_base;
  std::string running_version;
  // Base64 of the minisign public key file (the updater's built-in "pubkey").
  std::string public_key;
};

struct InstallHooks {
  // The system's store in the program; tests trust their own authority.
  HttpsTrust trust;
  // Called once the installer has started: lets the shell clean up and ends
  // the process with exit code 0.
  std::function<void()> end_program;
};

// {installed: false} when the feed offers nothing (status 204) or nothing newer
// than the running version. Otherwise downloads, verifies and starts the
// package with posix_spawn (no shell), then calls end_program; should that
// return, the answer is {installed: true}. Every failure is a message and
// starts nothing.
Result<Json> install_update(const UpdateSettings& settings, const InstallHooks& hooks);

}  // namespace quorin
