#include "main/route_documents.h"

#include "backups/backup_time.h"
#include "db/store.h"
#include "main/route_workspace.h"
#include "main/workspace_payload.h"
#include "pdf/client_pass.h"
#include "pdf/report_request.h"

namespace quorin {
namespace {

constexpr const char* kClientNotFoundMessage = "Client not found";

}  // namespace

ApiResult pass_route(BackendState&, const RouteRequest& request) {
  std::optional<std::string> client_id = request.query ? query_value(*request.query, "id") : std::nullopt;
  if (!client_id) return fail(kClientNotFoundMessage);
  Result<Json> state = parse_stored_state(request.owner().business.state);
  if (!state) return state.failure();
  return client_pass_images(*state, *client_id);
}

ApiResult report_route(BackendState& backend, const RouteRequest& request) {
  // The PDF is made first and with no lock held: bad pages fail on their own
  // even for a work order that does not exist.
  Result<std::string> pdf = report_pdf_from_request(request.body);
  if (!pdf) return pdf.failure();
  const std::string order_id = body_member(request.body, "id").get<std::string>();
  const std::string report_at = format_utc_offset_millis(store_clock(*backend.database)());
  const std::string& business_id = request.owner().business.id;

  // The work order is changed inside the stored state in one transaction, so
  // a commit that lands while the pages are being drawn is kept.
  Json result;
  Status stored = update_workspace_state(*backend.database, business_id, [&](Json& state) -> Status {
    Result<Json> order = store_service_report(state, order_id, *pdf, report_at);
    if (!order) return order.failure();
    result = std::move(*order);
    return {};
  });
  if (!stored) return stored.failure();
  check_automatic_backup(backend, business_id);

  Result<std::optional<Business>> business = get_business(*backend.database, business_id);
  if (!business) return business.failure();
  if (!business->has_value()) return fail(kWorkspaceNotFoundMessage);
  Result<Json> workspace = build_workspace(backend, **business);
  if (!workspace) return workspace.failure();
  Json answer = Json::object();
  answer["workspace"] = std::move(*workspace);
  answer["result"] = std::move(result);
  return answer;
}

}  // namespace quorin
