#pragma once
// Shared fixture of the backup tests: a fresh data folder per test, a clock the
// test sets, and small readers of the files the backups write.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "db/store.h"
#include "support/files.h"

namespace quorin::testing {

inline constexpr const char* kBusinessId = "3f2b8c1e-7d4a-4e9b-a1c6-5e8f0d2b7a94";
inline constexpr const char* kOtherBusinessId = "9c0d1e2f-3a4b-4c5d-8e6f-7a8b9c0d1e2f";
// 2026-03-01T08:05:09.120Z
inline constexpr int64_t kRunMillis = 1'772'352'309'120;
inline constexpr int64_t kHourMillis = 3'600'000;

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override;

  Clock clock() {
    return [this] { return now_; };
  }
  std::filesystem::path policy_file() const;
  std::filesystem::path default_folder() const;
  // The names in the business's default backup folder, sorted.
  std::vector<std::string> copy_names() const;
  void write_policy(const Json& policy) const;

  std::filesystem::path folder_;
  int64_t now_ = kRunMillis;
};

// A backup test whose data folder also holds the database, with the business
// stored under the state `stored_`.
class StoredBusinessTest : public BackupTest {
 protected:
  void SetUp() override;
  // The business's state as the store holds it now.
  std::string stored_state() const;

  std::shared_ptr<Database> db_;
  // A state as the store keeps it: compact, keys sorted, with clock sessions.
  const std::string stored_ =
      R"({"attendance":[{"id":"a1","sessions":[{"end":null,"start":"2026-03-01T02:30:00.000Z"}]}],)"
      R"("clients":[{"id":"c1","name":"Nimal Perera"}],"schema":1,"settings":{"currency":"LKR","name":"Cool Air"}})";
};

// Arrays nested the given levels deep.
Json nested_arrays(int levels);

// The permission bits of a file or folder.
unsigned mode_of(const std::filesystem::path& path);

}  // namespace quorin::testing
