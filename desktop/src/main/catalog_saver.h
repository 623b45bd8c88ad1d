#pragma once
// The one body of the four catalog commands: admits only the signed-in
// device owner, checks the business id and the catalog's size, parses the
// catalog and merges it into the signed-in business's stored state in place
// of that catalog's collections.

#include <memory>
#include <string>

#include "base/json.h"
#include "base/result.h"
#include "db/store.h"
#include "main/backend_state.h"
#include "shell/ipc.h"

namespace quorin {

inline constexpr const char* kBackendStateUnavailableMessage = "Backend state unavailable";
inline constexpr const char* kInvalidCatalogMessage = "Invalid Catalog";
inline constexpr size_t kMaxCatalogBytes = 134'217'728;
inline constexpr size_t kBusinessIdBytes = 36;

// `kind` is "people", "registry", "services" or "products". The business id
// must be 36 characters of "-" and hexadecimal digits and name the signed-in
// business (letter case aside); the catalog at most 128 MiB of JSON.
Status save_catalog(const std::shared_ptr<BackendState>& backend, const std::string& business_id,
                    const std::string& catalog, const std::string& kind);

// The same catalog given as the changes it makes to the business's state in
// the view named by `revision` and `view` (db/state_changes.h,
// db/handed_views.h), after the same checks of who saves and the business
// id: they may set or rebuild only the kind's own members and remove none
// ("Invalid Catalog" otherwise, as for a revision that is not an integer or
// a view that is not a text), and are stored as a commit of changes stores
// them, refused with the stale-revision message once the state has moved on.
// Gives the name of the state stored.
Result<ViewName> save_catalog_changes(const std::shared_ptr<BackendState>& backend, const std::string& business_id,
                                      const Json& revision, const Json& view, Json changes, const std::string& kind);

// The same on the pool for blocking work, so a large catalog never holds up
// the windows; answers null or the saver's message.
void save_catalog_on_pool(std::shared_ptr<BackendState> backend, std::string business_id, std::string catalog,
                          std::string kind, IpcResponder responder);

}  // namespace quorin
