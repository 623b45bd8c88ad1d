#include "main/workspace_payload.h"

#include "db/flags.h"

namespace quorin {
namespace {

constexpr const char* kCollectionsMadePresent[] = {"products", "equipment", "serviceZones"};

Result<Json> assemble_workspace(BackendState& backend, const Business& business, bool needs_company_setup, Json state) {
  if (state.is_object()) {
    for (const char* key : kCollectionsMadePresent) {
      if (!state.contains(key)) state[key] = Json::array();
    }
  }
  Result<std::optional<std::string>> avatar = get_owner_avatar(*backend.database, business.id);
  if (!avatar) return avatar.failure();

  Json workspace = Json::object();
  workspace["id"] = business.id;
  workspace["email"] = business.email;
  workspace["owner"] = business.name;
  workspace["ownerAvatar"] = avatar->has_value() ? Json(**avatar) : Json(nullptr);
  workspace["guideSeen"] = business.guide_seen != 0;
  workspace["version"] = backend.app_version;
  workspace["needsMasterPassword"] = business.master_password_set == 0;
  workspace["needsCompanySetup"] = needs_company_setup;
  workspace["state"] = std::move(state);
  workspace["revision"] = business.revision;
  return workspace;
}

}  // namespace

Result<Json> build_workspace(BackendState& backend, const Business& business) {
  Result<bool> needs_company_setup = get_google_setup_pending(*backend.database, business.id);
  if (!needs_company_setup) return needs_company_setup.failure();
  Result<Json> state = read_json(business.state);
  if (!state) return state.failure();
  return assemble_workspace(backend, business, *needs_company_setup, std::move(*state));
}

Result<Json> build_workspace(BackendState& backend, const Business& business, Json parsed_state) {
  Result<bool> needs_company_setup = get_google_setup_pending(*backend.database, business.id);
  if (!needs_company_setup) return needs_company_setup.failure();
  return assemble_workspace(backend, business, *needs_company_setup, std::move(parsed_state));
}

}  // namespace quorin
