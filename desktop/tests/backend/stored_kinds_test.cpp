// Whatever another tool writes into any column of the store, the owner signs
// in after a fresh start (with the master password, or through the portal
// when the account no longer reads as having one) and reaches the workspace
// or the recovery answer; a restore from there works; and every acknowledged
// save whose own bytes another tool left readable is still in the store, or
// kept aside. The columns come from the store's own layout, so a column added
// later is tried without anyone listing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend_fixture.h"
#include "db/master_password.h"
#include "db/statement.h"
#include "db/store.h"
#include "main/owner_session.h"

namespace quorin::testing {
namespace {

constexpr const char* kMasterPassword = "master-pass-1";
constexpr int64_t kLargestExactRevision = (int64_t{1} << 53) - 1;

// What another tool may write into a column, as the sqlite3 shell writes it.
struct Kind {
  const char* name;
  const char* sql;
};

const Kind kKinds[] = {
    {"null", "NULL"},
    {"blob_not_utf8", "x'ff00'"},
    {"fraction", "1.5"},
    {"word", "'odd'"},
    {"largest_whole_number", "9223372036854775807"},
    {"minus_one", "-1"},
    {"empty_text", "''"},
    {"zero", "0"},
    {"text_not_utf8", "CAST(x'6fff64' AS TEXT)"},
};

struct KindCase {
  Kind kind;
  bool pending;  // the acknowledged saves wait as pending rows
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.kind.name << (c.pending ? " pending" : " written"); }

std::vector<KindCase> every_case() {
  std::vector<KindCase> cases;
  for (const Kind& kind : kKinds) {
    for (bool pending : {false, true}) cases.push_back({kind, pending});
  }
  return cases;
}

// The acknowledged saves, each as the text its own bytes hold.
struct Save {
  const char* member;
  int value;
  std::string written() const { return "\"" + std::string(member) + "\":" + std::to_string(value); }
};
const Save kSaves[] = {{"orderSequence", 3001}, {"quoteSequence", 7}};

struct Column {
  std::string table;
  std::string name;
};

class StoredKindsTest : public BackendTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  // The owner signed in, with a master password, a picture, a company-setup
  // row and both saves acknowledged; its folders are kept aside, to be put
  // back before each column (start_from_owner).
  void store_owner(bool pending) {
    // Small, yet larger than both saves' pending rows together.
    sign_in_owner(write_json(Json{{"orders", Json::array({Json{{"id", "o1"}, {"notes", std::string(400, 'n')}}})},
                                  {"schema", 1},
                                  {"settings", {{"name", "Acme"}}}}));
    ASSERT_TRUE(call("master-password", Json{{"password", kMasterPassword}, {"confirm", kMasterPassword}}));
    ASSERT_TRUE(set_owner_avatar(*backend_->database, owner_id_, "data:image/png;base64,AA=="));
    ASSERT_TRUE(set_google_setup_completed(*backend_->database, owner_id_));
    ASSERT_TRUE(set_google_setup_completed(*backend_->database, owner_id_, 1));
    if (pending) backend_->database->pending_changes_from_bytes = 0;
    for (const Save& save : kSaves) {
      ApiResult workspace = call("workspace");
      ASSERT_TRUE(workspace) << workspace.error();
      Json body{{"revision", (*workspace)["revision"]},
                {"view", (*workspace)["view"]},
                {"changes", {{"set", {{save.member, save.value}}}}},
                {"result", Json::object()}};
      ApiResult committed = call("db/commit-changes", body);
      ASSERT_TRUE(committed) << committed.error();
    }
    ASSERT_EQ(count("SELECT COUNT(*) FROM workspace_changes"), pending ? 2 : 0);
    backend_.reset();
    for (const std::filesystem::path& folder : {data_folder_, vendor_folder_}) {
      std::filesystem::rename(folder, aside(folder));
    }
  }
  static std::filesystem::path aside(const std::filesystem::path& folder) { return folder.string() + ".owner"; }
  // The folders as store_owner left them, the store started on them.
  void start_from_owner() {
    backend_.reset();
    for (const std::filesystem::path& folder : {data_folder_, vendor_folder_}) {
      std::filesystem::remove_all(folder);
      std::filesystem::copy(aside(folder), folder, std::filesystem::copy_options::recursive);
    }
    backend_ = start_backend();
  }
  int64_t count(const std::string& sql, const std::string& bound = "") {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    Result<Statement> query = Statement::prepare(db, sql);
    if (!query) throw std::runtime_error(query.error());
    if (!bound.empty()) query->bind(1, bound);
    Result<bool> row = query->step();
    if (!row || !*row) throw std::runtime_error("no count: " + sql);
    return *query->integer(0);
  }
  // Every column of every table of the store's layout.
  std::vector<Column> layout_columns() {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    std::vector<Column> columns;
    Result<std::vector<std::string>> tables = column_texts(
        db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    if (!tables) throw std::runtime_error(tables.error());
    for (const std::string& table : *tables) {
      Result<std::vector<std::string>> names = table_columns(db, table);
      if (!names) throw std::runtime_error(names.error());
      for (const std::string& name : *names) columns.push_back({table, name});
    }
    return columns;
  }
  // Writes the kind into the column of the table's first row, as another
  // tool would: the store may refuse it.
  void write_outside(const Column& column, const Kind& kind) {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    (void)execute_batch(db, "UPDATE " + column.table + " SET " + column.name + "=" + kind.sql +
                                " WHERE rowid=(SELECT MIN(rowid) FROM " + column.table + ")");
  }
  // Whether the store holds the save: in a state, in a pending change, or kept aside.
  bool holds(const Save& save) {
    const std::string text = save.written();
    return count("SELECT (SELECT COUNT(*) FROM businesses WHERE instr(CAST(state AS TEXT),?1))"
                 " + (SELECT COUNT(*) FROM workspace_changes WHERE instr(CAST(changes AS TEXT),?1))"
                 " + (SELECT COUNT(*) FROM workspace_changes_kept_aside WHERE instr(CAST(changes AS TEXT),?1))",
                 text) > 0;
  }
  // Signs in after a fresh start: with the master password while the account
  // reads as having one, else through the portal, as the sign-in page does.
  ApiResult sign_in_afresh() {
    backend_ = start_backend();
    ApiResult login = call("login", Json{{"email", kOwnerEmail}, {"password", kMasterPassword}});
    if (login) return login;
    Result<std::optional<Business>> account =
        find_business_by_email_without_state(*backend_->database, kOwnerEmail);
    if (!account) return account.failure();
    const bool has_password = account->has_value() && (*account)->master_password_set == 1;
    // A salt another tool changed matches no password; a lock another tool
    // set lasts its 30 seconds: the portal lets the owner in meanwhile.
    if (has_password && login.error() != kIncorrectPasswordMessage && login.error() != kTooManyAttemptsMessage) {
      return login;
    }
    return complete_sign_in(*backend_, kOwnerEmail, "Owner Name", std::nullopt, Json::object(), false);
  }
  static void expect_reached(const ApiResult& answer, const std::string& road) {
    ASSERT_TRUE(answer) << road << ": " << answer.error();
    const Json& workspace = answer->contains("workspace") ? (*answer)["workspace"] : *answer;
    EXPECT_TRUE(workspace["state"].is_object() ||
                workspace.value("unreadableState", "").starts_with("The stored workspace cannot be read: "))
        << road << ": " << workspace.dump().substr(0, 300);
    // The page holds the revision as a double: past 2^53 no save would match it.
    ASSERT_TRUE(workspace["revision"].is_number_integer()) << road;
    EXPECT_LE(std::abs(workspace["revision"].get<int64_t>()), kLargestExactRevision) << road;
  }
};

TEST_P(StoredKindsTest, EveryColumnOfTheLayoutTakesTheKindAndTheOwnerLosesNothing) {
  const KindCase& c = GetParam();
  const std::vector<Column> columns = layout_columns();
  ASSERT_GE(columns.size(), 26u);
  store_owner(c.pending);
  for (const Column& column : columns) {
    const std::string where = column.table + "." + column.name;
    SCOPED_TRACE(where);
    start_from_owner();
    write_outside(column, c.kind);

    ApiResult signed_in = sign_in_afresh();
    expect_reached(signed_in, "sign-in after a fresh start");
    expect_reached(call("workspace"), "read after signing in");
    // Whether another tool wrote over the save's own bytes: the state text
    // holds both written saves, the first pending row the first pending one.
    const auto overwritten = [&](const Save& save) {
      return c.pending ? where == "workspace_changes.changes" && &save == &kSaves[0] : where == "businesses.state";
    };
    for (const Save& save : kSaves) {
      if (!overwritten(save)) EXPECT_TRUE(holds(save)) << save.member << " is lost";
    }

    ApiResult restored = call("restore", restored_co_copy());
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ((*restored)["workspace"]["state"]["settings"]["name"], "Restored Co");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StoredKindsTest, ::testing::ValuesIn(every_case()), [](const auto& info) {
  return std::string(info.param.kind.name) + (info.param.pending ? "_pending" : "_written");
});

}  // namespace
}  // namespace quorin::testing
