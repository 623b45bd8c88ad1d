#pragma once
// The document routes: "pass" answers the QR and Code 128 images of a regular
// client's pass; "report" turns the interface's JPEG pages into the service
// report PDF and stores it on its work order. Both are guarded.

#include "main/api_dispatch.h"

namespace quorin {

ApiResult pass_route(BackendState& backend, const RouteRequest& request);
ApiResult report_route(BackendState& backend, const RouteRequest& request);

}  // namespace quorin
