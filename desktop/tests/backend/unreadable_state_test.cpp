// A stored state that cannot be read, whatever another tool wrote there, lets
// the owner sign in: the Workspace says why, and only a restore writes over
// it. Every other writer of the state, and every backup, refuses it and
// leaves its bytes as they were; a restore of a sound copy keeps those bytes
// in a file of their own and puts a workspace back that reads whole, here and
// after a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "backend/backend_fixture.h"
#include "backups/backup_folder.h"
#include "db/statement.h"
#include "db/store.h"
#include "main/catalog_saver.h"
#include "main/route_sign_in.h"
#include "main/route_workspace.h"
#include "net/https_client.h"

namespace quorin::testing {
namespace {

constexpr const char* kMasterPassword = "master-pass-1";
constexpr const char* kUnreadablePrefix = "The stored workspace cannot be read: ";
constexpr const char* kUnreadableEnd = ". Restore a backup copy to go on.";

std::string deep_arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The bytes in upper-case hexadecimal, as the store's hex() writes them.
std::string hex_of(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  return hex;
}

struct UnreadableCase {
  const char* name;
  // The value written into the state column, as the sqlite3 shell would;
  // `?` takes `bound`.
  const char* value;
  std::string bound;
  // What the message says after its prefix.
  const char* reason;
};

std::ostream& operator<<(std::ostream& out, const UnreadableCase& c) { return out << c.name; }

const UnreadableCase kCases[] = {
    {"not_utf8_blob", "X'FF00'", "", "its text is damaged at line 1 column 1"},
    {"not_utf8_text", "CAST(X'7B2273657474696E6773223A22FF227D' AS TEXT)", "",
     "its text is damaged at line 1 column 14"},
    {"not_json", "'{\"settings\":'", "", "its text is damaged at line 1 column 13"},
    {"nested_past_the_limit", "?", R"({"settings":{"name":"Acme"},"orders":)" + deep_arrays(1'000) + "}",
     "it nests deeper than 512 levels"},
    {"nested_far_past_the_limit", "?", R"({"orders":)" + deep_arrays(200'000) + "}",
     "it nests deeper than 512 levels"},
    {"a_number", "42", "", "it holds a number, not an object"},
    {"a_number_as_text", "'4.5'", "", "it holds a number, not an object"},
    {"a_list", "'[{\"settings\":{}}]'", "", "it holds a list, not an object"},
    {"a_string", "'\"Acme\"'", "", "it holds a text, not an object"},
    {"json_null", "'null'", "", "it holds null, not an object"},
    {"true", "'true'", "", "it holds true or false, not an object"},
    {"empty_text", "''", "", "it is empty"},
    {"clients_not_a_list", "json_set('{\"settings\":{\"name\":\"Acme\"}}', '$.clients', json('{}'))", "",
     "its \"clients\" holds an object, not a list"},
    {"settings_a_list", "'{\"settings\":[],\"clients\":[]}'", "", "its \"settings\" holds a list, not an object"},
};

// A sound copy as the backups folder holds one.
Json sound_copy() {
  return Json{{"format", "quorin-kvt"},
              {"version", 1},
              {"state",
               {{"schema", 1},
                {"settings", {{"name", "Restored Co"}}},
                {"clients", Json::array({{{"id", "c1"}, {"name", "Ana"}}})}}}};
}

class UnreadableStateTest : public BackendTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // The state column as stored: its type and bytes.
  std::string stored_bytes() {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    Result<Statement> query =
        Statement::prepare(db, "SELECT typeof(state) || ':' || hex(state) FROM businesses WHERE id=?");
    if (!query) throw std::runtime_error(query.error());
    Result<bool> row = query->bind(1, owner_id_).step();
    if (!row || !*row) throw std::runtime_error("no row");
    return *query->text(0);
  }
  void write_unreadable(const UnreadableCase& c) {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    Result<Statement> update =
        Statement::prepare(db, std::string("UPDATE businesses SET state=") + c.value + " WHERE id='" + owner_id_ + "'");
    ASSERT_TRUE(update) << update.error();
    if (std::string_view(c.value) == "?") update->bind(1, c.bound);
    Result<int64_t> changed = update->run();
    ASSERT_TRUE(changed) << changed.error();
  }
  static void expect_marker(const Json& workspace, const UnreadableCase& c) {
    EXPECT_TRUE(workspace["state"].is_null());
    const std::string message = workspace.value("unreadableState", "");
    EXPECT_TRUE(message.starts_with(kUnreadablePrefix) && message.ends_with(kUnreadableEnd)) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(workspace["email"], kOwnerEmail);
    EXPECT_FALSE(workspace["needsMasterPassword"]);
    EXPECT_TRUE(workspace["revision"].is_number_integer() && workspace["view"].is_string());
  }
  template <class Answer>
  static void expect_refused(const Answer& answer, const std::string& road) {
    ASSERT_FALSE(answer.ok()) << road << " was taken";
    EXPECT_TRUE(answer.error().starts_with(kUnreadablePrefix)) << road << ": " << answer.error();
  }
};

TEST_P(UnreadableStateTest, SignsInRefusesEverySaveAndTakesARestore) {
  const UnreadableCase& c = GetParam();
  sign_in_owner();
  write_unreadable(c);
  const std::string bytes = stored_bytes();

  // Every road into the workspace answers it, saying why its state cannot be read.
  ApiResult set = call("master-password", Json{{"password", kMasterPassword}, {"confirm", kMasterPassword}});
  ASSERT_TRUE(set) << set.error();
  expect_marker(*set, c);
  ASSERT_TRUE(call("logout"));
  const Json login{{"email", kOwnerEmail}, {"password", kMasterPassword}};
  Result<std::string> text = sign_in_text(*backend_, login, SignInKind::Login, HttpsTrust{});
  ASSERT_TRUE(text) << text.error();
  expect_marker(Json::parse(*text), c);
  ASSERT_TRUE(call("logout"));
  ApiResult signed_in = call("login", login);
  ASSERT_TRUE(signed_in) << signed_in.error();
  expect_marker(*signed_in, c);
  ApiResult read = call("workspace");
  ASSERT_TRUE(read) << read.error();
  expect_marker(*read, c);
  Result<std::string> read_text = workspace_answer_text(*backend_);
  ASSERT_TRUE(read_text) << read_text.error();
  expect_marker(Json::parse(*read_text), c);

  // Every writer of the state, and every backup, refuses it.
  give_profile_token("profile-token");
  const Json view{{"revision", (*read)["revision"]}, {"view", (*read)["view"]}};
  Json changes = view;
  changes["changes"] = {{"set", {{"settings", {{"name", "Over"}}}}}};
  expect_refused(call("db/commit-state", Json{{"state", {{"settings", {{"name", "Over"}}}}}}), "commit-state");
  expect_refused(call("db/commit-changes", changes), "commit-changes");
  expect_refused(save_catalog(backend_, owner_id_, R"([{"id":"s1"}])", "services"), "catalog text");
  expect_refused(save_catalog_changes(backend_, owner_id_, (*read)["revision"], (*read)["view"],
                                      Json::parse(R"({"set":{"services":[]}})"), "services"),
                 "catalog changes");
  expect_refused(update_workspace_state(*backend_->database, owner_id_, [](Json&) { return Status(); }),
                 "report and company setup");
  expect_refused(call("company/setup", Json{{"name", "Over"}}), "company setup");
  expect_refused(call("pass?id=c1"), "client pass");
  expect_refused(call("backup"), "backup download");
  expect_refused(call("backups/run", Json::object()), "back up now");
  expect_refused(call("backups/check", Json::object()), "backup check");
  EXPECT_TRUE(profile_syncs_.empty()) << "the portal heard of nothing";
  EXPECT_TRUE(backup_checks_.empty() || backup_checks_.back()["state"] == "unreadable");
  ApiResult status = call("backups/status");
  ASSERT_TRUE(status) << status.error();
  EXPECT_TRUE((*status)["copies"].empty()) << "no copy of a state that cannot be read";
  ASSERT_TRUE(call("logout"));
  EXPECT_EQ(stored_bytes(), bytes) << "the stored bytes are as they were";

  // A restore of a sound copy replaces it, and reads back whole.
  ASSERT_TRUE(call("login", login));
  ApiResult restored = call("restore", sound_copy());
  ASSERT_TRUE(restored) << restored.error();
  Json expected = sound_copy()["state"];
  for (const char* empty : {"products", "equipment", "serviceZones"}) expected[empty] = Json::array();
  EXPECT_EQ((*restored)["workspace"]["state"], expected);
  EXPECT_FALSE((*restored)["workspace"].contains("unreadableState"));
  // The bytes replaced are kept as they were, where no listing takes them for a copy.
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(workspace_backup_dir(data_folder_, owner_id_, ""))) {
    if (entry.path().extension() == ".unreadable") kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream file(kept[0], std::ios::binary);
  const std::string kept_bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(hex_of(kept_bytes), bytes.substr(bytes.find(':') + 1));
  EXPECT_TRUE((*call("backups/status"))["copies"].empty());
  backend_ = start_backend();
  ApiResult after_restart = call("login", login);
  ASSERT_TRUE(after_restart) << after_restart.error();
  EXPECT_EQ((*after_restart)["state"], expected);
  EXPECT_FALSE(after_restart->contains("unreadableState"));
  ASSERT_TRUE(call("db/commit-state", Json{{"state", expected}})) << "saves go on once it is restored";
}

INSTANTIATE_TEST_SUITE_P(EveryUnreadableKind, UnreadableStateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A restore over a state that cannot be read keeps its bytes in the first
// folder that takes them, whatever stands in the way of the others, and its
// answer says where.
struct KeptBytesCase {
  const char* name;
  bool custom_folder;
  // What lies in the way, as files where folders should be.
  bool custom_a_file;
  bool default_a_file;
  bool business_default_a_file;
  // The business's default folder there, but not writable by the owner: only
  // an unprivileged run sees it refused (root writes any folder).
  bool business_default_read_only;
  enum { custom, by_default, data } kept_in;
};

void PrintTo(const KeptBytesCase& c, std::ostream* out) { *out << c.name; }

const KeptBytesCase kKeptBytesCases[] = {
    {"custom_folder", true, false, false, false, false, KeptBytesCase::custom},
    {"custom_folder_over_a_default_that_is_a_file", true, false, true, false, false, KeptBytesCase::custom},
    {"default_folder", false, false, false, false, false, KeptBytesCase::by_default},
    {"default_folder_after_a_custom_that_is_a_file", true, true, false, false, false, KeptBytesCase::by_default},
    {"data_folder_when_no_backups_folder_works", true, true, false, true, false, KeptBytesCase::data},
    {"data_folder_when_the_backups_folder_is_a_file", false, false, true, false, false, KeptBytesCase::data},
    {"data_folder_when_the_default_folder_is_not_writable", false, false, false, false, true, KeptBytesCase::data},
};

class KeptBytesTest : public BackendTest, public ::testing::WithParamInterface<KeptBytesCase> {};

TEST_P(KeptBytesTest, ARestoreKeepsTheBytesItReplacesInTheFirstFolderThatWorksAndSaysWhere) {
  const KeptBytesCase& c = GetParam();
  if (c.business_default_read_only && ::geteuid() == 0) GTEST_SKIP() << "root writes a folder whatever its permissions";
  const Business owner = sign_in_owner();
  const std::filesystem::path custom = data_folder_ / "elsewhere";
  if (c.custom_folder) {
    ASSERT_TRUE(call("backups/preferences",
                     Json{{"enabled", true}, {"frequencyHours", 24}, {"keep", 5}, {"folder", custom.string()}}));
  }
  auto put_file = [](const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove_all(path);
    std::ofstream(path) << "in the way";
  };
  if (c.custom_a_file) put_file(custom);
  if (c.default_a_file) put_file(data_folder_ / "backups");
  if (c.business_default_a_file) put_file(workspace_backup_dir(data_folder_, owner.id, ""));
  if (c.business_default_read_only) {
    const std::filesystem::path folder = workspace_backup_dir(data_folder_, owner.id, "");
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  write_state_column(owner.id, "{\"settings\":");

  ApiResult restored = call("restore", sound_copy());
  ASSERT_TRUE(restored) << restored.error();
  const std::filesystem::path kept = (*restored).value("keptStateFile", "");
  const std::filesystem::path expected_folder = c.kept_in == KeptBytesCase::custom ? custom / owner.id
                                                : c.kept_in == KeptBytesCase::by_default
                                                    ? workspace_backup_dir(data_folder_, owner.id, "")
                                                    : data_folder_;
  EXPECT_EQ(kept.parent_path(), expected_folder);
  std::ifstream file(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "{\"settings\":");
  EXPECT_EQ((*restored)["workspace"]["state"]["settings"]["name"], "Restored Co");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, KeptBytesTest, ::testing::ValuesIn(kKeptBytesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A state column left NULL reads as an empty workspace, as the store has
// always read it: nothing is in it to lose, and a save fills it.
TEST_F(BackendTest, ANullStateReadsAsAnEmptyWorkspaceThatSavesFill) {
  const Business owner = sign_in_owner();
  {
    Database& db = *backend_->database;
    std::lock_guard guard(db.lock);
    ASSERT_TRUE(Statement::prepare(db, "UPDATE businesses SET state=NULL WHERE id='" + owner.id + "'")->run());
  }
  ApiResult read = call("workspace");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ((*read)["state"], Json::parse(R"({"equipment":[],"products":[],"serviceZones":[]})"));
  EXPECT_FALSE(read->contains("unreadableState"));
  ASSERT_TRUE(call("db/commit-state", Json{{"state", {{"settings", {{"name", "Filled"}}}}}}));
  EXPECT_EQ(Json::parse(stored_state(owner.id))["settings"]["name"], "Filled");
}

}  // namespace
}  // namespace quorin::testing
