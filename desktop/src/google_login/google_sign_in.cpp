/*
 * Carries a sign-in from the consent page to an account the interface can collect. Starting one
 * records an attempt in the shared map and hands its listener to a background thread, which passes
 * callbacks on to be matched and exchanged. The interface and that thread meet only in the map,
 * under its lock: the thread writes the outcome there, polling takes it out, and erasing the entry
 * tells the thread to stop.
 */
#include "google_login/google_sign_in.h"

#include <memory>

#include "base/program_threads.h"
#include "base/random.h"
#include "google_login/authorization_url.h"
#include "google_login/pkce.h"
#include "google_login/sign_in_page.h"
#include "platform/browser.h"
#include "portal/portal_account.h"

namespace quorin {
namespace {

using SteadyClock = std::chrono::steady_clock;

Result<Json> authorization_result(const PortalState& portal, const CallbackParameters& callback,
                                  const std::string& verifier, const std::string& redirect_uri,
                                  const std::string& client_id, const HttpsTrust& portal_trust) {
  // An error decides first, so a callback carrying both an error and a code is never exchanged.
  if (callback.error) {
    return fail(*callback.error == "access_denied" ? kGoogleSignInCancelledMessage : kGoogleRefusedMessage);
  }
  // An empty code counts as missing, and so does one over the limit: 8192 bytes pass, 8193 do not.
  if (!callback.code || callback.code->empty() || callback.code->size() > kMaxAuthorizationCodeBytes) {
    return fail(kGoogleCodeMissingMessage);
  }
  return exchange_google_account(portal, *callback.code, verifier, redirect_uri, client_id, portal_trust);
}

// A lock that cannot be taken reads as absent, which ends the listener thread's loop.
bool attempt_present(PendingGoogleSignIns& pending, const std::string& attempt_id) {
  auto attempts = pending.lock();
  return attempts && (*attempts)->contains(attempt_id);
}

}  // namespace

GoogleSignInPeers system_google_sign_in_peers() { return GoogleSignInPeers{open_in_browser, HttpsTrust{}}; }

// The caller must hold the pending map's lock. An attempt whose expiry equals `now` is already
// removed.
void purge_expired_sign_ins(std::map<std::string, PendingGoogleSignIn>& attempts, SteadyClock::time_point now) {
  std::erase_if(attempts, [now](const auto& entry) { return entry.second.expires_at <= now; });
}

Result<std::string> start_google_sign_in(std::shared_ptr<PendingGoogleSignIns> pending,
                                         std::shared_ptr<const PortalState> portal,
                                         const std::optional<std::string>& login_hint,
                                         const GoogleSignInPeers& peers) {
  const std::string client_id = portal->config.google_client_id;
  // Checked before a port is opened or an attempt recorded, so a refusal here leaves nothing to
  // undo.
  if (!is_google_desktop_client_id(client_id)) return fail(kGoogleClientIdMissingMessage);

  // The listener must be bound before the address is built, because the port the system picks is
  // part of the redirect address.
  Result<LoopbackListener> listener = LoopbackListener::bind();
  if (!listener) return fail("OAuth port error: " + listener.error());
  PendingGoogleSignIn attempt;
  attempt.redirect_uri =
      "http://127.0.0.1:" + std::to_string(listener->port()) + std::string(kGoogleCallbackPath);
  // The id is given to the interface, while the state travels through the browser and must come
  // back in the callback. They are drawn separately, so knowing one does not give the other.
  const std::string attempt_id = random_token_hex();
  attempt.state = random_token_hex();
  attempt.code_verifier = new_code_verifier();
  // Built while `attempt` still holds its strings, since it is moved into the map below. Only the
  // challenge goes into the address; the verifier stays in the attempt until the exchange.
  const std::string url = google_authorization_url(client_id, attempt.redirect_uri, attempt.state,
                                                   code_challenge(attempt.code_verifier), login_hint);
  {
    // The attempt is recorded before the browser opens, so even an immediate callback finds it.
    // The braces release the lock before the browser is started.
    auto attempts = pending->lock();
    if (!attempts) return fail(kOAuthLockPoisonedMessage);
    // Expired attempts go before the count is taken, so they hold no place: with five live ones a
    // sixth is refused, but with four live and one expired it is accepted.
    purge_expired_sign_ins(**attempts, SteadyClock::now());
    if ((*attempts)->size() >= kMaxPendingGoogleSignIns) return fail(kTooManyGoogleSignInsMessage);
    attempt.expires_at = SteadyClock::now() + kGoogleSignInLifetime;
    attempt.outcome = PendingGoogleSignIn::Waiting{};
    (*attempts)->emplace(attempt_id, std::move(attempt));
  }

  Status opened = peers.open_browser(url);
  if (!opened) {
    // Without this the dead attempt would hold one of the five places until it expired. The
    // listener closes its socket when this function returns.
    if (auto attempts = pending->lock()) (*attempts)->erase(attempt_id);
    return opened.failure();
  }
  // The listener owns its socket and is handed on by moving, so a shared pointer lets the closure
  // be copied without copying the listener.
  auto served = std::make_shared<LoopbackListener>(std::move(*listener));
  const bool started = program_threads().start(
      "", [served, pending, portal, attempt_id, client_id, trust = peers.portal_trust]() mutable {
        // Moved into the function's own parameter, so the socket closes when the callback server
        // returns.
        run_google_callback_server(std::move(*served), pending, portal, attempt_id, client_id, trust);
      });
  if (!started) {
    if (auto attempts = pending->lock()) (*attempts)->erase(attempt_id);
    return fail(kGoogleCallbackServerMessage);
  }
  return attempt_id;
}

CallbackParameters callback_parameters(std::string_view target) {
  CallbackParameters parameters;
  target = target.substr(0, target.find('#'));
  size_t question = target.find('?');
  if (question == std::string_view::npos) return parameters;
  std::string_view query = target.substr(question + 1);
  // Pairs are split before they are decoded, so an encoded "&" or "=" inside a value does not cut
  // it. "state=a&&code=b=c" gives state "a" and code "b=c": the empty pair is skipped and only the
  // first "=" divides.
  while (!query.empty()) {
    size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (pair.empty()) continue;
    size_t equals = pair.find('=');
    std::string name = form_decode(pair.substr(0, equals));
    // A name without "=" is present with an empty value, which differs from a name that never
    // appears.
    std::string value = equals == std::string_view::npos ? "" : form_decode(pair.substr(equals + 1));
    if (name == "state") parameters.state = value;
    if (name == "code") parameters.code = value;
    if (name == "error") parameters.error = value;
  }
  return parameters;
}

CallbackOutcome handle_google_callback(PendingGoogleSignIns& pending, const PortalState& portal,
                                       const std::string& attempt_id, const std::string& client_id,
                                       const CallbackParameters& callback, const HttpsTrust& portal_trust) {
  if (!callback.state) return CallbackOutcome::Unmatched;
  std::string verifier;
  std::string redirect_uri;
  {
    auto attempts = pending.lock();
    if (!attempts) return CallbackOutcome::Unmatched;
    purge_expired_sign_ins(**attempts, SteadyClock::now());
    auto attempt = (*attempts)->find(attempt_id);
    // A wrong state leaves the attempt waiting, so a stray request cannot use it up.
    if (attempt == (*attempts)->end() || attempt->second.state != *callback.state ||
        !std::holds_alternative<PendingGoogleSignIn::Waiting>(attempt->second.outcome)) {
      return CallbackOutcome::Unmatched;
    }
    // Set under the same lock as the check above, so a repeated callback finds the attempt no
    // longer waiting and the code is exchanged once.
    attempt->second.outcome = PendingGoogleSignIn::Exchanging{};
    // Copied out because the entry may be erased once the lock is released.
    verifier = attempt->second.code_verifier;
    redirect_uri = attempt->second.redirect_uri;
  }

  Result<Json> account = authorization_result(portal, callback, verifier, redirect_uri, client_id, portal_trust);

  auto attempts = pending.lock();
  if (!attempts) return CallbackOutcome::Failed;
  // Looked up afresh, because a cancel or an expiry may have removed the entry during the
  // exchange. The account is then dropped and the attempt is not put back.
  auto attempt = (*attempts)->find(attempt_id);
  if (attempt == (*attempts)->end()) return CallbackOutcome::Failed;
  if (!account) {
    attempt->second.outcome = PendingGoogleSignIn::Failed{account.error()};
    return CallbackOutcome::Failed;
  }
  attempt->second.outcome = PendingGoogleSignIn::Succeeded{std::move(*account)};
  return CallbackOutcome::Succeeded;
}

void run_google_callback_server(LoopbackListener listener, std::shared_ptr<PendingGoogleSignIns> pending,
                                std::shared_ptr<const PortalState> portal, std::string attempt_id,
                                std::string client_id, HttpsTrust portal_trust) {
  // The presence check in the loop does not purge, so this deadline is what ends the thread when
  // nothing else removes an expired attempt.
  const auto deadline = SteadyClock::now() + kGoogleSignInLifetime;
  while (SteadyClock::now() < deadline && attempt_present(*pending, attempt_id) && !program_threads().ending()) {
    Result<std::optional<std::string>> request = listener.next_request(kCallbackWait);
    if (!request) return;
    // No usable request came within the wait; go round and test the loop's conditions again.
    if (!request->has_value()) continue;
    const std::string& target = **request;
    if (!target.starts_with(kGoogleCallbackPath)) {
      listener.answer(LoopbackResponse{404, {}, ""});
      continue;
    }
    CallbackOutcome outcome = handle_google_callback(*pending, *portal, attempt_id, client_id,
                                                     callback_parameters(target), portal_trust);
    listener.answer(LoopbackResponse{200, sign_in_page_headers(),
                                     render_sign_in_page(outcome == CallbackOutcome::Succeeded)});
    // An unmatched callback gets the unsuccessful page, but listening goes on so that the genuine
    // one can still arrive.
    if (outcome != CallbackOutcome::Unmatched) return;
  }
}

Result<std::optional<Json>> poll_google_sign_in(PendingGoogleSignIns& pending, const std::string& attempt_id) {
  auto attempts = pending.lock();
  if (!attempts) return fail(kOAuthLockPoisonedMessage);
  // Expiry applies to settled attempts too: an outcome not collected in time is removed here and
  // reported as expired.
  purge_expired_sign_ins(**attempts, SteadyClock::now());
  auto attempt = (*attempts)->find(attempt_id);
  if (attempt == (*attempts)->end()) return fail(kGoogleSignInExpiredMessage);
  PendingGoogleSignIn::Succeeded* succeeded = std::get_if<PendingGoogleSignIn::Succeeded>(&attempt->second.outcome);
  PendingGoogleSignIn::Failed* failed = std::get_if<PendingGoogleSignIn::Failed>(&attempt->second.outcome);
  // Both waiting and exchanging read as no outcome yet, and the attempt stays in the map.
  if (!succeeded && !failed) return std::optional<Json>();
  // The outcome is taken out before the entry is erased, since both pointers point into that
  // entry. A second poll with the same id therefore reports the sign-in as expired.
  Result<std::optional<Json>> outcome =
      succeeded ? Result<std::optional<Json>>(std::optional<Json>(std::move(succeeded->account)))
                : Result<std::optional<Json>>(fail(failed->message));
  (*attempts)->erase(attempt);
  return outcome;
}

void cancel_google_sign_in(PendingGoogleSignIns& pending, const std::string& attempt_id) {
  // An unknown id changes nothing. If the exchange is already running, its result finds no entry
  // and is discarded.
  if (auto attempts = pending.lock()) (*attempts)->erase(attempt_id);
}

}  // namespace quorin
