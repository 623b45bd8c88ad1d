#pragma once
// The backend path "updates": asks the portal's update feed whether a release
// is offered and answers an UpdateInfo {available, version, notes}.

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "net/https_client.h"

namespace quorin {

inline constexpr auto kUpdateCheckTimeout = std::chrono::seconds(15);
inline constexpr const char* kPortalNotConfiguredMessage = "Portal URL is not configured";
inline constexpr const char* kPortalRequiresHttpsMessage = "Portal requires HTTPS";
inline constexpr const char* kUpdateCheckUnreachableMessage =
    "Unable to check for updates. Check your connection and try again.";
inline constexpr const char* kUpdateCancelledMessage = "The update download was cancelled.";

// The feed's answer to `request`, whose body may be up to 1 MiB: fails with
// "The release information is too large." for a larger one, "The update
// download was cancelled." once `watch` says so, else with `unreachable` when
// no answer came.
Result<HttpsResponse> fetch_release_document(const HttpsRequest& request, const HttpsTrust& trust,
                                             const std::string& unreachable, const TransferWatch& watch = {});

// {available: false, version: the running version, notes: "You have the latest
// version."} for status 204; {available: true, version, notes} for a release
// document ("Update available." without notes). The offered version is not
// compared: the portal answers 204 when nothing newer exists. Fails with the
// messages of the constants above, "Update check failed (HTTP <status>).",
// "Invalid release information" or, for a document over its 1 MiB limit, "The
// release information is too large.".
Result<Json> check_for_updates(const std::string& portal_base, const std::string& running_version,
                               const HttpsTrust& trust = {});

// What the check answers once the feed has answered `status` and `body`.
Result<Json> read_update_check_answer(long status, std::string_view body, const std::string& running_version);

}  // namespace quorin
