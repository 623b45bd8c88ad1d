// The refusals the interface acts on carry their code and the members of the
// request they speak of beside the message the owner reads, and reach the
// page in that shape; every other failure carries none.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "backend/backend_fixture.h"
#include "base/refusal_answer.h"
#include "db/workspace_state.h"

namespace quorin::testing {
namespace {

// Signs an owner in, provokes one refusal per table row and compares what refusal_answer makes of
// the failure with the expected code, fields and message. Three rows share the message below, so
// there only the fields tell which preference was wrong. Rows without an expected refusal check
// that an ordinary failure stays uncoded.
constexpr const char* kKeepMessage = "Choose A Backup Frequency And Keep Between 1 And 100 Copies.";

class RefusalCodes : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    sign_in_owner(R"({"settings":{"name":"Acme"}})");
  }
  // A commit has to send back the revision and view it was based on; this fetches the current pair
  // as the start of such a body.
  Json view() {
    ApiResult workspace = call("workspace");
    return {{"revision", (*workspace)["revision"]}, {"view", (*workspace)["view"]}};
  }
  static Json preferences(int keep) {
    return {{"enabled", true}, {"frequencyHours", 24}, {"keep", keep}, {"folder", ""}};
  }
};

TEST_F(RefusalCodes, EachRouteCodesItsRefusal) {
  struct Case {
    const char* label;
    std::function<ApiResult()> run;
    std::optional<Json> refusal;  // none: the failure is only shown
  };
  // Takes the body by value, so each row changes a copy and calls can be nested to set several
  // members.
  const auto with = [](Json body, const char* key, Json value) {
    body[key] = std::move(value);
    return body;
  };
  const Case cases[] = {
      {"a change of a view another writer moved on from",
       [&] {
         // Taken before the other writer's commit, which fetches a view of its own and succeeds;
         // at is then one change behind.
         Json at = view();
         EXPECT_TRUE(
             call("db/commit-changes", with(view(), "changes", Json::parse(R"({"set":{"settings":{"name":"New"}}})")))
                 .ok());
         return call("db/commit-changes", with(at, "changes", Json::parse(R"({"set":{"settings":{"name":"Newer"}}})")));
       },
       Json{{"code", "stale"}, {"fields", Json::array()}, {"message", kStaleRevisionMessage}}},
      {"copies to keep out of range", [&] { return call("backups/preferences", preferences(0)); },
       Json{{"code", "check"}, {"fields", {"keep"}}, {"message", kKeepMessage}}},
      {"a frequency not offered",
       [&] { return call("backups/preferences", with(preferences(5), "frequencyHours", 5)); },
       Json{{"code", "check"}, {"fields", {"frequencyHours"}}, {"message", kKeepMessage}}},
      {"no switch", [&] { return call("backups/preferences", with(preferences(5), "enabled", "yes")); },
       Json{{"code", "check"}, {"fields", {"enabled"}}, {"message", kKeepMessage}}},
      {"preferences another window changed too",
       [&] {
         EXPECT_TRUE(call("backups/preferences", preferences(30)).ok());
         EXPECT_TRUE(call("backups/preferences", preferences(12)).ok());
         // The origin says this window started from keep 30, while 12 is stored by now and 20 is
         // sent, so keep conflicts. The folder is not listed, because only this window changed it.
         return call("backups/preferences",
                     with(with(preferences(20), "folder", "/srv/copies"), "origin", preferences(30)));
       },
       Json{
           {"code", "conflict"},
           {"fields", {"keep"}},
           {"message",
            "Another window changed Copies To Keep while you edited it. Nothing was saved: what is stored now is shown "
            "beside your entry, and saving again stores yours."}}},
      {"a relative backup folder",
       [&] { return call("backups/preferences", with(preferences(5), "folder", "copies")); }, std::nullopt},
      {"a path no route answers", [&] { return call("nowhere"); }, std::nullopt},
  };
  for (const Case& c : cases) {
    // The requests are sent here, in table order and on one backend, so what an earlier row stored
    // is still there for the later ones.
    ApiResult answer = c.run();
    ASSERT_FALSE(answer.ok()) << c.label;
    EXPECT_EQ(refusal_answer(answer.failure()), c.refusal) << c.label;
  }
}

}  // namespace
}  // namespace quorin::testing
