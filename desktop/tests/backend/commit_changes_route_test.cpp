// The "db/commit-changes" route on a real store: its answer, its refusals
// (nothing stored by any of them), the profile sync and the backup check.
#include <gtest/gtest.h>

#include "backend/backend_fixture.h"
#include "db/statement.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "db/workspace_text.h"
#include "main/route_workspace.h"

namespace quorin::testing {
namespace {

// Drives the route as a signed-in owner whose store starts with the state below. A commit needs
// the revision and view name of the state it was built on: view() fetches both from the
// "workspace" route, and commit() adds a change set and a fixed result before calling the route.
// The tests then compare the stored text, the revision and what the fixture recorded in
// backup_checks_ and profile_syncs_. Both records stay empty when a commit is refused.
constexpr const char* kState = R"({"orders":[{"id":"o1"},{"id":"o2"}],"settings":{"name":"Acme","phone":"011"}})";

class CommitChangesTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    owner_ = sign_in_owner(kState);
  }
  // The name of the view the workspace read hands out.
  Json view() {
    // The answer is dereferenced unchecked, so this needs a signed-in owner.
    ApiResult workspace = call("workspace");
    return {{"revision", (*workspace)["revision"]}, {"view", (*workspace)["view"]}};
  }
  // Without `at` the current name is read just before the commit. Pass one taken earlier to commit
  // against an older state, or where no workspace read is possible.
  ApiResult commit(const Json& changes, std::optional<Json> at = std::nullopt) {
    Json body = at ? *at : view();
    body["changes"] = changes;
    body["result"] = {{"ok", 1}};
    return call("db/commit-changes", body);
  }
  // `name` is a copy; only its revision moves, the view name stays as it was.
  static Json later(Json name, int64_t by) {
    name["revision"] = name["revision"].get<int64_t>() + by;
    return name;
  }
  Business owner_;
};

TEST_F(CommitChangesTest, StoresTheChangesAndAnswersTheNextRevisionOfTheViewAndTheResult) {
  const Json before = view();
  // A list edit builds the new list from pieces in order: [1,2] keeps the old items from index 1
  // up to but not including 2, which is o2, and "put" adds o3. No range covers o1, so it is
  // dropped.
  ApiResult answer =
      commit(Json::parse(R"({"set":{"orderSequence":3},"lists":{"orders":[[1,2],{"put":[{"id":"o3"}]}]}})"), before);
  ASSERT_TRUE(answer.ok()) << answer.error();
  Json expected_answer = later(before, 1);
  expected_answer["result"] = {{"ok", 1}};
  EXPECT_EQ(*answer, expected_answer);
  // The stored text gains empty equipment, products and serviceZones lists that kState lacks, and
  // its keys are in alphabetical order.
  const std::string expected =
      R"({"equipment":[],"orderSequence":3,"orders":[{"id":"o2"},{"id":"o3"}],"products":[],"serviceZones":[],)"
      R"("settings":{"name":"Acme","phone":"011"}})";
  EXPECT_EQ(stored_state(owner_.id), expected);
  ApiResult read = call("workspace");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ((*read)["revision"], before["revision"].get<int64_t>() + 1);
  EXPECT_EQ((*read)["view"], before["view"]) << "a read names the state stored by the name its save was answered";
  EXPECT_EQ(write_json((*read)["state"]), expected);
  ASSERT_EQ(backup_checks_.size(), 1u);
  EXPECT_EQ(backup_checks_[0]["business"], owner_.id);
  EXPECT_EQ(write_json(backup_checks_[0]["state"]), expected);
  EXPECT_TRUE(profile_syncs_.empty());
}

TEST_F(CommitChangesTest, AMalformedBodyStoresNothing) {
  // Read up front so that the later bodies carry the current revision and view name. Their refusal
  // then comes from their shape, not from being stale.
  const Json at = view();
  const int64_t revision = at["revision"].get<int64_t>();
  const std::string held = at["view"].get<std::string>();
  // The last bodies are well-formed JSON that does not fit the state: the range 0 to 3 runs past
  // the two orders, "settings" is no list, and one change both sets and removes the same key.
  const Json bodies[] = {
      Json::object(),
      Json{{"changes", Json::object()}},
      Json{{"revision", "1"}, {"view", held}, {"changes", Json::object()}},
      Json{{"revision", 1.5}, {"view", held}, {"changes", Json::object()}},
      Json{{"revision", revision}, {"changes", Json::object()}},
      Json{{"revision", revision}, {"view", 7}, {"changes", Json::object()}},
      Json{{"revision", revision}, {"view", held}},
      Json{{"revision", revision}, {"view", held}, {"changes", Json::array()}},
      Json{{"revision", revision}, {"view", held}, {"changes", {{"lists", {{"orders", {{0, 3}}}}}}}},
      Json{{"revision", revision}, {"view", held}, {"changes", {{"lists", {{"settings", Json::array()}}}}}},
      Json{{"revision", revision}, {"view", held}, {"changes", {{"set", {{"settings", 1}}}, {"remove", {"settings"}}}}},
      Json::array({1}),
  };
  for (const Json& body : bodies) {
    ApiResult answer = call("db/commit-changes", body);
    ASSERT_FALSE(answer.ok()) << body;
    EXPECT_EQ(answer.error(), "Invalid workspace state") << body;
  }
  // Compared with kState itself, so even the empty lists a successful commit adds must not have
  // been written.
  EXPECT_EQ(stored_state(owner_.id), kState);
  EXPECT_EQ(view()["revision"], revision);
  EXPECT_TRUE(backup_checks_.empty());
  EXPECT_TRUE(profile_syncs_.empty());
}

TEST_F(CommitChangesTest, AStaleRevisionStoresNothing) {
  const Json at = view();
  // A second writer saves directly to the store, so `at` no longer names the stored state.
  ASSERT_TRUE(save_workspace_state(*backend_->database, owner_.id, R"({"orders":[]})"));
  ApiResult answer = commit(Json::parse(R"({"set":{"settings":{"name":"New"}}})"), at);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "The workspace changed while this action ran. Please try again.");
  EXPECT_EQ(stored_state(owner_.id), R"({"orders":[]})");
  EXPECT_TRUE(profile_syncs_.empty());
  EXPECT_TRUE(backup_checks_.empty());
}

TEST_F(CommitChangesTest, TheGuardComesFirst) {
  ASSERT_TRUE(call("logout").ok());
  // The name is made up because view() cannot be used after logout. The sign-in message must win
  // over any complaint about the revision or view.
  ApiResult answer = commit(Json::object(), Json{{"revision", 1}, {"view", "0123456789abcdef"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Please sign in");
}

TEST_F(CommitChangesTest, SigningOutLeavesTheStoredTextWhole) {
  Database& db = *backend_->database;
  // Set before the commit, so that even this small state keeps its change pending instead of
  // having the whole text rewritten; the test is pointless unless something is pending.
  db.pending_changes_from_bytes = 0;
  // One small change: a fold is not yet due, so nothing folds it behind the test's back.
  ASSERT_TRUE(commit(Json{{"set", {{"orderSequence", 3}}}}).ok());
  // Returns the pending count and the raw column under one lock, so the two belong together. The
  // column is read without its pending changes applied, which is why it differs from
  // stored_state() until logout folds them in.
  auto stored_column = [&db, this]() -> std::pair<int64_t, std::string> {
    std::lock_guard guard(db.lock);
    Result<Statement> query = Statement::prepare(db, "SELECT state FROM businesses WHERE id=?");
    EXPECT_TRUE(query && *query->bind(1, owner_.id).step());
    return {read_stored_workspace(db, owner_.id)->pending.count, *query->text(0)};
  };
  ASSERT_GT(stored_column().first, 0);
  const std::string current = stored_state(owner_.id);
  EXPECT_NE(stored_column().second, current);
  ASSERT_TRUE(call("logout").ok());
  const auto [pending, column] = stored_column();
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(column, current);
}

// `label` becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
struct ProfileChange {
  const char* label;
  const char* changes;
  bool synced;
};

// GoogleTest finds this by argument type and prints the label in place of the struct's raw bytes.
void PrintTo(const ProfileChange& c, std::ostream* out) { *out << c.label; }

// Setting "settings" replaces the whole object, so each case repeats the name and phone it means
// to keep. Currency is not part of the profile, and an address of null counts the same as none, so
// neither causes a sync.
const ProfileChange kProfileChanges[] = {
    {"settings_untouched", R"({"set":{"orders":[]}})", false},
    {"other_setting", R"({"set":{"settings":{"name":"Acme","phone":"011","currency":"LKR"}}})", false},
    {"name", R"({"set":{"settings":{"name":"Acme Cooling","phone":"011"}}})", true},
    {"logo_added", R"({"set":{"settings":{"name":"Acme","phone":"011","logo":"data:image/png;base64,AA"}}})", true},
    {"address_as_null", R"({"set":{"settings":{"name":"Acme","phone":"011","address":null}}})", false},
    {"settings_removed", R"({"remove":["settings"]})", true},
};

class CommitChangesProfile : public CommitChangesTest, public ::testing::WithParamInterface<ProfileChange> {};

TEST_P(CommitChangesProfile, SyncsExactlyWhenTheProfileChanges) {
  give_profile_token("profile-token-1");
  const Json changes = Json::parse(GetParam().changes);
  ApiResult answer = commit(changes);
  ASSERT_TRUE(answer.ok()) << answer.error();
  // Leaves early because the checks below index the first sync.
  if (!GetParam().synced) {
    EXPECT_TRUE(profile_syncs_.empty());
    return;
  }
  ASSERT_EQ(profile_syncs_.size(), 1u);
  EXPECT_EQ(profile_syncs_[0]["token"], "profile-token-1");
  ApiResult read = call("workspace");
  // The expected profile is computed from a fresh read, so the sync must match the state after the
  // commit.
  EXPECT_EQ(profile_syncs_[0]["profile"], company_profile_of((*read)["state"]));
}

INSTANTIATE_TEST_SUITE_P(Commit, CommitChangesProfile, ::testing::ValuesIn(kProfileChanges),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CommitChangesTest, TheProfileGoesToThePortalOnlyOnceStoredAndARefusalKeepsTheCommit) {
  give_profile_token("profile-token-1");
  refuse_profile_sync_ = "Company profile was not accepted.";
  const Json at = view();
  // The settings part is valid, but the state has no list called "none", and that one bad edit
  // must refuse the whole change set.
  ApiResult refused = commit(Json::parse(R"({"set":{"settings":{"name":"Refused"}},"lists":{"none":[[0,1]]}})"), at);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(profile_syncs_.empty()) << "a refused commit reached the portal";

  // Reuses the same `at`: it still works because the refused commit did not advance the revision.
  // The portal's refusal must not turn this answer into an error.
  ApiResult answer = commit(Json::parse(R"({"set":{"settings":{"name":"New"}}})"), at);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ((*answer)["revision"], at["revision"].get<int64_t>() + 1);
  ASSERT_EQ(profile_syncs_.size(), 1u);
  EXPECT_EQ(profile_syncs_[0]["profile"]["name"], "New");
  EXPECT_NE(profile_syncs_[0]["stored"].get<std::string>().find(R"("settings":{"name":"New"})"), std::string::npos)
      << "the profile went to the portal before the commit was stored";
  EXPECT_EQ(view()["revision"], at["revision"].get<int64_t>() + 1);
  // Two commits were tried but only the stored one asks for a backup check.
  EXPECT_EQ(backup_checks_.size(), 1u);
}

}  // namespace
}  // namespace quorin::testing
