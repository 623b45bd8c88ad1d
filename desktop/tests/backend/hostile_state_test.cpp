// A stored state or a saved backup copy nested far past any real record is
// refused with a message; the backend goes on answering and nothing stored
// changes.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/backend_fixture.h"
#include "backups/backup_folder.h"
#include "db/workspace_state.h"

namespace quorin::testing {
namespace {

std::string deep_arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class HostileStateTest : public BackendTest {};

TEST_F(HostileStateTest, AStoredStateNestedPastTheLimitIsRefusedAndNothingChanges) {
  const Business business = sign_in_owner();
  for (size_t depth : {1'000, 200'000}) {
    const std::string deep = R"({"settings":{"name":"Acme"},"orders":)" + deep_arrays(depth) + "}";
    EXPECT_EQ(save_workspace_state(*backend_->database, business.id, deep).error(), kJsonTooDeepMessage);
    write_state_column(business.id, deep);
    ApiResult read = call("workspace");
    ASSERT_FALSE(read.ok()) << depth;
    EXPECT_EQ(read.error(), kJsonTooDeepMessage);
    EXPECT_EQ(stored_state(business.id), deep) << "a refused read leaves the store as it was";

    ApiResult status = call("auth/device-status", Json::object());
    EXPECT_TRUE(status.ok()) << "the backend goes on answering";
    ApiResult commit = call("db/commit-state", Json{{"state", {{"settings", {{"name", "Acme"}}}}}});
    ASSERT_TRUE(commit.ok()) << commit.error();
    EXPECT_TRUE(call("workspace").ok());
  }
}

TEST_F(HostileStateTest, ASavedCopyNestedPastTheLimitIsLeftOutAndRefused) {
  const Business business = sign_in_owner();
  const std::filesystem::path folder = workspace_backup_dir(data_folder_, business.id, "");
  std::filesystem::create_directories(folder);
  const std::string name = "quorin-" + business.id + "-2026-01-01T00-00-00-000Z-0badc0de.json";
  std::ofstream(folder / name) << R"({"format":"quorin-kvt","version":1,"managedBy":"automatic","sourceBusiness":")"
                               << business.id << R"(","exportedAt":"2026-01-01T00:00:00.000Z","state":)"
                               << deep_arrays(300'000) << "}";

  ApiResult status = call("backups/status");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_TRUE((*status)["copies"].empty());
  ApiResult copy = call("backups/copy?name=" + name);
  EXPECT_FALSE(copy.ok());
  EXPECT_TRUE(call("workspace").ok());
}

}  // namespace
}  // namespace quorin::testing
