// The route table of the backend: the one place where routes are registered.
#include "main/api_dispatch.h"
#include "main/route_workspace.h"

namespace quorin {

const std::vector<ApiRoute>& api_routes() {
  static const std::vector<ApiRoute> routes = {
      {"workspace", true, workspace_route},
      {"db/commit-state", true, commit_state_route},
      {"guide", true, guide_route},
      {"request-draft", true, request_draft_route},
  };
  return routes;
}

}  // namespace quorin
