// The workspace routes end to end on a real store: the Workspace payload,
// the commit with its profile sync, the guide mark and the request-draft flag.
#include <gtest/gtest.h>

#include "backend/backend_fixture.h"
#include "db/store.h"
#include "db/workspace_state.h"
#include "main/route_workspace.h"

namespace quorin::testing {
namespace {

// The stored state lacks two collections and holds a third as null. The answer adds equipment and
// serviceZones as empty lists but leaves products null: a member that is present keeps its value,
// even null.
TEST_F(BackendTest, WorkspaceCarriesTheBusinessAndMakesCollectionsPresent) {
  Business owner = sign_in_owner(R"({"settings":{"name":"Acme"},"products":null,"clients":[{"id":"c1"}]})");
  ApiResult answer = call("workspace");
  ASSERT_TRUE(answer.ok()) << answer.error();
  // The view's name cannot be known beforehand, so it is copied from the answer and its form is
  // checked further down. Whole objects are compared, so a member added to the payload fails this
  // test until it is listed here.
  const Json expected = {
      {"id", owner.id},
      {"email", kOwnerEmail},
      {"owner", "Owner Name"},
      {"ownerAvatar", nullptr},
      {"guideSeen", false},
      {"version", "1.0.0"},
      {"needsMasterPassword", true},
      {"needsCompanySetup", false},
      {"state",
       {{"settings", {{"name", "Acme"}}}, {"products", nullptr}, {"clients", {{{"id", "c1"}}}},
        {"equipment", Json::array()}, {"serviceZones", Json::array()}}},
      {"revision", 1},
      {"view", (*answer)["view"]},
  };
  EXPECT_EQ(*answer, expected);
  // The view's name is a text, not a number past what the interface's
  // numbers hold exactly: it comes back as it was handed out.
  ASSERT_TRUE((*answer)["view"].is_string());
  const std::string view = (*answer)["view"].get<std::string>();
  // Sixteen hexadecimal digits write 64 bits, while a double holds whole numbers exactly only up
  // to 2^53.
  EXPECT_EQ(view.size(), 16u);
  EXPECT_EQ(view.find_first_not_of("0123456789abcdef"), std::string::npos) << view;
  // Nothing of the additions is stored.
  EXPECT_EQ(stored_state(owner.id), R"({"settings":{"name":"Acme"},"products":null,"clients":[{"id":"c1"}]})");
}

// The state here is valid JSON but a list. The avatar and the flags are still answered, so reading
// them must not depend on a readable state.
TEST_F(BackendTest, WorkspaceReflectsTheStoredFlags) {
  Business owner = sign_in_owner(R"([1,2])");
  ASSERT_TRUE(set_owner_avatar(*backend_->database, owner.id, "data:image/png;base64,AAAA").ok());
  ASSERT_TRUE(set_google_setup_completed(*backend_->database, owner.id).ok());
  const std::string salt = random_hex(16);
  // The same salt goes into the hash and into the store, since a password can be checked later
  // only with the salt its hash was made with.
  ASSERT_TRUE(set_initial_master_password(*backend_->database, owner.id, salt, *hash_password("long enough", salt)).ok());
  ASSERT_TRUE(mark_guide_seen(*backend_->database, owner.id).ok());

  ApiResult answer = call("workspace");
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ((*answer)["ownerAvatar"], "data:image/png;base64,AAAA");
  EXPECT_EQ((*answer)["needsCompanySetup"], true);
  EXPECT_EQ((*answer)["needsMasterPassword"], false);
  EXPECT_EQ((*answer)["guideSeen"], true);
  // A state that is no object cannot be read: the Workspace says so.
  EXPECT_TRUE((*answer)["state"].is_null());
  EXPECT_EQ((*answer)["unreadableState"], unreadable_state_message("it holds a list, not an object"));
}

TEST_F(BackendTest, WorkspaceOfAStateThatIsNotJsonSaysWhereInTheOwnersWords) {
  Business owner = sign_in_owner();
  // Saving accepts text that is not JSON, which lets the test plant the damage. The text is 12
  // characters long and ends where a value must follow, so the error is placed one past its end,
  // at column 13.
  ASSERT_TRUE(save_workspace_state(*backend_->database, owner.id, "{\"settings\":").ok());
  ApiResult answer = call("workspace");
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ((*answer)["unreadableState"], unreadable_state_message("its text is damaged at line 1 column 13"));
}

// The keys arrive out of order at the top, in an object and in an object within a list, so the
// stored text shows that sorting reaches each of these levels. The é is stored as it is, not as an
// escape.
TEST_F(BackendTest, CommitStoresCompactSortedJsonAndAnswersTheFreshWorkspace) {
  Business owner = sign_in_owner();
  const std::string body =
      R"({"state":{"zeta":{"b":2,"a":[{"y":1,"x":0}]},"settings":{"name":"Acme"},"alpha":"é"},"result":{"n":1,"m":[true]}})";
  ApiResult answer = call("db/commit-state", Json::parse(body));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(stored_state(owner.id), R"({"alpha":"é","settings":{"name":"Acme"},"zeta":{"a":[{"x":0,"y":1}],"b":2}})");
  EXPECT_EQ(write_json((*answer)["result"]), R"({"m":[true],"n":1})");
  EXPECT_EQ((*answer)["workspace"]["state"]["zeta"]["b"], 2);
  EXPECT_EQ((*answer)["workspace"]["state"]["serviceZones"], Json::array());
  // The answer holds result and workspace and nothing else.
  EXPECT_EQ(answer->size(), 2u);
  EXPECT_TRUE(profile_syncs_.empty());  // the profile did not change

  // A later read answers what the commit stored, at the revision it made.
  EXPECT_EQ((*answer)["workspace"]["revision"], 2);
  ApiResult read = call("workspace");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ((*read)["state"], (*answer)["workspace"]["state"]);
  EXPECT_EQ((*read)["revision"], 2);

  // The automatic-backup check saw the state just stored.
  ASSERT_EQ(backup_checks_.size(), 1u);
  EXPECT_EQ(backup_checks_[0]["business"], owner.id);
  // The check gets the state as stored, without the empty lists that the workspace answer adds:
  // those would make the two texts differ.
  EXPECT_EQ(write_json(backup_checks_[0]["state"]), stored_state(owner.id));
}

// A window asks whether the view it shows still names the stored state
// before it reads the whole workspace again.
TEST_F(BackendTest, CurrentTellsWhetherAViewStillNamesTheStoredState) {
  sign_in_owner(R"({"settings":{"name":"Acme"}})");
  ApiResult read = call("workspace");
  ASSERT_TRUE(read.ok()) << read.error();
  const Json shown{{"revision", (*read)["revision"]}, {"view", (*read)["view"]}};
  // A gtest ASSERT returns without a value, so it cannot stand in a lambda that returns Json. A
  // failed call is recorded by EXPECT and gives null, which equals neither true nor false, so the
  // comparison at the caller fails too.
  const auto current = [&](const Json& name) {
    ApiResult answer = call("workspace/current", name);
    EXPECT_TRUE(answer.ok()) << answer.error();
    return answer.ok() ? (*answer)["current"] : Json();
  };
  EXPECT_EQ(current(shown), true);
  // The revision stays right and only the view differs: a matching revision alone does not make a
  // view current.
  Json other_view = shown;
  other_view["view"] = "0123456789abcdef";
  EXPECT_EQ(current(other_view), false) << "a view never handed out names no state";

  // This commit moves the stored revision past the one kept in shown, while shown itself stays
  // unchanged.
  ASSERT_TRUE(call("db/commit-state", Json{{"state", {{"settings", {{"name", "Acme North"}}}}}}).ok());
  EXPECT_EQ(current(shown), false) << "another window stored since";

  // A malformed name is an error, not a plain false. The bodies are an empty one, one whose
  // revision is a text instead of a number, and one without a view.
  for (const Json& body : {Json::object(), Json{{"revision", "1"}, {"view", "0123456789abcdef"}}, Json{{"revision", 1}}}) {
    ApiResult answer = call("workspace/current", body);
    ASSERT_FALSE(answer.ok()) << body.dump();
    EXPECT_EQ(answer.error(), kInvalidWorkspaceStateMessage);
  }
}

// The smallest commit: an empty object is accepted as a state, and the body leaves out result.
TEST_F(BackendTest, CommitWithoutResultAnswersNull) {
  sign_in_owner();
  ApiResult answer = call("db/commit-state", Json{{"state", Json::object()}});
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_TRUE((*answer)["result"].is_null());
  EXPECT_TRUE(answer->contains("result"));
}

// One commit over a stored state, with what must follow from it. The label also becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct ProfileCase {
  const char* label;
  const char* stored;    // the stored state text
  const char* incoming;  // the committed state
  // Whether a token is kept before the commit. Without one, a changed phone is stored but not
  // sent.
  bool profile_token;
  // Read only when refused is false, because the test returns earlier for a refused commit.
  bool synced;
  // The stored state cannot be read: the commit is refused, and nothing is sent.
  bool refused = false;
};

// Found by gtest through the namespace of ProfileCase, so it must stay beside the type. Without it
// a failure would print the struct's raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.label; }

// Stored settings naming "A" within a text nested past the readers' limit.
const std::string kTooDeepStored =
    R"({"settings":{"name":"A","deep":)" + std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']') + "}}";

// The profile is compared by value and kind: the text "1" and the number 1 differ, while the order
// of keys does not matter. A currency change is no profile change, and settings inside an order
// are not the company's. Of two settings members the last counts, so a stored "A" then "B" equals
// an incoming "B". Stored text that cannot be read refuses the commit, even when its settings come
// before the damage. The table keeps a pointer into kTooDeepStored, which must therefore be
// defined above it.
const ProfileCase kProfileCases[] = {
    {"currency_only", R"({"settings":{"name":"A","currency":"LKR"}})", R"({"settings":{"name":"A","currency":"USD"}})",
     true, false},
    {"phone_without_token", R"({"settings":{"phone":"1"}})", R"({"settings":{"phone":"2"}})", false, false},
    {"logo_with_token", R"({"settings":{"logo":""}})", R"({"settings":{"logo":"data:image/png;base64,AA"}})", true,
     true},
    {"address_removed", R"({"settings":{"address":"Main St"}})", R"({"settings":{}})", true, true},
    // Settings of another kind are refused before anything is stored (save_shapes_test.cpp).
    {"settings_null", R"({"settings":{"name":"A"}})", R"({"settings":null})", true, true},
    {"same_profile", R"({"settings":{"name":"A","phone":"1"}})", R"({"settings":{"phone":"1","name":"A"},"x":1})", true,
     false},
    {"number_and_text_differ", R"({"settings":{"phone":"1"}})", R"({"settings":{"phone":1}})", true, true},
    {"unreadable_stored_all_null", "not json", R"({"settings":{"name":null}})", true, false, true},
    {"unreadable_stored_name_set", "not json", R"({"settings":{"name":"A"}})", true, false, true},
    {"settings_of_a_nested_record_ignored", R"({"orders":[{"settings":{"name":"B"}}],"settings":{"name":"A"}})",
     R"({"settings":{"name":"A"}})", true, false},
    {"nested_profile_values_equal", R"({"a":[1,{"b":[]}],"settings":{"address":{"lines":["1",{"x":[2.5]}]},"y":[]},"z":{}})",
     R"({"settings":{"address":{"lines":["1",{"x":[2.5]}]}}})", true, false},
    {"nested_profile_values_differ", R"({"settings":{"address":{"lines":["1",{"x":[2]}]}}})",
     R"({"settings":{"address":{"lines":["1",{"x":[3]}]}}})", true, true},
    {"last_of_two_settings_counts", R"({"settings":{"name":"A"},"settings":{"name":"B"}})", R"({"settings":{"name":"B"}})",
     true, false},
    {"stored_not_an_object", R"([{"settings":{"name":"A"}}])", R"({"settings":{"name":"A"}})", true, false, true},
    {"stored_nested_too_deep", kTooDeepStored.c_str(), R"({"settings":{"name":"A"}})", true, false, true},
    {"stored_broken_after_settings", R"({"settings":{"name":"A"},"x":tru})", R"({"settings":{"name":"A"}})", true, false,
     true},
};

class ProfileSync : public BackendTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileSync, SendsTheProfileOnlyWhenItChangedAndATokenIsKept) {
  const ProfileCase& c = GetParam();
  Business owner = sign_in_owner();
  // The case's text replaces the state from signing in, so the commit is compared with exactly
  // this text, readable or not.
  write_state_column(owner.id, c.stored);
  if (c.profile_token) give_profile_token("profile-token-1");
  const Json incoming = Json::parse(c.incoming);
  ApiResult answer = call("db/commit-state", Json{{"state", incoming}});
  // A refusal must leave the damaged text byte for byte as it was, since overwriting it would lose
  // whatever could still be recovered. Nothing is sent either, although these cases keep a token.
  if (c.refused) {
    ASSERT_FALSE(answer.ok());
    EXPECT_TRUE(answer.error().starts_with("The stored workspace cannot be read: ")) << answer.error();
    EXPECT_EQ(stored_state(owner.id), c.stored);
    EXPECT_TRUE(profile_syncs_.empty());
    return;
  }
  ASSERT_TRUE(answer.ok()) << answer.error();
  // The state is stored whether or not a sync follows, so this is checked before the cases part.
  EXPECT_EQ(stored_state(owner.id), write_json(incoming));
  if (!c.synced) {
    EXPECT_TRUE(profile_syncs_.empty());
    return;
  }
  ASSERT_EQ(profile_syncs_.size(), 1u);
  EXPECT_EQ(profile_syncs_[0]["token"], "profile-token-1");
  // What is sent comes from the incoming state. It has four members even when the settings are
  // null or empty, as in settings_null and address_removed.
  EXPECT_EQ(profile_syncs_[0]["profile"], company_profile_of(incoming));
  EXPECT_EQ(profile_syncs_[0]["profile"].size(), 4u);
}

// The label ends the test's full name, as in
// Commit/ProfileSync.SendsTheProfileOnlyWhenItChangedAndATokenIsKept/currency_only, so a single
// case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Commit, ProfileSync, ::testing::ValuesIn(kProfileCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BackendTest, TheProfileGoesToThePortalOnlyOnceStoredAndARefusalKeepsTheCommit) {
  Business owner = sign_in_owner(R"({"settings":{"name":"Old"}})");
  give_profile_token("profile-token-1");
  // The fixture's portal now answers each sync with this failure. The commit must still succeed,
  // because the state is already stored when the portal is asked.
  refuse_profile_sync_ = "Company profile was not accepted.";
  ApiResult answer = call("db/commit-state", Json{{"state", {{"settings", {{"name", "New"}}}}}});
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(stored_state(owner.id), R"({"settings":{"name":"New"}})");
  ASSERT_EQ(profile_syncs_.size(), 1u);
  // The record holds the text that was in the store when the sync was made. Sent too early, it
  // would show the name "Old".
  EXPECT_EQ(profile_syncs_[0]["stored"], R"({"settings":{"name":"New"}})")
      << "the profile went to the portal before the commit was stored";
  // The refused sync does not stop the steps after it: the backup check still runs once.
  EXPECT_EQ(backup_checks_.size(), 1u);
}

// The first call both answers true and marks the guide as seen, so the second and third answer
// false. The body plays no part in the answer.
TEST_F(BackendTest, GuideAnswersTrueOnlyTheFirstTime) {
  sign_in_owner();
  for (bool expected : {true, false, false}) {
    ApiResult answer = call("guide", Json{{"ignored", 1}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, (Json{{"showGuide", expected}}));
  }
  EXPECT_EQ((*call("workspace"))["guideSeen"], true);
}

// Each case names the flag its route must set and the one it must leave alone, so two routes wired
// to each other's flags would fail.
TEST_F(BackendTest, EachDraftRouteSetsItsFlagAndKeepsItOnABadBody) {
  sign_in_owner();
  struct Case {
    const char* path;
    std::shared_ptr<std::atomic<bool>> flag;
    std::shared_ptr<std::atomic<bool>> other;
    const char* message;
  };
  const Case cases[] = {
      {"request-draft", backend_->request_draft, backend_->settings_draft, "Invalid request draft state"},
      {"settings-draft", backend_->settings_draft, backend_->request_draft, "Invalid settings draft state"},
  };
  for (const Case& c : cases) {
    ApiResult raised = call(c.path, Json{{"dirty", true}});
    ASSERT_TRUE(raised.ok()) << c.path;
    EXPECT_EQ(*raised, (Json{{"ok", true}}));
    EXPECT_TRUE(c.flag->load()) << c.path;
    EXPECT_FALSE(c.other->load()) << c.path << " raised the other flag";

    // The text "false" is not taken for the boolean. The flag stays raised, since lowering it on a
    // bad body would let an update install end the program over unsaved work.
    ApiResult bad = call(c.path, Json{{"dirty", "false"}});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), c.message);
    EXPECT_TRUE(c.flag->load()) << c.path;

    // Lowering the flag also prepares the next case, which expects this one to be down as its
    // other flag.
    ASSERT_TRUE(call(c.path, Json{{"dirty", false}}).ok());
    EXPECT_FALSE(c.flag->load()) << c.path;
  }
}

TEST_F(BackendTest, ProfileTokenLookupsGiveNothingWhenTheLockIsPoisoned) {
  sign_in_owner();
  give_profile_token("p");
  // The token is copied out, so the temporary from lock() is gone before the lookups below begin.
  const std::string token = ***backend_->session_token.lock();
  EXPECT_EQ(lookup_profile_token(*backend_, token), "p");
  EXPECT_EQ(lookup_profile_token(*backend_, "other"), std::nullopt);
  try {
    // The guard must still be held when the exception leaves the block: its release during
    // unwinding is what poisons the lock. Released before the throw, it would leave the lock
    // usable.
    auto hold = backend_->profile_tokens.lock();
    throw std::runtime_error("holder fails");
  } catch (const std::runtime_error&) {
  }
  // The same lookup gave "p" above, so the poisoned lock alone makes the difference. It reads as
  // no token kept, not as an error.
  EXPECT_EQ(lookup_profile_token(*backend_, token), std::nullopt);
  // The commit then goes on without a profile sync.
  ASSERT_TRUE(call("db/commit-state", Json{{"state", {{"settings", {{"name", "Changed"}}}}}}).ok());
  EXPECT_TRUE(profile_syncs_.empty());
}

}  // namespace
}  // namespace quorin::testing
