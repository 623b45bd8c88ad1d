#pragma once
// Shared fixture of the store's tests: a fresh data folder per test, a clock
// the test sets, the SQL fixtures of older layouts, and the sqlite3 shell as an
// independent reader of the database file.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "db/database.h"
#include "db/handed_views.h"
#include "support/fresh_folder.h"

namespace quorin::testing {

// Runs a command through the shell; answers its standard output.
std::string run_command(const std::string& command);

// Quotes a text for the shell.
std::string shell_quoted(const std::string& text);

// The name of the view a screen holds once it has read the workspace: a view
// of the state read with the business's row, handed out as the workspace's
// answer hands it. Fails the test when the business cannot be read.
ViewName handed_view(Database& db, const std::string& business_id);

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;

  std::filesystem::path database_file() const { return folder_ / kDatabaseFileName; }

  // Builds the database file from a fixture with the sqlite3 shell.
  void build_from_fixture(const std::string& name);
  // Runs SQL on the file with the sqlite3 shell; answers its output, rows one
  // a line and columns separated by "|".
  std::string shell(const std::string& sql) const;

  // Opens the store on the test's folder with the test's clock; fails the
  // test when the open fails.
  std::shared_ptr<Database> open();

  Clock clock() {
    return [this] { return now_; };
  }

  std::filesystem::path folder_;
  int64_t now_ = 1'790'000'000'000;
};

}  // namespace quorin::testing
