/*
 * Takes a request from its raw path to its handler: the path is trimmed and split, looked up in
 * the route table, checked against the session if the route is guarded, and run. The two lookup
 * functions serve handlers that read the request's query and body.
 */
#include "main/api_dispatch.h"

#include "base/encoding.h"
#include "google_login/authorization_url.h"
#include "main/owner_session.h"

namespace quorin {
namespace {

const ApiRoute* find_route(std::string_view path) {
  for (const ApiRoute& route : api_routes()) {
    if (route.path == path) return &route;
  }
  return nullptr;
}

}  // namespace

const Json& body_member(const Json& body, const char* name) {
  // Static, so the returned reference stays valid after the call; otherwise the reference points
  // into the body and lives no longer than it.
  static const Json null_value;
  if (!body.is_object()) return null_value;
  auto member = body.find(name);
  return member == body.end() ? null_value : *member;
}

std::optional<std::string> query_value(std::string_view query, std::string_view name) {
  const auto decoded = [](std::string_view text) { return with_invalid_utf8_replaced(form_decode(text)); };
  while (true) {
    const size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    if (!pair.empty()) {
      const size_t equals = pair.find('=');
      const std::string_view key = pair.substr(0, equals);
      // A name without "=", such as "flag", yields empty text, not none.
      const std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
      if (decoded(key) == name) return decoded(value);
    }
    if (end == std::string_view::npos) return std::nullopt;
    query.remove_prefix(end + 1);
  }
}

ApiResult dispatch_api(BackendState& backend, std::string_view path, std::optional<Json> body) {
  const size_t start = path.find_first_not_of('/');
  path.remove_prefix(start == std::string_view::npos ? path.size() : start);
  std::optional<std::string> query;
  if (const size_t mark = path.find('?'); mark != std::string_view::npos) {
    // "guide?" gives an empty query, while "guide" gives none.
    query = std::string(path.substr(mark + 1));
    path = path.substr(0, mark);
  }
  // RouteRequest refers to this object, so it must outlive the handler call below.
  Json request_body = body && !body->is_null() ? std::move(*body) : Json::object();

  const ApiRoute* route = find_route(path);
  if (route == nullptr) return fail("Unknown endpoint: " + std::string(path));
  RouteRequest request{request_body, std::move(query), std::nullopt};
  if (route->guarded) {
    // Runs before the handler, so a refused request has no effect through it.
    Result<SignedInSession> session = require_owner_session(backend, route->owner_row == OwnerRow::with_state);
    if (!session) return session.failure();
    request.session = std::move(*session);
  }
  return route->handler(backend, request);
}

}  // namespace quorin
