#pragma once
// Shared fixture of the backend's tests: a fresh data folder and maker's
// folder per test, a real store with a clock the test sets, and the backend
// state over them with fake portal and backup services that record calls.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "db/store.h"
#include "main/api_dispatch.h"
#include "main/backend_state.h"
#include "support/fresh_folder.h"

namespace quorin::testing {

inline constexpr const char* kOwnerEmail = "owner@example.org";
inline constexpr const char* kInstallationId = "installation-under-test";

// A copy of a small workspace named "Restored Co", as a restore takes one.
inline Json restored_co_copy() {
  return Json{{"format", "quorin-kvt"},
              {"version", 1},
              {"state", {{"schema", 1}, {"settings", {{"name", "Restored Co"}}}}}};
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // A new backend state over the test's folders (as after a restart).
  std::shared_ptr<BackendState> start_backend();

  // Stores a business with the given e-mail and state text.
  Business add_business(const std::string& email, const std::string& state = R"({"settings":{"name":"Acme"}})");
  // Stores the owner's business, records it as device owner and signs it in.
  Business sign_in_owner(const std::string& state = R"({"settings":{"name":"Acme"}})");
  // Gives the current session a portal profile token.
  void give_profile_token(const std::string& profile_token);

  ApiResult call(const std::string& path, std::optional<Json> body = std::nullopt);
  std::string stored_state(const std::string& business_id);
  // Writes the state column as another tool would, past the store's checks.
  void write_state_column(const std::string& business_id, const std::string& state);

  std::filesystem::path data_folder_;
  std::filesystem::path vendor_folder_;
  std::atomic<int64_t> now_{1'790'000'000'000};
  std::shared_ptr<BackendState> backend_;
  std::string owner_id_;  // of the business sign_in_owner made

  // What the fake services were asked.
  std::mutex calls_lock_;
  std::vector<Json> profile_syncs_;      // {token, profile, stored: the owner's stored state then}
  std::vector<Json> backup_checks_;      // {business, state}
  std::optional<std::string> refuse_profile_sync_;
};

}  // namespace quorin::testing
