/*
 * Gives each backup test an emptied folder of its own, named after the test, and reads back what
 * the backups wrote there. The stored variant builds on this by opening a database in the same
 * folder and adding one business.
 */
#include "backup_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "db/store.h"

namespace quorin::testing {

void BackupTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Names of parameterized tests contain slashes, which would otherwise make nested folders.
  std::replace(name.begin(), name.end(), '/', '_');
  folder_ = std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "data" / name;
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

std::filesystem::path BackupTest::policy_file() const {
  return folder_ / (std::string("backup-policy-") + kBusinessId + ".json");
}

std::filesystem::path BackupTest::default_folder() const { return folder_ / "backups" / kBusinessId; }

std::vector<std::string> BackupTest::copy_names() const {
  std::vector<std::string> names;
  // No folder means no copies yet; the iterator would throw on a missing one.
  if (!std::filesystem::exists(default_folder())) return names;
  for (const auto& entry : std::filesystem::directory_iterator(default_folder())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void BackupTest::write_policy(const Json& policy) const { write_file(policy_file(), write_json(policy)); }

void StoredBusinessTest::SetUp() {
  // Must come first, since the database is opened in the folder this prepares.
  BackupTest::SetUp();
  auto opened = open_database(folder_, clock());
  ASSERT_TRUE(opened.ok()) << opened.error();
  db_ = *opened;
  ASSERT_TRUE(create_business(*db_, kBusinessId, "owner@coolair.lk", "Owner", "", "", stored_, 1, 0).ok());
}

std::string StoredBusinessTest::stored_state() const { return (*get_business(*db_, kBusinessId))->state; }

unsigned mode_of(const std::filesystem::path& path) {
  struct stat info;
  // A path that cannot be read gives 0, the same as a file without permission bits.
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Two levels parse "[[]]"; zero would parse an empty text and throw.
Json nested_arrays(int levels) { return Json::parse(std::string(levels, '[') + std::string(levels, ']')); }

}  // namespace quorin::testing
