// Changes to part of a stored state run as one read-modify-write: a failure
// leaves the state as it was, and a commit stored before the change is kept.
#include <gtest/gtest.h>

#include "backend/backend_fixture.h"
#include "db/store.h"
#include "db/workspace_state.h"

namespace quorin::testing {
namespace {

Status set_company_name(Json& state) {
  state["settings"]["name"] = "Changed";
  return {};
}

TEST_F(BackendTest, UpdateChangesTheLatestStoredState) {
  Business owner = sign_in_owner(R"({"settings":{"name":"Acme"}})");
  // A commit lands after the route read the state for its slow work.
  ASSERT_TRUE(call("db/commit-state", Json{{"state", {{"orders", Json::array({Json{{"id", "o1"}}})}, {"settings", {{"name", "Acme"}}}}}}).ok());
  ASSERT_TRUE(update_workspace_state(*backend_->database, owner.id, set_company_name).ok());
  EXPECT_EQ(stored_state(owner.id), R"({"orders":[{"id":"o1"}],"settings":{"name":"Changed"}})");
}

TEST_F(BackendTest, UpdateFailuresLeaveTheStateAsItWas) {
  Business owner = sign_in_owner(R"({"b":1,"a":2})");
  ASSERT_TRUE(save_workspace_state(*backend_->database, owner.id, R"({"b":1,"a":2})").ok());

  Status refused = update_workspace_state(*backend_->database, owner.id, [](Json& state) -> Status {
    state["a"] = 3;
    return fail("Refused by the route");
  });
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Refused by the route");
  EXPECT_EQ(stored_state(owner.id), R"({"b":1,"a":2})");

  Status missing = update_workspace_state(*backend_->database, new_uuid(), set_company_name);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Workspace not found");

  ASSERT_TRUE(save_workspace_state(*backend_->database, owner.id, "{oops").ok());
  Status unreadable = update_workspace_state(*backend_->database, owner.id, set_company_name);
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), unreadable_state_message("its text is damaged at line 1 column 2"));
  EXPECT_EQ(stored_state(owner.id), "{oops");
}

}  // namespace
}  // namespace quorin::testing
