#pragma once
// The account routes' fixture: a real store in a fresh data folder with a
// clock the test moves, a maker's folder for the device-owner record, and a
// backend whose portal is a fake portal over HTTPS trusted only here.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "accounts/fake_browser.h"
#include "accounts/fake_portal.h"
#include "accounts/portal_fixture.h"
#include "google_login/google_sign_in.h"
#include "main/api_dispatch.h"
#include "main/backend_state.h"
#include "main/route_sign_in.h"

namespace quorin::testing {

inline constexpr const char* kGoogleClientId = "407408718192.apps.googleusercontent.com";
inline constexpr const char* kOwner = "ruwan@coolair.lk";
inline constexpr const char* kPortalPassword = "portal-pass-1";

class AccountRoutes : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new backend over the same folders, as after a restart.
  std::shared_ptr<BackendState> start_backend();

  ApiResult call(const std::string& path, std::optional<Json> body = std::nullopt);
  // "login" and "register" with the fake portal trusted.
  ApiResult login(const Json& body);
  ApiResult sign_up(const Json& body);
  // A complete sign-up form for the owner.
  Json sign_up_form(const std::string& email = kOwner) const;
  // Signs the owner up, sets the master password and gives the workspace.
  Json owner_with_master_password(const std::string& master_password);

  std::optional<std::string> current_token();
  std::optional<std::string> profile_token_of(const std::string& session_token);
  std::string stored_state(const std::string& business_id);

  FakePortal portal_{test_certificates()};
  std::filesystem::path folder_;
  std::atomic<int64_t> now_{1'800'000'000'000};
  std::shared_ptr<BackendState> backend_;
};

}  // namespace quorin::testing
