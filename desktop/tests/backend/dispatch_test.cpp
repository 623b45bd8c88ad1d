// Route dispatch: path framing, the guard in front of owner-only routes, and
// the exact messages of bad requests.
#include <gtest/gtest.h>

#include "backend/backend_fixture.h"
#include "main/owner_session.h"
#include "owner/device_owner_record.h"

namespace quorin::testing {
namespace {

// Sends requests through call() as different callers and checks what each gets back. Owner is
// signed in, Foreign is signed in with an account other than the recorded device owner, Expired
// has a session the clock has outrun, and Nobody has none. The kRejected table feeds one
// parameterized test that prepares the caller, sends the request and then checks the message and
// that drafts, profile syncs and any captured state are untouched. The separate tests cover
// accepted path spellings, a JSON null body, the guard's record of the signed-in business and
// query decoding.
enum class Caller { Owner, Nobody, Foreign, Expired };

// A null `body` sends none at all, which is a different case from "{}". `message` is compared in
// full, including the path it quotes.
struct RejectedCase {
  const char* label;
  Caller caller;
  const char* path;
  const char* body;  // JSON text; null: no body
  const char* message;
};

// The rows also fix the order of checks: an unknown path is reported even when signed out, while a
// known route asks for sign-in before it looks at the body. Messages quote the path after framing:
// "/nothing-here?id=1" becomes "nothing-here", and "/updates/install" loses only its leading
// slash. A trailing slash, a capital letter or a leading space is kept, so such a path matches no
// route.
const RejectedCase kRejected[] = {
    {"trailing_slash", Caller::Owner, "workspace/", nullptr, "Unknown endpoint: workspace/"},
    {"capital_letter", Caller::Owner, "Workspace", nullptr, "Unknown endpoint: Workspace"},
    {"leading_space", Caller::Owner, " workspace", nullptr, "Unknown endpoint:  workspace"},
    {"unknown_with_slash_and_query", Caller::Owner, "/nothing-here?id=1", nullptr, "Unknown endpoint: nothing-here"},
    {"empty_path", Caller::Owner, "", nullptr, "Unknown endpoint: "},
    {"only_slashes", Caller::Owner, "///", nullptr, "Unknown endpoint: "},
    {"install_with_slash", Caller::Owner, "/updates/install", nullptr, "Unknown endpoint: updates/install"},
    {"unknown_while_signed_out", Caller::Nobody, "nothing-here", nullptr, "Unknown endpoint: nothing-here"},
    {"commit_without_body", Caller::Owner, "db/commit-state", nullptr, "Invalid workspace state"},
    {"commit_empty_body", Caller::Owner, "db/commit-state", "{}", "Invalid workspace state"},
    {"commit_array_state", Caller::Owner, "db/commit-state", R"({"state":[]})", "Invalid workspace state"},
    {"commit_text_state", Caller::Owner, "db/commit-state", R"({"state":"{}"})", "Invalid workspace state"},
    {"commit_null_state", Caller::Owner, "db/commit-state", R"({"state":null})", "Invalid workspace state"},
    {"commit_array_body", Caller::Owner, "db/commit-state", "[1]", "Invalid workspace state"},
    {"draft_without_body", Caller::Owner, "request-draft", nullptr, "Invalid request draft state"},
    {"draft_empty_body", Caller::Owner, "request-draft", "{}", "Invalid request draft state"},
    {"draft_array_body", Caller::Owner, "request-draft", "[]", "Invalid request draft state"},
    {"draft_text_dirty", Caller::Owner, "request-draft", R"({"dirty":"true"})", "Invalid request draft state"},
    {"draft_number_dirty", Caller::Owner, "request-draft", R"({"dirty":1})", "Invalid request draft state"},
    {"workspace_signed_out", Caller::Nobody, "workspace", nullptr, "Please sign in"},
    {"commit_signed_out", Caller::Nobody, "db/commit-state", R"({"state":{}})", "Please sign in"},
    {"guide_signed_out", Caller::Nobody, "/guide", nullptr, "Please sign in"},
    {"draft_signed_out", Caller::Nobody, "request-draft", R"({"dirty":true})", "Please sign in"},
    {"settings_draft_number_dirty", Caller::Owner, "settings-draft", R"({"dirty":1})", "Invalid settings draft state"},
    {"settings_draft_signed_out", Caller::Nobody, "settings-draft", R"({"dirty":true})", "Please sign in"},
    {"update_cancel_signed_out", Caller::Nobody, "updates/cancel", nullptr, "Please sign in"},
    {"bad_body_signed_out", Caller::Nobody, "db/commit-state", "[]", "Please sign in"},
    {"workspace_expired", Caller::Expired, "workspace", nullptr, "Please sign in"},
    {"workspace_foreign", Caller::Foreign, "workspace", nullptr, "Please sign in with this device's owner account."},
    {"commit_foreign", Caller::Foreign, "db/commit-state", R"({"state":{}})",
     "Please sign in with this device's owner account."},
    {"draft_foreign", Caller::Foreign, "request-draft", R"({"dirty":true})",
     "Please sign in with this device's owner account."},
};

// Lets GoogleTest name the failing row by its label.
void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.label; }

class RejectedRequest : public BackendTest, public ::testing::WithParamInterface<RejectedCase> {
 protected:
  // Signs in a business whose e-mail differs from the recorded device owner.
  void sign_in_foreign_business() {
    // With no record, the store's first account would be bound as device owner, and here that is
    // this very account. Writing the record for kOwnerEmail before any request keeps the two
    // apart.
    Business business = add_business("someone.else@example.org");
    ASSERT_TRUE(bind_device_owner(vendor_folder_ / kDeviceOwnerFileName, kInstallationId, kOwnerEmail).ok());
    ASSERT_TRUE(create_session(*backend_, business, std::nullopt).ok());
  }
};

TEST_P(RejectedRequest, AnswersTheMessageAndChangesNothing) {
  const RejectedCase& c = GetParam();
  std::optional<std::string> owner_state;
  std::string business_id;
  switch (c.caller) {
    case Caller::Owner:
      business_id = sign_in_owner().id;
      break;
    case Caller::Expired:
      business_id = sign_in_owner().id;
      // The session was opened at the earlier time; moving the fixture's clock this far makes the
      // guard refuse it.
      now_ += 43'200'000;
      break;
    case Caller::Foreign:
      sign_in_foreign_business();
      break;
    case Caller::Nobody:
      break;
  }
  // Taken before the request. Only Owner and Expired set business_id, so the other callers have no
  // state to compare.
  if (!business_id.empty()) owner_state = stored_state(business_id);

  // Stays empty for a null pointer, so the route sees a missing body and not a JSON null.
  std::optional<Json> body;
  if (c.body) body = Json::parse(c.body);
  ApiResult answer = call(c.path, body);
  ASSERT_FALSE(answer.ok()) << write_json(*answer);
  EXPECT_EQ(answer.error(), c.message);
  // Some refused rows send {"dirty":true}, so a handler that ran before the guard would show up
  // here as a set draft flag.
  EXPECT_FALSE(backend_->request_draft->load());
  EXPECT_FALSE(backend_->settings_draft->load());
  if (owner_state) {
    EXPECT_EQ(stored_state(business_id), *owner_state);
  }
  EXPECT_TRUE(profile_syncs_.empty());
}

// Labels become test name suffixes, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Routes, RejectedRequest, ::testing::ValuesIn(kRejected),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BackendTest, PathFramingReachesTheSameRoute) {
  Business owner = sign_in_owner();
  // Leading slashes are dropped in any number, and everything from the first question mark is
  // ignored, even further slashes and question marks: "/workspace?a/b?c" is "workspace".
  for (const char* path : {"workspace", "/workspace", "//workspace", "///workspace", "workspace?", "workspace?x=1&y",
                           "/workspace?a/b?c"}) {
    ApiResult answer = call(path);
    ASSERT_TRUE(answer.ok()) << path << ": " << answer.error();
    EXPECT_EQ((*answer)["id"], owner.id) << path;
  }
}

// Must give the same answer as the draft_without_body row, where no body is passed.
TEST_F(BackendTest, NullBodyCountsAsNone) {
  sign_in_owner();
  ApiResult answer = call("request-draft", Json(nullptr));
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Invalid request draft state");
}

TEST_F(BackendTest, GuardRefreshesTheSignedInBusiness) {
  Business owner = sign_in_owner();
  **backend_->signed_in_business.lock() = std::nullopt;
  // The session itself is still there, only the remembered business was cleared, so the call
  // passes the guard, which writes the id back.
  ASSERT_TRUE(call("workspace").ok());
  EXPECT_EQ(**backend_->signed_in_business.lock(), owner.id);
}

// Names are decoded before they are compared, and the first match wins. A name that is present
// without a value gives an empty string, while an absent one gives nullopt; callers can tell the
// two apart.
TEST(QueryValue, ReadsTheFirstFormDecodedPair) {
  struct Case {
    const char* query;
    const char* name;
    std::optional<std::string> value;
  };
  // Malformed escapes such as %zz stay as written. A cut-off sequence gives one replacement
  // character: %E2%82 before "(" is one, not two. Bytes that can never form a character are
  // replaced singly, so %C0%AF%ED%A0%80 gives five, and %F4%90%80%80, beyond the last code point,
  // gives four while the valid four bytes after it survive. In the last row the first name decodes
  // to "id" plus a replacement character, so it does not match and "yes" is found.
  const Case cases[] = {
      {"id=abc", "id", "abc"},
      {"x=1&id=a%20b+c", "id", "a b c"},
      {"id=first&id=second", "id", "first"},
      {"id", "id", ""},
      {"id=", "id", ""},
      {"i%64=encoded-name", "id", "encoded-name"},
      {"name=quorin-x.json&id=", "name", "quorin-x.json"},
      {"id=%zz%4", "id", "%zz%4"},
      {"other=1", "id", std::nullopt},
      {"", "id", std::nullopt},
      {"&&id=2", "id", "2"},
      // Decoded bytes that are not UTF-8 read as U+FFFD, a broken sequence once.
      {"id=%FF", "id", "\xEF\xBF\xBD"},
      {"id=caf%C3%A9+%E2%82%AC", "id", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"id=%E2%82(%E2%82", "id", "\xEF\xBF\xBD(\xEF\xBF\xBD"},
      {"id=%C0%AF%ED%A0%80", "id", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"id=%F4%90%80%80%F0%9F%98%80", "id", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"i%64%FF=no&id=yes", "id", "yes"},
  };
  for (const Case& c : cases) EXPECT_EQ(query_value(c.query, c.name), c.value) << c.query;
}

}  // namespace
}  // namespace quorin::testing
