#pragma once
// The update feed: its address under the portal and the release document it
// answers (status 204 when nothing is offered).

#include <optional>
#include <string>

#include "base/json.h"
#include "base/result.h"

namespace quorin {

inline constexpr const char* kUpdateTarget = "linux";
inline constexpr const char* kUpdateArch = "x86_64";
inline constexpr const char* kInvalidReleaseMessage = "Invalid release information";
inline constexpr const char* kReleaseTooLargeMessage = "The release information is too large.";
inline constexpr size_t kMaximumReleaseBytes = size_t{1} << 20;

// base + "/api/software/updates/kvt/stable/linux/x86_64/" + running version.
std::string update_feed_address(const std::string& portal_base, const std::string& running_version);

// What the install reads of a release document: `version` and `notes`, and
// the package's `url` and `signature` at the top level or under
// `platforms`["linux-x86_64"].
struct Release {
  std::string version;
  std::string notes;
  std::string url;
  std::string signature;  // Base64 of the minisign signature file
};

// The trusted comment a release's signature carries: "QUORIN KVT <version>
// for linux-x86_64". Signed with the package, it binds the package to that
// version and platform, whatever the feed says of it.
std::string release_signature_comment(const std::string& version);

// Fails with "Invalid release information" for a document without a `version`
// text, and names the platform when it offers no package for it.
Result<Release> parse_release(const Json& document);

// MAJOR.MINOR.PATCH with an optional pre-release ("-rc.1") and build ("+x").
struct ReleaseVersion {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::string pre_release;
};

std::optional<ReleaseVersion> parse_release_version(const std::string& text);

// Semantic-version precedence: numbers first, a pre-release before its
// release, pre-release identifiers numerically or in ASCII order.
bool is_newer_version(const ReleaseVersion& candidate, const ReleaseVersion& running);

}  // namespace quorin
