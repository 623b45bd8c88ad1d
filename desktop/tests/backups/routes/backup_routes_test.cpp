/*
 * Drives the backup, restore and update routes through the backend's own call entry and judges
 * them by the state left in the store. The usual path signs in an owner with a known state, makes
 * a backup by download or by a run, commits a different state, restores, and expects the first
 * text again, character for character. Requests that are refused must leave that text as it was.
 * Signing in comes first, because without a session these routes give only a request to sign in.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <future>

#include "backend/backend_fixture.h"
#include "shell/ipc_message.h"
#include "support/files.h"

namespace quorin::testing {
namespace {

using BackupRoutesTest = BackendTest;

// A state as the store keeps it: compact, keys sorted, with clock sessions.
constexpr const char* kStoredState =
    R"({"attendance":[{"id":"a1","sessions":[{"end":null,"start":"2026-03-01T02:30:00.000Z"}]}],)"
    R"("clients":[{"id":"c1","name":"Nimal Perera"}],"schema":1,"settings":{"name":"Cool Air"}})";

TEST_F(BackupRoutesTest, EveryBackupAndUpdateRouteNeedsTheOwnersSession) {
  for (const char* path : {"backup", "restore", "backups/restore", "backups/run", "backups/copy?name=x", "backups/check",
                           "backups/status", "backups/preferences", "updates"}) {
    ApiResult answer = call(path, Json::object());
    ASSERT_FALSE(answer.ok()) << path;
    EXPECT_EQ(answer.error(), "Please sign in") << path;
  }
  // The session is checked before any file work, so a refused call does not even create the
  // folder.
  EXPECT_FALSE(std::filesystem::exists(data_folder_ / "backups"));
}

TEST_F(BackupRoutesTest, ADownloadRestoresTheStoredWorkspaceByteForByte) {
  Business owner = sign_in_owner(kStoredState);
  ApiResult download = call("backup");
  ASSERT_TRUE(download.ok()) << download.error();
  // Only copies saved in the folder carry a reason, such as "manual" or "before-restore"; a
  // download has none.
  EXPECT_FALSE(download->contains("reason"));
  EXPECT_TRUE(download->at("exportedAt").get<std::string>().ends_with("+00:00"));

  // A different state has to be stored first, or a restore that did nothing would pass as well.
  ASSERT_TRUE(call("db/commit-state", Json{{"state", {{"schema", 1}, {"settings", {{"name", "Changed"}}}}}}).ok());
  ApiResult restored = call("restore", *download);
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_EQ(stored_state(owner.id), kStoredState);
  EXPECT_EQ((*restored)["workspace"]["state"]["settings"]["name"], "Cool Air");

  ApiResult status = call("backups/status");
  ASSERT_TRUE(status.ok()) << status.error();
  // The download left nothing in the folder. The single copy listed was made by the restore, which
  // saves the state it is about to replace, here the one named "Changed".
  ASSERT_EQ((*status)["copies"].size(), 1u);
  ApiResult safety = call("backups/copy?name=" + (*status)["copies"][0]["name"].get<std::string>());
  ASSERT_TRUE(safety.ok()) << safety.error();
  EXPECT_EQ((*safety)["reason"], "before-restore");
  EXPECT_EQ((*safety)["state"]["settings"]["name"], "Changed");
}

TEST_F(BackupRoutesTest, AManualCopyIsListedReadBackAndRestored) {
  Business owner = sign_in_owner(kStoredState);
  ApiResult run = call("backups/run", Json::object());
  ASSERT_TRUE(run.ok()) << run.error();
  const std::string name = (*run)["savedCopy"];
  EXPECT_EQ((*run)["copies"][0]["name"], name);

  // A leading slash and an unrelated parameter ahead of the name make no difference to the route.
  ApiResult copy = call("/backups/copy?other=1&name=" + name);
  ASSERT_TRUE(copy.ok()) << copy.error();
  EXPECT_EQ((*copy)["reason"], "manual");
  ASSERT_TRUE(call("db/commit-state", Json{{"state", Json::object()}}).ok());
  ASSERT_TRUE(call("restore", *copy).ok());
  EXPECT_EQ(stored_state(owner.id), kStoredState);

  // A name that is absent, has no value or holds an encoded slash (%2F) gets the same answer as
  // one from outside the workspace.
  EXPECT_EQ(call("backups/copy").error(), "Choose A Saved Backup From This Workspace.");
  EXPECT_EQ(call("backups/copy?name").error(), "Choose A Saved Backup From This Workspace.");
  EXPECT_EQ(call("backups/copy?name=a%2Fb").error(), "Choose A Saved Backup From This Workspace.");
}

// The program restores a listed copy from its file: numbers no double holds
// come back as written there, and a name that is no copy of this business is
// refused as reading the copy refuses it.
TEST_F(BackupRoutesTest, AListedCopyIsRestoredFromItsFileAsWritten) {
  // Doubles hold every whole number only up to 2^53, 9007199254740992. The total is one beyond
  // that and would come back ending in 992; the points would come back ending in 680 instead of
  // 678.
  constexpr const char* kLargeNumbers =
      R"({"clients":[{"id":"c1","name":"Nimal Perera","points":123456789012345678}],)"
      R"("schema":1,"settings":{"name":"Cool Air","total":-9007199254740993}})";
  Business owner = sign_in_owner(kLargeNumbers);
  ApiResult run = call("backups/run", Json::object());
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_TRUE(call("db/commit-state", Json{{"state", {{"schema", 1}, {"settings", {{"name", "Changed"}}}}}}).ok());

  ApiResult restored = call("backups/restore", Json{{"name", (*run)["savedCopy"]}});
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_EQ(stored_state(owner.id), kLargeNumbers);
  EXPECT_EQ((*restored)["workspace"]["state"]["settings"]["name"], "Cool Air");
  EXPECT_FALSE(restored->contains("keptStateFile")) << "the state replaced has its before-restore copy";

  // The first three are not names of a copy at all: missing, not a string, or a path out of the
  // folder. The last is formed like a copy of this business but has no file, hence the different
  // message.
  const std::pair<Json, const char*> refused[] = {
      {Json::object(), "Choose A Saved Backup From This Workspace."},
      {Json{{"name", 7}}, "Choose A Saved Backup From This Workspace."},
      {Json{{"name", "../quorin.sqlite"}}, "Choose A Saved Backup From This Workspace."},
      {Json{{"name", "quorin-" + owner.id + "-2020-01-01T00-00-00-000Z-00000000.json"}}, "Saved Backup Not Found."},
  };
  for (const auto& [body, message] : refused) {
    ApiResult answer = call("backups/restore", body);
    ASSERT_FALSE(answer.ok()) << write_json(body);
    EXPECT_EQ(answer.error(), message) << write_json(body);
  }
  EXPECT_EQ(stored_state(owner.id), kLargeNumbers) << "nothing restored by a refusal";
}

// What may lie under a listed copy's name once the listing was made: each is
// answered at once, never read whole, and leaves the store as it was.
TEST_F(BackupRoutesTest, ACopyThatIsNotARegularFileOfSaneSizeIsRefusedAtOnce) {
  struct Swap {
    const char* label;
    std::function<bool(const std::filesystem::path& copy)> make;  // false: this user cannot make it
  };
  // Each entry puts something else where the copy was. Opening a FIFO that has no writer normally
  // blocks, the sparse file claims 1 GiB while taking almost no disk space, and making a device
  // node usually needs root.
  const Swap swaps[] = {
      {"a FIFO", [](const std::filesystem::path& copy) { return ::mkfifo(copy.c_str(), 0600) == 0; }},
      {"a 1 GiB sparse file",
       [](const std::filesystem::path& copy) {
         write_file(copy, "");
         std::filesystem::resize_file(copy, uintmax_t{1} << 30);
         return true;
       }},
      // Reads of a zero device never end.
      {"a device", [](const std::filesystem::path& copy) { return ::mknod(copy.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0; }},
      {"a link to a sound copy",
       [](const std::filesystem::path& copy) {
         // The link leads to the sound copy set aside by the loop, so a refusal can only be about
         // the link and not about the content.
         std::filesystem::create_symlink(copy.string() + ".kept", copy);
         return true;
       }},
  };
  Business owner = sign_in_owner(kStoredState);
  for (const Swap& swap : swaps) {
    SCOPED_TRACE(swap.label);
    ApiResult run = call("backups/run", Json::object());
    ASSERT_TRUE(run.ok()) << run.error();
    const std::string name = (*run)["savedCopy"];
    std::filesystem::path copy;
    // Found by its file name anywhere under the data folder, so the test does not depend on where
    // copies are kept.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_folder_)) {
      if (entry.path().filename() == name) copy = entry.path();
    }
    ASSERT_FALSE(copy.empty());
    // The sound copy waits under the .kept name, and the end of the round puts it back.
    std::filesystem::rename(copy, copy.string() + ".kept");
    if (!swap.make(copy)) continue;

    // Both routes that open a copy by its name are asked, the one that reads it out and the one
    // that restores it.
    const std::pair<std::string, Json> asked[] = {
        {"backups/copy?name=" + name, Json::object()},
        {"backups/restore", Json{{"name", name}}},
    };
    for (const auto& [path, body] : asked) {
      std::future<ApiResult> answer = std::async(std::launch::async, [&] { return call(path, body); });
      ASSERT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready) << path << " never answered";
      EXPECT_FALSE(answer.get().ok()) << path;
    }
    // The listing has to keep working while the odd entry is still in the folder.
    ApiResult status = call("backups/status");
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(stored_state(owner.id), kStoredState);
    std::filesystem::remove(copy);
    std::filesystem::rename(copy.string() + ".kept", copy);
  }
}

TEST_F(BackupRoutesTest, ARestoreWithoutAWorkspaceStateIsRefusedBeforeAnyCopy) {
  Business owner = sign_in_owner(kStoredState);
  // An array stands where the state's object belongs, while format and version are right, so the
  // state alone is at fault.
  Json body = {{"format", "quorin-kvt"}, {"version", 1}, {"state", Json::array()}};
  EXPECT_EQ(call("restore", body).error(), "Invalid workspace state");
  // The state is still an array, yet the answer now concerns the format: the version is checked
  // before the state.
  body["version"] = 2;
  EXPECT_EQ(call("restore", body).error(), "This is not a QUORIN KVT backup");
  EXPECT_EQ(stored_state(owner.id), kStoredState);
  // The refusal comes before the before-restore copy would be made.
  EXPECT_FALSE(std::filesystem::exists(data_folder_ / "backups"));
}

// A state the store takes comes back from its backup through the message
// that carries a restore to the program, read within the JSON depth limit
// three levels further out: one level deeper, the store refuses the state,
// and that message could not be read.
TEST_F(BackupRoutesTest, AStateAtTheDepthLimitIsBackedUpAndRestoredThroughTheRestoreMessage) {
  Business owner = sign_in_owner(kStoredState);
  // The state's own object is level 1 and the innermost array the last. For a depth of 4 the loop
  // wraps the empty array twice, giving three arrays inside the object.
  auto state_of_depth = [](int depth) {
    Json deep = Json::array();
    for (int level = 2; level < depth; ++level) deep = Json::array({std::move(deep)});
    Json state = Json::parse(kStoredState);
    state["deep"] = std::move(deep);
    return state;
  };
  // The message, its args and the body are the three levels around the state.
  auto restore_message = [](const Json& copy) {
    return write_json(Json{{"command", "api_call"}, {"args", {{"path", "restore"}, {"body", copy}}}});
  };
  EXPECT_EQ(call("db/commit-state", Json{{"state", state_of_depth(kMaxStateDepth + 1)}}).error(), kJsonTooDeepMessage);
  EXPECT_EQ(stored_state(owner.id), kStoredState);
  const Json deepest = state_of_depth(kMaxStateDepth);
  ASSERT_TRUE(call("db/commit-state", Json{{"state", deepest}}).ok());

  ApiResult run = call("backups/run", Json::object());
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ((*run)["copies"][0]["restorable"], true);
  ApiResult copy = call("backups/copy?name=" + (*run)["savedCopy"].get<std::string>());
  ASSERT_TRUE(copy.ok()) << copy.error();
  Result<IpcCall> message = read_ipc_message(restore_message(*copy));
  ASSERT_TRUE(message) << message.error();
  // The shallow state goes back in first, so that the deep one found below can only come from the
  // restore.
  ASSERT_TRUE(call("db/commit-state", Json{{"state", Json::parse(kStoredState)}}).ok());
  ApiResult restored = call("restore", message->args["body"]);
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_EQ(stored_state(owner.id), write_json(deepest));

  Json deeper = *copy;
  // The rest of the copy stays as it was, which leaves the one extra level as the reason for both
  // refusals below. The second goes straight to the route, which checks the depth itself without
  // relying on the message reader.
  deeper["state"] = state_of_depth(kMaxStateDepth + 1);
  EXPECT_FALSE(read_ipc_message(restore_message(deeper)));
  EXPECT_EQ(call("restore", deeper).error(), kJsonTooDeepMessage);
}

TEST_F(BackupRoutesTest, PreferencesCheckAndStatusAnswerTheirReports) {
  sign_in_owner(kStoredState);
  // With no body there is neither a frequency nor a number to keep, and the route refuses instead
  // of filling in defaults.
  EXPECT_EQ(call("backups/preferences").error(), "Choose A Backup Frequency And Keep Between 1 And 100 Copies.");
  ApiResult changed = call("backups/preferences", Json{{"enabled", true}, {"frequencyHours", 6}, {"keep", 2}});
  ASSERT_TRUE(changed.ok()) << changed.error();
  EXPECT_EQ((*changed)["frequencyHours"], 6);
  // The check answers only that it went well; the copy it made shows up in the status. No run was
  // asked for in this test, so that copy is the check's own.
  EXPECT_EQ(*call("backups/check"), (Json{{"ok", true}}));
  ApiResult status = call("backups/status");
  ASSERT_TRUE(status.ok());
  EXPECT_EQ((*status)["copies"].size(), 1u) << "the first check makes a copy at once";
  EXPECT_FALSE((*status)["nextCheck"].is_null());
}

TEST_F(BackupRoutesTest, TheUpdateCheckReportsAnUnreachableFeed) {
  // Signing in takes the call past the session check, so the error is about reaching the feed.
  sign_in_owner();
  EXPECT_EQ(call("updates").error(), "Unable to check for updates. Check your connection and try again.");
}

}  // namespace
}  // namespace quorin::testing
