/*
 * Posts JSON to the portal and reduces whatever comes back to parsed JSON or one failure message.
 * portal_request checks the base address, sends the body and passes status and body to
 * read_portal_answer, which sorts error statuses, unreadable bodies and explicit refusals. The
 * portal's own words are preferred over a general message wherever the answer holds them.
 */
#include "portal/portal_request.h"

namespace quorin {
namespace {

std::optional<std::string> text_member(const Json& answer, const char* name) {
  if (!answer.is_object()) return std::nullopt;
  auto member = answer.find(name);
  if (member == answer.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

// A refusal in the portal's own words is a check of what was sent when the
// status says the credentials (401) or the account (409) were refused.
Failure refusal(long status, std::string_view body) {
  Result<Json> parsed = read_json(body);
  // An error page need not be JSON. An empty object stands in for it, so no words are found and
  // the status decides the message.
  Json answer = parsed ? *parsed : Json::object();
  if (std::optional<std::string> text = portal_status_text(text_member(answer, "error"), answer)) {
    // A 403 with a text shows the same words as a 401 would, but without the check code.
    return status == 401 || status == 409 ? refuse(RefusalCode::check, std::move(*text)) : fail(std::move(*text));
  }
  std::string code = std::to_string(status);
  if (status == 502 || status == 503 || status == 504) {
    return fail("The Quorin portal is unavailable (HTTP " + code + ").");
  }
  return fail("Portal request failed (" + code + ")");
}

// "success": false marks a refusal under any status; other values do not.
bool is_refusal(const Json& answer) {
  if (!answer.is_object()) return false;
  auto success = answer.find("success");
  return success != answer.end() && success->is_boolean() && !success->get<bool>();
}

}  // namespace

std::optional<std::string> portal_status_text(const std::optional<std::string>& error, const Json& answer) {
  if (error) return error;
  return text_member(answer, "status");
}

Result<Json> read_portal_answer(long status, std::string_view body) {
  // The status is judged before the body is parsed, so a 503 with an HTML page is reported as
  // unavailable and not as unreadable.
  if (status >= 400) return refusal(status, body);
  Result<Json> answer = read_json(body);
  if (!answer) return fail("The portal returned an unreadable response (HTTP " + std::to_string(status) + ").");
  if (is_refusal(*answer)) {
    // {"success": false, "status": "Expired"} fails with "Expired"; without either text the
    // general message is used.
    return fail(portal_status_text(text_member(*answer, "error"), *answer).value_or(kPortalRequestFailedMessage));
  }
  return answer;
}

Result<Json> portal_request(const PortalState& portal, const std::string& path, const Json& body,
                            const std::optional<std::string>& token, const HttpsTrust& trust) {
  const std::string& base = portal.config.base;
  if (base.empty()) return fail(kPortalUrlMissingMessage);
  if (!base.starts_with("https://")) return fail(kPortalRequiresHttpsMessage);

  HttpsRequest request;
  request.method = "POST";
  // The two are joined as they are: the base has lost its trailing slashes in load_portal_state,
  // and `path` must bring its own leading one.
  request.url = base + path;
  request.headers = {{"Content-Type", "application/json"}};
  if (token) request.headers.emplace_back("Authorization", "Bearer " + *token);
  request.body = write_json(body);
  request.timeout = kPortalTimeout;
  request.max_answer_bytes = kMaxPortalAnswerBytes;

  Result<HttpsResponse> response = https_request(request, trust);
  // Whatever made the request fail, the user sees this one message.
  if (!response) return fail(kPortalUnreachableMessage);
  return read_portal_answer(response->status, response->body);
}

}  // namespace quorin
