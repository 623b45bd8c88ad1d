#include "main/catalog_saver.h"

#include <algorithm>
#include <cctype>

#include "db/workspace_state.h"
#include "main/owner_session.h"
#include "main/pending_fold.h"
#include "main/pool_task.h"

namespace quorin {
namespace {

bool valid_business_id(const std::string& id) {
  return id.size() == kBusinessIdBytes &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return c == '-' || std::isxdigit(c); });
}

bool same_id_ignoring_case(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

Status save_catalog(const std::shared_ptr<BackendState>& backend, const std::string& business_id,
                    const std::string& catalog, const std::string& kind) {
  if (!backend) return fail(kBackendStateUnavailableMessage);
  // The store reads the state itself, under its lock.
  Result<SignedInSession> owner = require_owner_session(*backend, false);
  if (!owner) return owner.failure();
  if (!valid_business_id(business_id) || catalog.size() > kMaxCatalogBytes) return fail(kInvalidCatalogMessage);
  // The catalog goes to the signed-in business, never to one the caller names.
  if (!same_id_ignoring_case(business_id, owner->business.id)) return fail(kInvalidCatalogMessage);
  Result<Json> parsed = read_json(catalog);
  if (!parsed) return parsed.failure();
  Result<CommittedChanges> stored = store_catalog(*backend->database, owner->business.id, kind, std::move(*parsed));
  if (!stored) return stored.failure();
  // The answer goes first; the state's pending changes are written into it after.
  if (stored->fold_due) fold_pending_changes_later(backend->database, owner->business.id);
  return {};
}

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
