// The workspace read's written answer: the same text as the route's answer
// written out, for stored states in every form, before and after a commit of
// changes, and the same refusal when nobody is signed in.
#include <gtest/gtest.h>

#include "backend/backend_fixture.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "main/route_workspace.h"
#include "support/stored_state_forms.h"

namespace quorin::testing {
namespace {

class WorkspaceAnswerTextTest : public BackendTest {
 protected:
  // The route's answer written out, or its failure text.
  std::string route_answer() {
    ApiResult answer = call("workspace");
    return answer ? write_json(*answer) : "failure: " + answer.error();
  }
  std::string text_answer() {
    Result<std::string> answer = workspace_answer_text(*backend_);
    return answer ? *answer : "failure: " + answer.error();
  }
};

TEST_F(WorkspaceAnswerTextTest, EqualsTheRouteAnswerForEveryStoredForm) {
  const Business owner = sign_in_owner();
  for (const char* state : kStoredStateForms) {
    ASSERT_TRUE(save_workspace_state(*backend_->database, owner.id, state));
    EXPECT_EQ(text_answer(), route_answer()) << state;
  }
}

TEST_F(WorkspaceAnswerTextTest, FollowsCommitsOfChangesAndOtherWriters) {
  const Business owner = sign_in_owner(R"({"orders":[{"id":"o1"}],"settings":{"name":"Acme"}})");
  ASSERT_EQ(text_answer(), route_answer());
  const Json read = *call("workspace");
  ASSERT_TRUE(call("db/commit-changes",
                   Json{{"revision", read["revision"]},
                        {"view", read["view"]},
                        {"changes", Json::parse(R"({"lists":{"orders":[[0,1],{"put":[{"id":"o2"}]}]}})")}}));
  EXPECT_EQ(text_answer(), route_answer());
  EXPECT_NE(text_answer().find(R"("orders":[{"id":"o1"},{"id":"o2"}])"), std::string::npos);
  ASSERT_TRUE(save_workspace_state(*backend_->database, owner.id, R"({"orders":[]})"));
  EXPECT_EQ(text_answer(), route_answer());
}

TEST_F(WorkspaceAnswerTextTest, RefusesAsTheRouteDoesWhenNobodyIsSignedIn) {
  add_business(kOwnerEmail);
  const std::string refused = route_answer();
  ASSERT_EQ(refused.rfind("failure: ", 0), 0u) << refused;
  EXPECT_EQ(text_answer(), refused);
}

}  // namespace
}  // namespace quorin::testing
