/*
 * Carries an update from the feed to a started installer, and stops at the first step that fails.
 * Settings are checked before any request, the offered version before the download, and the
 * signature and its comment before the installer is handed on. The package file object owns the
 * folder throughout, so an early return also deletes the download. The cancel hook is passed to
 * both transfers.
 */
#include "updater/update_install.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/temporary_folder.h"
#include "updater/minisign.h"
#include "updater/package_file.h"
#include "updater/release.h"
#include "updater/update_check.h"
#include "updater/url_scheme.h"

namespace quorin {
namespace {

constexpr const char* kFeedUnreachableMessage = "Unable to reach the update server. Check your connection and try again.";
constexpr const char* kDownloadUnreachableMessage = "Unable to download the update. Check your connection and try again.";
constexpr const char* kInvalidRunningVersionMessage = "The running version is not a release version.";
constexpr const char* kUnreadablePackageMessage = "The downloaded update could not be read.";

// Shared by the two outcomes that are no failure: nothing offered and nothing newer.
Json not_installed() { return Json{{"installed", false}}; }

// The signature check over the file as written, mapped rather than read into
// memory: a package may be as large as the download limit.
Result<std::string> verify_package(const MinisignPublicKey& key, const std::string& signature,
                                   const std::filesystem::path& package) {
  // O_NOFOLLOW makes the open fail if the file's name has become a symbolic link.
  int fd = ::open(package.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail(kUnreadablePackageMessage);
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return fail(kUnreadablePackageMessage);
  }
  const auto size = static_cast<size_t>(status.st_size);
  // mmap refuses a length of zero, so an empty file is checked as an empty view instead. The
  // mapping stays valid after the descriptor is closed.
  void* mapped = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return fail(kUnreadablePackageMessage);
  std::string_view bytes = mapped ? std::string_view(static_cast<const char*>(mapped), size) : std::string_view();
  // The comment is a string of its own, not a view into the package, so it outlives the unmapping
  // below.
  Result<std::string> comment = verify_minisign(key, signature, bytes);
  if (mapped) ::munmap(mapped, size);
  return comment;
}

// Downloads the package into `file` as it arrives.
Status download_package(const std::string& url, const UpdateSettings& settings, const InstallHooks& hooks,
                        PackageFile& file) {
  HttpsRequest request;
  request.url = url;
  request.timeout = std::chrono::milliseconds(0);  // however long, while it moves
  request.max_answer_bytes = settings.max_package_bytes;
  // With no overall time limit on the request, this watch is what ends a download that has become
  // too slow or was cancelled.
  TransferWatch watch{settings.stall_bytes_per_second, settings.stall_window, hooks.cancelled};
  // Holds the result of the latest write, so that its reason is still at hand after the transfer
  // has ended.
  Status kept;
  TransferOutcome outcome = https_transfer(
      request,
      [&](long status, std::string_view bytes) {
        // The body of a refusal is not the package.
        if (status < 200 || status > 299) return true;
        kept = file.append(bytes);
        // False tells the transfer to stop; it then ends as unkept, and the write's own message is
        // returned below.
        return kept.ok();
      },
      hooks.trust, watch);
  switch (outcome.end) {
    case TransferEnd::answered:
      break;
    case TransferEnd::too_large:
      return fail(kPackageTooLargeMessage);
    case TransferEnd::stalled:
      return fail(kDownloadStalledMessage);
    case TransferEnd::cancelled:
      return fail(kUpdateCancelledMessage);
    case TransferEnd::unkept:
      return kept;
    case TransferEnd::failed:
      return fail(kDownloadUnreachableMessage);
  }
  // A refusal's body was skipped above without stopping the transfer, so it arrives here as
  // answered: 404 gives "Download request failed with status: 404".
  if (outcome.status < 200 || outcome.status > 299) {
    return fail("Download request failed with status: " + std::to_string(outcome.status));
  }
  // Reached only after a complete 2xx answer. The file must be closed before it is verified and
  // run.
  return file.finish();
}

}  // namespace

Result<Json> install_update(const UpdateSettings& settings, const InstallHooks& hooks) {
  const std::string feed = update_feed_address(settings.portal_base, settings.running_version);
  // An empty portal base also ends here, as the address then begins with "/api/".
  if (!feed.starts_with("https://")) return fail(kUpdatesRequireHttpsMessage);
  if (!url_scheme(feed)) return fail(kInvalidUpdateEndpointMessage);
  auto key = parse_minisign_public_key(settings.public_key);
  if (!key) return key.failure();
  auto running = parse_release_version(settings.running_version);
  if (!running) return fail(kInvalidRunningVersionMessage);

  HttpsRequest manifest_request;
  manifest_request.url = feed;
  manifest_request.timeout = kManifestTimeout;
  // The stall limits are left at zero; this short request is bounded by its timeout and can still
  // be cancelled.
  auto answer = fetch_release_document(manifest_request, hooks.trust, kFeedUnreachableMessage,
                                       TransferWatch{0, {}, hooks.cancelled});
  if (!answer) return answer.failure();
  // Must come before the body is parsed, because a 204 answer has none.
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
  // With 1.4.0 running, an offered 1.4.0, 1.3.9 or 1.4.0-rc.1 ends here before anything is
  // downloaded.
  if (!is_newer_version(*offered, *running)) return not_installed();

  // The prefix test also demands the two slashes and lower-case letters, which a scheme name alone
  // does not show.
  if (url_scheme(release->url) != "https" || !release->url.starts_with("https://")) {
    return fail(kArtifactsRequireHttpsMessage);
  }
  Result<std::filesystem::path> parent =
      settings.package_parent.empty() ? temporary_folder() : Result<std::filesystem::path>(settings.package_parent);
  if (!parent) return parent.failure();
  // From here on, each return before keep() removes the folder and what was downloaded.
  auto file = PackageFile::create(*parent);
  if (!file) return file.failure();
  if (Status downloaded = download_package(release->url, settings, hooks, *file); !downloaded) {
    return downloaded.failure();
  }
  // Reads the finished file back from its path, so the check covers the bytes on disk that the
  // installer will run from, not those seen on the way in.
  auto comment = verify_package(*key, release->signature, file->path());
  if (!comment) return comment.failure();
  // The feed's words are not signed; the trusted comment is. It must name the
  // release the feed offered, newer than this program, for this platform.
  if (*comment != release_signature_comment(release->version)) return fail(kSignedForAnotherReleaseMessage);

  // A failure here still deletes the package, which fits the hook's promise that nothing was
  // started.
  if (Status ended = hooks.start_and_end(file->path()); !ended) return ended.failure();
  // Needed when the hook returns: without it the destructor would delete the folder under the
  // installer that has just started. It must follow the success test, or a failed start would
  // leave the package behind.
  file->keep();
  return Json{{"installed", true}};
}

}  // namespace quorin
