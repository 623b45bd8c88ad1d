// The sign-in's written answer: byte for byte the Workspace that sign_in
// gives, written out, for stored states in every form, with changes pending
// on the stored text, through the portal, and for every refusal; and the
// session it opens is the one the next call uses.
#include <gtest/gtest.h>

#include "accounts/account_fixture.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "db/workspace_text.h"
#include "support/stored_state_forms.h"

namespace quorin {
namespace {

using testing::kOwner;
using testing::kPortalPassword;
using testing::kStoredStateForms;

constexpr const char* kMasterPassword = "master-pass-1";

class SignInText : public testing::AccountRoutes {
 protected:
  // The answer of each road, from signed out, written out or as its failure.
  std::string value_answer(const Json& body) {
    sign_out_now();
    ApiResult answer = login(body);
    return answer ? write_json(*answer) : "failure: " + answer.error();
  }
  std::string text_answer(const Json& body) {
    sign_out_now();
    Result<std::string> answer = sign_in_text(*backend_, body, SignInKind::Login, testing::test_trust());
    return answer ? *answer : "failure: " + answer.error();
  }
  void sign_out_now() { ASSERT_TRUE(call("logout")); }
  static Json owner_login(const std::string& password = kMasterPassword) {
    return {{"email", kOwner}, {"password", password}};
  }
};

TEST_F(SignInText, EqualsTheWrittenWorkspaceForEveryStoredForm) {
  const std::string id = owner_with_master_password(kMasterPassword)["id"];
  for (const char* state : kStoredStateForms) {
    ASSERT_TRUE(save_workspace_state(*backend_->database, id, state));
    const std::string expected = value_answer(owner_login());
    EXPECT_EQ(text_answer(owner_login()), expected) << state;
    ApiResult read = call("workspace");
    const bool refused = expected.starts_with("failure: ");
    EXPECT_EQ(read ? write_json(*read) : "failure: " + read.error(), refused ? "failure: Please sign in" : expected)
        << "the session opened, and only that, is the one the next call uses: " << state;
  }
}

TEST_F(SignInText, TakesInChangesPendingOnTheStoredText) {
  const std::string id = owner_with_master_password(kMasterPassword)["id"];
  backend_->database->pending_changes_from_bytes = 0;
  // A change far smaller than half the state: a fold is not yet due, so
  // nothing folds it behind the test's back.
  ASSERT_TRUE(save_workspace_state(*backend_->database, id,
                                   R"({"note":")" + std::string(400, 'n') +
                                       R"(","orders":[{"id":"o1"}],"settings":{"name":"Acme"}})"));
  ASSERT_TRUE(login(owner_login()));
  const Json read = *call("workspace");
  ApiResult committed = call("db/commit-changes",
                             Json{{"revision", read["revision"]},
                                  {"view", read["view"]},
                                  {"changes", Json::parse(R"({"lists":{"orders":[[0,1],{"put":[{"id":"o2"}]}]}})")}});
  ASSERT_TRUE(committed) << committed.error();
  {
    std::lock_guard guard(backend_->database->lock);
    ASSERT_EQ(read_stored_workspace(*backend_->database, id)->pending.count, 1) << "the change is kept pending";
  }

  const std::string answer = text_answer(owner_login());
  EXPECT_EQ(answer, value_answer(owner_login()));
  EXPECT_NE(answer.find(R"("orders":[{"id":"o1"},{"id":"o2"}])"), std::string::npos) << answer;
  EXPECT_NE(answer.find(R"("revision":)" + std::to_string((*committed)["revision"].get<int64_t>()) + ","),
            std::string::npos)
      << answer;
}

TEST_F(SignInText, AnswersThePortalRoadAndEveryRefusalAlike) {
  ASSERT_TRUE(sign_up(sign_up_form()));
  EXPECT_EQ(text_answer({{"email", kOwner}, {"password", kPortalPassword}}),
            value_answer({{"email", kOwner}, {"password", kPortalPassword}}))
      << "before the master password is set, the portal answers";
  ASSERT_TRUE(call("master-password", Json{{"password", kMasterPassword}, {"confirm", kMasterPassword}}));
  const Json refused[] = {
      owner_login("wrong-password"),
      Json{{"email", kOwner}},
      Json{{"email", "other@coolair.lk"}, {"password", kMasterPassword}},
      Json::object(),
      Json(nullptr),
  };
  for (const Json& body : refused) {
    const std::string expected = value_answer(body);
    ASSERT_EQ(expected.rfind("failure: ", 0), 0u) << body;
    EXPECT_EQ(text_answer(body), expected) << body;
  }
  EXPECT_EQ(call("workspace").error(), "Please sign in") << "a refusal opens no session";
}

}  // namespace
}  // namespace quorin
