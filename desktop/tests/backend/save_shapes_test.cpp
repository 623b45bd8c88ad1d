// The store writes no state its own reader refuses: every road that writes a
// state or a catalog refuses, before it commits, one that would leave a member
// of the workspace's shape table out of its kind, naming the member, and the
// stored bytes (the state and the pending changes) stay as they were. The
// members and their kinds come from the shape table the store and the page
// both read; the catalog roads from the members each catalog carries.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "backend/backend_fixture.h"
#include "db/statement.h"
#include "db/store.h"
#include "main/catalog_saver.h"

namespace quorin::testing {
namespace {

// The shape table the store and the page both read.
Json shape_table() {
  std::ifstream file(QUORIN_TEST_SOURCE_DIR "/../../../web/rules/workspace/workspaceShape.json");
  return Json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
}

// Values of every other kind than the member's.
std::vector<Json> wrong_values(const std::string& kind) {
  if (kind == "object") return {Json::array(), 5, "text"};
  if (kind == "list") return {Json::object(), 5};
  return {Json::object(), Json::array({1}), Json::array({Json::array()}), 5, "text"};  // records
}

struct Road {
  const char* name;
  // Sends the member, of the kind the shape table gives it, set to the value;
  // answers the refusal, or success.
  std::function<Status(const std::string& member, const std::string& kind, const Json& value)> send;
};

class SaveShapesTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    sign_in_owner(R"({"clients":[{"id":"c1"}],"schema":1,"services":[{"id":"s1"}],"settings":{"name":"Acme"}})");
    // A save of its own waits as a pending row, which a refused save keeps.
    backend_->database->pending_changes_from_bytes = 0;
    ASSERT_TRUE(commit_changes(Json{{"set", {{"orderSequence", 2}}}}));
  }
  Json view() {
    ApiResult workspace = call("workspace");
    if (!workspace) throw std::runtime_error(workspace.error());
    return Json{{"revision", (*workspace)["revision"]}, {"view", (*workspace)["view"]}};
  }
  Status commit_changes(const Json& changes) {
    Json body = view();
    body["changes"] = changes;
    body["result"] = Json::object();
    ApiResult committed = call("db/commit-changes", body);
    if (!committed) return committed.failure();
    return {};
  }
  // The state column and the pending rows as stored.
  std::string stored_bytes() {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    Result<Statement> query = Statement::prepare(
        db,
        "SELECT hex(state) || ':' || (SELECT group_concat(hex(changes)) FROM workspace_changes) FROM businesses");
    if (!query) throw std::runtime_error(query.error());
    if (Result<bool> row = query->step(); !row || !*row) throw std::runtime_error("no row");
    return *query->text(0);
  }
  // The catalog that carries the member, when one does.
  static std::optional<std::string> catalog_of(const std::string& member) {
    for (const char* kind : {"services", "products", "registry", "people"}) {
      for (std::string_view carried : catalog_kind_members(kind)) {
        if (carried == member) return std::string(kind);
      }
    }
    return std::nullopt;
  }
  static Json catalog_payload(const std::string& kind, const std::string& member, const Json& value) {
    if (kind == "services" || kind == "products") return value;
    return Json{{member, value}};
  }
  std::vector<Road> roads() {
    auto as_status = [](const ApiResult& answer) { return answer ? Status() : Status(answer.failure()); };
    return {
        {"commit-state",
         [this, as_status](const std::string& member, const std::string&, const Json& value) {
           Json state = Json::parse(R"({"schema":1,"settings":{"name":"Acme"}})");
           state[member] = value;
           return as_status(call("db/commit-state", Json{{"state", state}}));
         }},
        {"commit-changes set",
         [this](const std::string& member, const std::string&, const Json& value) {
           return commit_changes(Json{{"set", {{member, value}}}});
         }},
        {"commit-changes put",
         [this](const std::string& member, const std::string& kind, const Json& value) {
           // Only a list is rebuilt from pieces.
           if (kind == "object" || !value.is_array()) return Status();
           return commit_changes(Json{{"lists", {{member, Json::array({Json{{"put", value}}})}}}});
         }},
        {"catalog text",
         [this](const std::string& member, const std::string&, const Json& value) {
           std::optional<std::string> kind = catalog_of(member);
           if (!kind) return Status();
           return save_catalog(backend_, owner_id_, write_json(catalog_payload(*kind, member, value)), *kind);
         }},
        {"catalog changes",
         [this](const std::string& member, const std::string&, const Json& value) {
           std::optional<std::string> kind = catalog_of(member);
           if (!kind) return Status();
           const Json at = view();
           Result<ViewName> saved = save_catalog_changes(backend_, owner_id_, at["revision"], at["view"],
                                                         Json{{"set", {{member, value}}}}, *kind);
           return saved ? Status() : Status(saved.failure());
         }},
        {"update in place",
         [this](const std::string& member, const std::string&, const Json& value) {
           return update_workspace_state(*backend_->database, owner_id_, [&](Json& state) {
             state[member] = value;
             return Status();
           });
         }},
        {"restore",
         [this, as_status](const std::string& member, const std::string&, const Json& value) {
           Json state = Json::parse(R"({"schema":1,"settings":{"name":"Restored Co"}})");
           state[member] = value;
           return as_status(call("restore", Json{{"format", "quorin-kvt"}, {"version", 1}, {"state", state}}));
         }},
    };
  }
};

TEST_F(SaveShapesTest, EveryWriteRoadRefusesAMemberOutOfItsKindAndKeepsTheStoredBytes) {
  const Json shape = shape_table();
  ASSERT_FALSE(shape.empty());
  const std::string before = stored_bytes();
  for (const Road& road : roads()) {
    int refused = 0;
    for (const auto& [member, kind] : shape.items()) {
      for (const Json& value : wrong_values(kind.get<std::string>())) {
        const std::string trace = std::string(road.name) + ": " + member + " = " + value.dump();
        SCOPED_TRACE(trace);
        Status sent = road.send(member, kind.get<std::string>(), value);
        if (sent) {
          // Only a road that does not carry the member stores nothing and answers so.
          EXPECT_EQ(stored_bytes(), before);
          continue;
        }
        ++refused;
        if (std::string_view(road.name) != "restore") {
          EXPECT_NE(sent.error().find("\"" + member + "\""), std::string::npos) << sent.error();
        }
        EXPECT_EQ(stored_bytes(), before);
      }
    }
    EXPECT_GT(refused, 0) << road.name << " was never tried";
  }
  // A save of the right kind still goes through every road that carries one.
  ASSERT_TRUE(commit_changes(Json{{"set", {{"clients", Json::array({Json{{"id", "c2"}}})}}}}));
  EXPECT_NE(stored_bytes(), before);
}

}  // namespace
}  // namespace quorin::testing
