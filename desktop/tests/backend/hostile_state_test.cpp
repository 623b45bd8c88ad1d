// A saved backup copy nested far past any real record is left out of the
// listing and refused with a message; the backend goes on answering. (A stored
// state nested so deep: unreadable_state_test.cpp.)
#include <gtest/gtest.h>

#include <fstream>

#include "backend/backend_fixture.h"
#include "backups/backup_folder.h"

namespace quorin::testing {
namespace {

std::string deep_arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class HostileStateTest : public BackendTest {};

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
