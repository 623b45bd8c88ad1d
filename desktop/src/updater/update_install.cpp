#include "updater/update_install.h"

#include <cstdlib>

#include "updater/installer_launch.h"
#include "updater/minisign.h"
#include "updater/release.h"
#include "updater/update_check.h"
#include "updater/url_scheme.h"

namespace quorin {
namespace {

constexpr const char* kFeedUnreachableMessage = "Unable to reach the update server. Check your connection and try again.";
constexpr const char* kDownloadUnreachableMessage = "Unable to download the update. Check your connection and try again.";
constexpr const char* kInvalidRunningVersionMessage = "The running version is not a release version.";

Json not_installed() { return Json{{"installed", false}}; }

}  // namespace

Result<Json> install_update(const UpdateSettings& settings, const InstallHooks& hooks) {
  const std::string feed = update_feed_address(settings.portal_base, settings.running_version);
  if (!feed.starts_with("https://")) return fail(kUpdatesRequireHttpsMessage);
  if (!url_scheme(feed)) return fail(kInvalidUpdateEndpointMessage);
  auto key = parse_minisign_public_key(settings.public_key);
  if (!key) return key.failure();
  auto running = parse_release_version(settings.running_version);
  if (!running) return fail(kInvalidRunningVersionMessage);

  HttpsRequest manifest_request;
  manifest_request.url = feed;
  manifest_request.timeout = kManifestTimeout;
  manifest_request.max_answer_bytes = kMaximumReleaseBytes;
  auto answer = https_request(manifest_request, hooks.trust);
  if (!answer) return fail(kFeedUnreachableMessage);
  if (answer->status == 204) return not_installed();
  if (answer->status < 200 || answer->status > 299) {
    return fail("Update check failed (HTTP " + std::to_string(answer->status) + ").");
  }
  auto document = read_json(answer->body);
  if (!document) return fail(kInvalidReleaseMessage);
  auto release = parse_release(*document);
  if (!release) return release.failure();
  // Only a newer release is installed: a signed older one would undo fixes.
  auto offered = parse_release_version(release->version);
  if (!offered) return fail(kInvalidReleaseMessage);
  if (!is_newer_version(*offered, *running)) return not_installed();

  if (url_scheme(release->url) != "https" || !release->url.starts_with("https://")) {
    return fail(kArtifactsRequireHttpsMessage);
  }
  HttpsRequest package_request;
  package_request.url = release->url;
  package_request.timeout = kPackageTimeout;
  package_request.max_answer_bytes = kMaximumPackageBytes;
  auto package = https_request(package_request, hooks.trust);
  if (!package) return fail(kDownloadUnreachableMessage);
  if (package->status < 200 || package->status > 299) {
    return fail("Download request failed with status: " + std::to_string(package->status));
  }
  if (Status verified = verify_minisign(*key, release->signature, package->body); !verified) return verified.failure();
  if (Status started = start_installer(package->body); !started) return started.failure();

  if (hooks.end_program) {
    hooks.end_program();
  } else {
    std::exit(0);
  }
  return Json{{"installed", true}};
}

}  // namespace quorin
