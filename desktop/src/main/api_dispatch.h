#pragma once
// The backend's route dispatcher. A request path loses every leading "/" and
// is split at its first "?" into the route path and the query; the route path
// is looked up byte for byte in the route table; a guarded route first passes
// the owner-session guard, whose message is then the answer. Every outcome is
// an ApiResult: a JSON value, or the one sentence the interface shows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "db/store.h"
#include "main/backend_state.h"

namespace quorin {

using ApiResult = Result<Json>;

// A request as a route sees it.
struct RouteRequest {
  // {} when the interface sent none or null. The request owns it alone: a
  // route may take members out of it.
  Json& body;
  std::optional<std::string> query;          // the text after the first "?", if any
  std::optional<SignedInSession> session;    // set for every guarded route
  // The session of a guarded route.
  const SignedInSession& owner() const { return *session; }
};

using RouteHandler = ApiResult (*)(BackendState& backend, const RouteRequest& request);

// What the guard of a guarded route loads of the signed-in business: the
// state only for the routes that read it (it may be tens of megabytes).
enum class OwnerRow { with_state, without_state };

struct ApiRoute {
  std::string_view path;
  bool guarded;  // require_owner_session runs before the handler
  RouteHandler handler;
  OwnerRow owner_row = OwnerRow::with_state;
};

// The route table, built into the program: every route is registered in
// api_routes.cpp and nowhere else.
const std::vector<ApiRoute>& api_routes();

// Runs the request's route on the calling thread and gives its answer; a
// path that names no route fails with "Unknown endpoint: <route path>".
ApiResult dispatch_api(BackendState& backend, std::string_view path, std::optional<Json> body);

// The form-decoded value of the first pair named `name` in a query text
// ("a=1&b=x%20y"; "+" reads as a space), names and values read as UTF-8 with
// each invalid sequence replaced by U+FFFD; none when no pair has that name.
std::optional<std::string> query_value(std::string_view query, std::string_view name);

// A body member by name; null when it is absent or the body is not an object.
const Json& body_member(const Json& body, const char* name);

}  // namespace quorin
