/*
 * Runs outside commands through a pipe and builds the store tests' setup on them. The sqlite3
 * shell works on the database file by its path, beside the connection that open() gives. SetUp has
 * to pick the folder first, since that path derives from it.
 */
#include "store_fixture.h"

#include <cstdio>
#include <stdexcept>

#include "db/accounts.h"
#include "db/store.h"

namespace quorin::testing {

std::string run_command(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  // A nonzero exit status throws; the message carries standard output only, as that is all popen
  // captures here.
  if (pclose(pipe) != 0) throw std::runtime_error("command failed: " + command + "\n" + output);
  return output;
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single-quoted text cannot hold a quote, so it is closed, an escaped quote added, and
      // opened again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

ViewName handed_view(Database& db, const std::string& business_id) {
  Result<std::optional<Business>> business = get_business(db, business_id);
  if (!business || !business->has_value()) {
    // ADD_FAILURE does not stop the test: the caller goes on with an empty name.
    ADD_FAILURE() << "cannot read business " << business_id << (business ? "" : ": " + business.error());
    return {};
  }
  const Business& read = **business;
  Result<ViewName> handed = hand_out_view(db, business_id, read.revision, read.state_generation);
  EXPECT_TRUE(handed) << handed.error();
  return handed ? *handed : ViewName{};
}

void StoreTest::SetUp() { folder_ = fresh_folder(); }

void StoreTest::build_from_fixture(const std::string& name) {
  run_command("sqlite3 " + shell_quoted(database_file().string()) + " < " +
              shell_quoted((std::filesystem::path(QUORIN_TEST_SOURCE_DIR) / "fixtures" / name).string()));
}

std::string StoreTest::shell(const std::string& sql) const {
  return run_command("sqlite3 " + shell_quoted(database_file().string()) + " " + shell_quoted(sql));
}

std::shared_ptr<Database> StoreTest::open() {
  Result<std::shared_ptr<Database>> db = open_database(folder_, clock());
  if (!db) {
    ADD_FAILURE() << "open failed: " << db.error();
    return nullptr;
  }
  return *db;
}

}  // namespace quorin::testing
