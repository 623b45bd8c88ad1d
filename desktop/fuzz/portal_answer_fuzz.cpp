// The portal's answers: a status and a body read into the answer or the
// message the user sees, then the accounts read from an answer. The input is
// the status, a line break and the body.
#include "base/json.h"
#include "db/store.h"
#include "fuzz_input.h"
#include "portal/portal_account.h"
#include "portal/portal_request.h"

namespace quorin::fuzz {
namespace {

bool says_refused(const Json& answer) {
  if (!answer.is_object()) return false;
  auto success = answer.find("success");
  return success != answer.end() && success->is_boolean() && !success->get<bool>();
}

// Whether the portal's own words for a refusal (its "error" text, else its
// "status" text) are empty: the user's message is then empty too, and the
// interface shows its own.
bool says_nothing(const Result<Json>& parsed) {
  if (!parsed || !parsed->is_object()) return false;
  for (const char* words : {"error", "status"}) {
    auto text = parsed->find(words);
    if (text != parsed->end() && text->is_string()) return text->get_ref<const std::string&>().empty();
  }
  return false;
}

// An account read from an answer is its user with the answer's profile token.
void check_account(const Result<Json>& account, const Json& answer, const char* refusal) {
  if (!account) {
    check(account.error() == refusal);
    return;
  }
  check(account->is_object() && account->at("id") == answer.at("user").at("id"));
  if (answer.contains("profileToken")) check(account->at("profileToken") == answer.at("profileToken"));
}

}  // namespace
}  // namespace quorin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin;
  std::optional<fuzz::StatusAndBody> input = fuzz::status_and_body(fuzz::text_of(data, size));
  if (!input) return 0;
  Result<Json> answer = read_portal_answer(input->status, input->body);
  Result<Json> parsed = read_json(input->body);
  if (!answer) {
    fuzz::check(!answer.error().empty() || fuzz::says_nothing(parsed));
    fuzz::check(input->status >= 400 || !parsed || fuzz::says_refused(*parsed));
    return 0;
  }
  fuzz::check(input->status < 400 && parsed && *parsed == *answer && !fuzz::says_refused(*answer));
  const Json* user = answer->is_object() && answer->contains("user") ? &(*answer)["user"] : nullptr;
  const Json* email = user && user->is_object() && user->contains("email") ? &(*user)["email"] : nullptr;
  // Sent for the e-mail the answer names, and for another.
  for (const std::string& sent : {email && email->is_string() ? normalize_email(email->get<std::string>()) : "",
                                  std::string("owner@example.com")}) {
    fuzz::check_account(read_portal_account(*answer, sent), *answer, kInvalidAccountMessage);
  }
  fuzz::check_account(read_google_account(*answer), *answer, kInvalidGoogleAccountMessage);
  return 0;
}
