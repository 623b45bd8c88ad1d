/*
 * Saves one catalog of the signed-in business, handed over either as whole JSON text or as changes
 * against a named view of the state. Both ways pass through catalog_owner first, and the store is
 * then given the business id of the session, so the caller's id serves only as a check. Each step
 * returns its failure at once, so nothing reaches the store until the checks here have passed.
 * When a commit reports that a fold is due, it is queued only after that commit succeeded.
 */
#include "main/catalog_saver.h"

#include <algorithm>
#include <cctype>

#include "base/encoding.h"
#include "db/store.h"
#include "main/owner_session.h"
#include "main/pending_fold.h"
#include "main/pool_task.h"

namespace quorin {
namespace {

// Checks length and characters only, not where the hyphens stand: 36 hyphens would pass here and
// then fail the comparison with the session's business. The unsigned char parameter matters, since
// std::isxdigit is undefined for negative values.
bool valid_business_id(const std::string& id) {
  return id.size() == kBusinessIdBytes &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return c == '-' || std::isxdigit(c); });
}

// The signed-in owner's business, when the id names it.
Result<SignedInSession> catalog_owner(const std::shared_ptr<BackendState>& backend, const std::string& business_id) {
  // Must come before the dereference below: the pointer is null while no state is registered.
  if (!backend) return fail(kBackendStateUnavailableMessage);
  // The store reads the state itself, under its lock.
  Result<SignedInSession> owner = require_owner_session(*backend, false);
  if (!owner) return owner.failure();
  // The catalog goes to the signed-in business, never to one the caller names.
  if (!valid_business_id(business_id) || !equal_ignoring_ascii_case(business_id, owner->business.id)) {
    return fail(kInvalidCatalogMessage);
  }
  return owner;
}

// Whether the changes touch only the members the catalog carries, and remove none.
bool within_catalog(const StateChanges& changes, const std::vector<std::string_view>& members) {
  // Compares names exactly, so a member spelled in another letter case counts as outside the
  // catalog.
  const auto carried = [&](const std::string& member) {
    return std::find(members.begin(), members.end(), member) != members.end();
  };
  // Both kinds of change have to pass: one carried member set together with one foreign list gives
  // false. An empty set of changes gives true, because all_of holds for an empty range.
  return changes.remove.empty() &&
         std::all_of(changes.set.begin(), changes.set.end(), [&](const auto& set) { return carried(set.first); }) &&
         std::all_of(changes.lists.begin(), changes.lists.end(), [&](const auto& list) { return carried(list.first); });
}

}  // namespace

Status save_catalog(const std::shared_ptr<BackendState>& backend, const std::string& business_id,
                    const std::string& catalog, const std::string& kind) {
  Result<SignedInSession> owner = catalog_owner(backend, business_id);
  if (!owner) return owner.failure();
  // Measured in bytes and before parsing, so an oversized text costs no parse. Exactly 134,217,728
  // bytes is still accepted; one more is refused.
  if (catalog.size() > kMaxCatalogBytes) return fail(kInvalidCatalogMessage);
  Result<Json> parsed = read_json(catalog);
  if (!parsed) return parsed.failure();
  // The kind is not checked in this routine; it goes to the store as given, unlike in
  // save_catalog_changes.
  Result<CommittedChanges> stored = store_catalog(*backend->database, owner->business.id, kind, std::move(*parsed));
  if (!stored) return stored.failure();
  // The answer goes first; the state's pending changes are written into it after.
  if (stored->fold_due) fold_pending_changes_later(backend->database, owner->business.id);
  return {};
}

Result<ViewName> save_catalog_changes(const std::shared_ptr<BackendState>& backend, const std::string& business_id,
                                      const Json& revision, const Json& view, Json changes, const std::string& kind) {
  Result<SignedInSession> owner = catalog_owner(backend, business_id);
  if (!owner) return owner.failure();
  // The kind decides which members may be touched, so an unknown one, which yields no members, is
  // refused before the changes are read.
  const std::vector<std::string_view> members = catalog_kind_members(kind);
  if (members.empty()) return fail(kUnknownCatalogKindMessage);
  const std::optional<ViewName> name = read_view_name(revision, view);
  if (!name) return fail(kInvalidCatalogMessage);
  Result<StateChanges> read = read_state_changes(std::move(changes));
  if (!read) return read.failure();
  // Has to precede the commit, which is not told the kind and so cannot hold the changes to this
  // catalog's members.
  if (!within_catalog(*read, members)) return fail(kInvalidCatalogMessage);
  Result<CommittedChanges> stored =
      commit_state_changes(*backend->database, owner->business.id, *name, std::move(*read));
  if (!stored) return stored.failure();
  if (stored->fold_due) fold_pending_changes_later(backend->database, owner->business.id);
  return stored->name;
}

// Takes its arguments by value and moves them into the task, which may run after this call has
// returned.
void save_catalog_on_pool(std::shared_ptr<BackendState> backend, std::string business_id, std::string catalog,
                          std::string kind, IpcResponder responder) {
  answer_on_blocking_pool(
      "save_catalog", std::move(responder),
      [backend = std::move(backend), business_id = std::move(business_id), catalog = std::move(catalog),
       kind = std::move(kind)]() -> Result<Json> {
        Status saved = save_catalog(backend, business_id, catalog, kind);
        if (!saved) return saved.failure();
        return Json(nullptr);
      });
}

}  // namespace quorin
