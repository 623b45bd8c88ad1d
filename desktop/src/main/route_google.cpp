/*
 * Runs a Google sign-in as separate short calls around an attempt kept in backend.google_sign_ins.
 * google_start answers the attempt's id, and the caller hands that id back to google_poll until
 * the attempt yields an account or fails. The account then goes through complete_sign_in, whose
 * workspace is the answer. The owner's picture is an extra fetched last, and failing to get it
 * does not fail the sign-in.
 */
#include "main/route_google.h"

#include "db/store.h"
#include "main/device_owner.h"
#include "main/owner_session.h"
#include "main/request_texts.h"
#include "portal/avatar.h"

namespace quorin {
namespace {

// Stores the owner's Google picture and shows it in the workspace; any
// failure leaves the workspace as it was.
void keep_owner_picture(BackendState& backend, const std::string& address, Json& workspace,
                        const HttpsTrust& picture_trust) {
  std::optional<std::string> business_id = text_member(workspace, "id");
  if (!business_id) return;
  std::optional<std::string> picture = fetch_avatar_data_url(address, picture_trust);
  if (!picture) return;
  // The workspace gets the picture only once the store has taken it, so the answer shows no
  // picture that was not saved.
  if (set_owner_avatar(*backend.database, *business_id, *picture)) workspace["ownerAvatar"] = *picture;
}

}  // namespace

ApiResult google_start(BackendState& backend, const GoogleSignInPeers& peers) {
  Result<std::optional<std::string>> owner = device_owner_email(backend);
  if (!owner) return owner.failure();
  Result<std::string> attempt = start_google_sign_in(backend.google_sign_ins, backend.portal, *owner, peers);
  if (!attempt) return attempt.failure();
  return Json{{"id", *attempt}};
}

ApiResult google_poll(BackendState& backend, const Json& body, const HttpsTrust& picture_trust) {
  const Json& id = body_member(body, "id");
  if (!id.is_string()) return fail(kGoogleAttemptIdMissingMessage);
  Result<std::optional<Json>> polled = poll_google_sign_in(*backend.google_sign_ins, id.get<std::string>());
  if (!polled) return polled.failure();
  // An empty success means the attempt is still waiting, while a failed result has already
  // returned its message above.
  if (!polled->has_value()) return Json{{"pending", true}};

  const Json& account = **polled;
  const std::string email = text_member(account, "email").value_or("");
  // An account without a "name" uses its e-mail as the name; with neither, both are passed on as
  // empty texts.
  const std::string name = text_member(account, "name").value_or(email);
  Result<Json> workspace =
      complete_sign_in(backend, email, name, text_member(account, "profileToken"), Json::object(), true);
  if (!workspace) return workspace.failure();
  if (std::optional<std::string> picture = text_member(account, "picture")) {
    keep_owner_picture(backend, *picture, *workspace, picture_trust);
  }
  return Json{{"workspace", std::move(*workspace)}};
}

ApiResult google_start_route(BackendState& backend, const RouteRequest&) {
  GoogleSignInPeers peers = system_google_sign_in_peers();
  peers.portal_trust = backend.services.portal_trust;
  return google_start(backend, peers);
}

ApiResult google_poll_route(BackendState& backend, const RouteRequest& request) {
  return google_poll(backend, request.body, HttpsTrust{});
}

ApiResult google_cancel_route(BackendState& backend, const RouteRequest& request) {
  const Json& id = body_member(request.body, "id");
  // A missing or non-text id cancels nothing and still answers ok, unlike google_poll, which
  // refuses it.
  if (id.is_string()) cancel_google_sign_in(*backend.google_sign_ins, id.get<std::string>());
  return Json{{"ok", true}};
}

}  // namespace quorin
