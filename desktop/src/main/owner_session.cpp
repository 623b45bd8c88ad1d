/*
 * Turns an accepted sign-in into the current session and checks later calls against it. A sign-in
 * settles the device owner, finds or creates the business, builds the Workspace and only then
 * publishes a new token, so a failure on the way leaves the current token as it was. The token,
 * the profile tokens and the signed-in business are shared through the backend, each behind its
 * own lock. Code that needs several of them takes the session lock first and holds it while
 * changing the others.
 */
#include "main/owner_session.h"

#include "db/store.h"
#include "main/device_owner.h"
#include "main/workspace_payload.h"
#include "owner/device_owner_record.h"

namespace quorin {
namespace {

// A text member of the sign-in details; none when absent or not a text.
std::optional<std::string> detail_text(const Json& details, const char* name) {
  // Details that are not an object, null included, count as having no members.
  if (!details.is_object()) return std::nullopt;
  auto member = details.find(name);
  if (member == details.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

// The name passed in wins unless it is empty, then the "name" detail unless it is blank, then the
// e-mail. An empty name with a blank detail thus gives the e-mail.
std::string owner_name_for(const std::string& name, const Json& details, const std::string& email) {
  if (!name.empty()) return name;
  std::optional<std::string> given = detail_text(details, "name");
  if (given && !is_blank_text(*given)) return *given;
  return email;
}

Result<Business> create_signed_in_business(BackendState& backend, const std::string& email, const std::string& name,
                                           const Json& details, bool via_google) {
  const std::string salt = random_hex(kSaltBytes);
  const std::string id = new_uuid();
  NewBusinessDetails business;
  business.owner_name = owner_name_for(name, details, email);
  // The default stands in only for a member that is absent or not a text; an empty text is kept as
  // given.
  business.business_name = detail_text(details, "businessName").value_or(kDefaultBusinessName);
  business.business_type = detail_text(details, "businessType").value_or(kDefaultBusinessType);
  business.email = email;
  business.phone = detail_text(details, "phone").value_or("");
  const std::string state = write_json(default_workspace_state(business));
  Result<Business> created =
      create_business(*backend.database, id, email, business.owner_name, salt, "", state, 0, 0);
  if (!created) return created.failure();
  // The flag is stored under the created business's id, so this must follow the insert.
  if (via_google) {
    Status pending = set_google_setup_completed(*backend.database, created->id);
    if (!pending) return pending.failure();
  }
  return created;
}

// Stores a new session for the business and makes it the current one.
Status open_session(BackendState& backend, const Business& business, const std::optional<std::string>& profile_token) {
  // The session is stored before any lock is taken, so no other thread waits on this write.
  Result<std::string> token = insert_session(*backend.database, business.id);
  if (!token) return token.failure();

  auto session = backend.session_token.lock();
  if (!session) return fail(kSessionLockUnavailableMessage);
  // Both locks are held before either value changes: if this one fails, the old token and its
  // profile token stay together.
  auto profiles = backend.profile_tokens.lock();
  if (!profiles) return fail(kProfileTokenLockUnavailableMessage);
  (*profiles)->clear();
  // After the clear the map holds at most this one entry, under the new token.
  if (profile_token) (**profiles)[*token] = *profile_token;
  **session = *token;
  // Failing to get this lock does not fail the sign-in; require_owner_session sets the value again
  // on its next success.
  if (auto signed_in = backend.signed_in_business.lock()) **signed_in = business.id;
  return {};
}

}  // namespace

Result<Json> create_session(BackendState& backend, const Business& business,
                            const std::optional<std::string>& profile_token) {
  // Built before the session is opened, so a Workspace that cannot be built leaves no new session
  // behind.
  Result<Json> workspace = build_workspace(backend, business);
  if (!workspace) return workspace.failure();
  Status opened = open_session(backend, business, profile_token);
  if (!opened) return opened.failure();
  return workspace;
}

Result<Json> create_session_reading_state(BackendState& backend, const Business& business,
                                          const std::optional<std::string>& profile_token) {
  Result<std::optional<Business>> stored = get_business(*backend.database, business.id);
  if (!stored) return stored.failure();
  // The caller's copy may be older than the store, and the business may be gone by now.
  if (!stored->has_value()) return fail(kBusinessNotFoundMessage);
  return create_session(backend, **stored, profile_token);
}

Result<std::string> create_session_text(BackendState& backend, const Business& business,
                                        const std::optional<std::string>& profile_token) {
  Result<std::string> workspace = workspace_text(backend, business);
  // The text's own failure is dropped and the business is read again with its state. No session
  // has been opened at this point, so the fallback opens the only one.
  if (!workspace) {
    Result<Json> answer = create_session_reading_state(backend, business, profile_token);
    if (!answer) return answer.failure();
    return write_json(*answer);
  }
  Status opened = open_session(backend, business, profile_token);
  if (!opened) return opened.failure();
  return workspace;
}

Result<Json> complete_sign_in(BackendState& backend, const std::string& email, const std::string& name,
                              const std::optional<std::string>& profile_token, const Json& details, bool via_google) {
  // This one form serves the comparison, the record, the lookup and the new business, so they all
  // agree on the account.
  const std::string account = normalize_email(email);
  Result<std::optional<std::string>> owner = device_owner_email(backend);
  if (!owner) return owner.failure();
  if (owner->has_value() && **owner != account) return fail(installation_locked_message(**owner));
  // device_owner_email has already tried the store's primary business, so none here means that no
  // account exists yet. Binding comes before the business is created: if the creation fails, the
  // same e-mail can sign in again.
  if (!owner->has_value()) {
    Status bound = bind_device_owner(device_owner_record_path(backend), backend.portal->installation_id, account);
    if (!bound) return bound.failure();
  }

  Result<std::optional<Business>> existing = find_business_by_email(*backend.database, account);
  if (!existing) return existing.failure();
  if (existing->has_value()) return create_session(backend, **existing, profile_token);
  Result<Business> created = create_signed_in_business(backend, account, name, details, via_google);
  if (!created) return created.failure();
  return create_session(backend, *created, profile_token);
}

Result<SignedInSession> require_owner_session(BackendState& backend, bool with_state) {
  std::string token;
  {
    // The token is copied and the lock released at the end of the block, so a sign-in or sign-out
    // need not wait for the lookups below.
    auto session = backend.session_token.lock();
    if (!session || !(*session)->has_value()) return fail(kPleaseSignInMessage);
    token = ***session;
  }
  Result<std::optional<SignedInSession>> found = current_session(*backend.database, token, with_state);
  if (!found) return found.failure();
  // A token still held in memory whose session the store no longer gives is answered as signed
  // out.
  if (!found->has_value()) return fail(kPleaseSignInMessage);
  Result<std::optional<std::string>> owner = device_owner_email(backend);
  if (!owner) return owner.failure();
  // An installation without an owner is refused like a wrong account. Both e-mails are normalized,
  // so a difference in written form alone does not refuse the owner.
  if (!owner->has_value() || normalize_email((*found)->business.email) != normalize_email(**owner)) {
    return fail(kOwnerAccountRequiredMessage);
  }
  // A sign-out, or a sign-in after it, may have come while the session was
  // looked up: the check holds only while its session is still the current
  // one, and an ended session is never made current again.
  {
    auto session = backend.session_token.lock();
    // An emptied session also differs from `token`. If "a" was copied above and a sign-in has
    // since made "b" current, this call is refused.
    if (!session || **session != token) return fail(kPleaseSignInMessage);
    // Written while the session lock is still held, so it cannot overwrite the business of a newer
    // sign-in.
    if (auto signed_in = backend.signed_in_business.lock()) **signed_in = (*found)->business.id;
  }
  return std::move(**found);
}

}  // namespace quorin
