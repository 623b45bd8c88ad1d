/*
 * Builds a separate data folder, store and backend for each test and sends the sign-in calls to
 * the fake portal with test_trust(). SetUp must have run before the route helpers, because they
 * work through backend_, and the token and state readers look into that same backend.
 * start_backend only returns a backend, so a test that plays a restart must store it in backend_
 * before the helpers see it.
 */
#include "accounts/account_fixture.h"

#include "accounts/portal_fixture.h"
#include "db/store.h"
#include "portal/portal_account.h"

namespace quorin::testing {

void AccountRoutes::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name together keep tests that run at once out of each other's folder; the
  // removal below clears what an earlier run left.
  folder_ = std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "routes" /
            (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "maker");
  backend_ = start_backend();
}

void AccountRoutes::TearDown() {
  if (auto attempts = backend_->google_sign_ins->lock()) (*attempts)->clear();  // lets every listener stop
}

std::shared_ptr<BackendState> AccountRoutes::start_backend() {
  // The clock reads now_ at each call, so a test can move time under an open store. It captures
  // this, so the store must not ask for the time after the fixture is gone.
  Result<std::shared_ptr<Database>> db = open_database(folder_ / "data", [this] { return now_.load(); });
  if (!db) throw std::runtime_error("open failed: " + db.error());
  auto portal = std::make_shared<PortalState>(portal_at(portal_.base_url(), kGoogleClientId));
  portal->vendor_dir = folder_ / "maker";
  auto backend = make_backend_state("1.0.0", *db, portal, folder_ / "data");
  backend->services.sync_company_profile = [](const PortalState& state, const std::string& token, const Json& profile) {
    return sync_company_profile(state, token, profile, test_trust());
  };
  backend->services.maybe_run_automatic_backup = [](const std::filesystem::path&, const std::string&, const BackupStateSource&) {};
  return backend;
}

ApiResult AccountRoutes::call(const std::string& path, std::optional<Json> body) {
  return dispatch_api(*backend_, path, std::move(body));
}

ApiResult AccountRoutes::login(const Json& body) { return sign_in(*backend_, body, SignInKind::Login, test_trust()); }

ApiResult AccountRoutes::sign_up(const Json& body) {
  return sign_in(*backend_, body, SignInKind::Register, test_trust());
}

Json AccountRoutes::sign_up_form(const std::string& email) const {
  return {{"name", "Ruwan Perera"},  {"businessName", "Cool Air"}, {"businessType", "Air Conditioning"},
          {"email", email},          {"password", kPortalPassword}, {"confirm", kPortalPassword},
          {"phone", "+94771234567"}};
}

// The master-password body names no account, so the sign-up has to come first.
Json AccountRoutes::owner_with_master_password(const std::string& master_password) {
  ApiResult signed_up = sign_up(sign_up_form());
  if (!signed_up) throw std::runtime_error("sign-up failed: " + signed_up.error());
  ApiResult set = call("master-password", Json{{"password", master_password}, {"confirm", master_password}});
  if (!set) throw std::runtime_error("master password failed: " + set.error());
  return *set;
}

// The temporary lock lasts until the end of the return statement, so the token is copied while it
// is held.
std::optional<std::string> AccountRoutes::current_token() { return **backend_->session_token.lock(); }

std::optional<std::string> AccountRoutes::profile_token_of(const std::string& session_token) {
  auto profiles = backend_->profile_tokens.lock();
  auto found = (*profiles)->find(session_token);
  if (found == (*profiles)->end()) return std::nullopt;
  return found->second;
}

// Dereferences the lookup unchecked: business_id must name a stored business.
std::string AccountRoutes::stored_state(const std::string& business_id) {
  return (*get_business(*backend_->database, business_id))->state;
}

}  // namespace quorin::testing
