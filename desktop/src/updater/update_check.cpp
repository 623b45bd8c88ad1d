/*
 * Asks the feed about a release and turns its answer into the record shown to the user. The fetch
 * is shared with the install path, which passes its own message for an unreachable server and its
 * own watch. Interpreting the status and body is separate from the transfer, so it needs no
 * network.
 */
#include "updater/update_check.h"

#include "updater/release.h"

namespace quorin {

Result<HttpsResponse> fetch_release_document(const HttpsRequest& request, const HttpsTrust& trust,
                                             const std::string& unreachable, const TransferWatch& watch) {
  // The request is copied so that the size limit set here holds whatever limit the caller gave.
  HttpsRequest limited = request;
  limited.max_answer_bytes = kMaximumReleaseBytes;
  FetchedAnswer answer = https_fetch(limited, trust, watch);
  switch (answer.outcome.end) {
    case TransferEnd::answered:
      // A refusal such as 404 also counts as an answer here; callers must judge the status
      // themselves.
      return HttpsResponse{answer.outcome.status, std::move(answer.body)};
    case TransferEnd::too_large:
      return fail(kReleaseTooLargeMessage);
    case TransferEnd::cancelled:
      return fail(kUpdateCancelledMessage);
    // Stalled and failed transfers alike end up with the caller's message.
    default:
      return fail(unreachable);
  }
}

Result<Json> check_for_updates(const std::string& portal_base, const std::string& running_version,
                               const HttpsTrust& trust) {
  if (portal_base.empty()) return fail(kPortalNotConfiguredMessage);
  // Every other portal call refuses a base that is not HTTPS; so does this one.
  if (!portal_base.starts_with("https://")) return fail(kPortalRequiresHttpsMessage);

  HttpsRequest request;
  request.url = update_feed_address(portal_base, running_version);
  request.timeout = kUpdateCheckTimeout;
  auto answer = fetch_release_document(request, trust, kUpdateCheckUnreachableMessage);
  if (!answer) return answer.failure();
  return read_update_check_answer(answer->status, answer->body, running_version);
}

Result<Json> read_update_check_answer(long status, std::string_view body, const std::string& running_version) {
  // Tested before the body is read, so an error page is not parsed: 503 gives "Update check failed
  // (HTTP 503).".
  if (status >= 400) return fail("Update check failed (HTTP " + std::to_string(status) + ").");
  if (status == 204) {
    return Json{{"available", false}, {"notes", "You have the latest version."}, {"version", running_version}};
  }
  auto document = read_json(body);
  if (!document || !document->is_object()) return fail(kInvalidReleaseMessage);
  auto version = document->find("version");
  if (version == document->end() || !version->is_string()) return fail(kInvalidReleaseMessage);
  auto notes = document->find("notes");
  // Notes of another type are replaced by the default text, while an empty string is passed on.
  // The package address and signature are not looked at, so an offered release can still fail at
  // install.
  return Json{{"available", true},
              {"notes", notes != document->end() && notes->is_string() ? *notes : Json("Update available.")},
              {"version", *version}};
}

}  // namespace quorin
