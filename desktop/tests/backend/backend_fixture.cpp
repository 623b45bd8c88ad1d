/*
 * Builds a real store and backend state in fresh folders for each test, and swaps the portal's
 * profile sync and the backup check for recorders. SetUp opens the first backend, and
 * start_backend can open another over the same folders. sign_in_owner stores a business, binds the
 * device to it, opens its session and sets owner_id_, which the sync recorder reads later. Setup
 * failures throw, because GoogleTest's fatal assertions cannot be used in functions that return a
 * value.
 */
#include "backend/backend_fixture.h"

#include "db/statement.h"
#include "db/store.h"
#include "main/device_owner.h"
#include "main/owner_session.h"
#include "owner/device_owner_record.h"

namespace quorin::testing {

void BackendTest::SetUp() {
  const std::filesystem::path folder = fresh_folder();
  data_folder_ = folder / "data";
  vendor_folder_ = folder / "maker";
  std::filesystem::create_directories(vendor_folder_);
  backend_ = start_backend();
}

std::shared_ptr<BackendState> BackendTest::start_backend() {
  // The clock is a callback that reads now_ when asked, so a test moves the store's time by
  // setting now_, without reopening it.
  Result<std::shared_ptr<Database>> db = open_database(data_folder_, [this] { return now_.load(); });
  if (!db) throw std::runtime_error("open failed: " + db.error());
  auto portal = std::make_shared<PortalState>();
  portal->installation_id = kInstallationId;
  // The .invalid top-level domain is reserved and never resolves, so a portal request that is not
  // faked reaches no real host.
  portal->config.base = "https://portal.invalid";
  portal->app_version = "1.0.0";
  portal->vendor_dir = vendor_folder_;
  auto backend = make_backend_state("1.0.0", *db, portal, data_folder_);
  backend->services.sync_company_profile = [this](const PortalState&, const std::string& token, const Json& profile) {
    // Empty until sign_in_owner has run, since stored_state throws for an id with no business. The
    // read comes before calls_lock_ is taken, so that lock is not held across a store read.
    const std::string stored = owner_id_.empty() ? "" : stored_state(owner_id_);
    std::lock_guard guard(calls_lock_);
    profile_syncs_.push_back(Json{{"token", token}, {"profile", profile}, {"stored", stored}});
    if (refuse_profile_sync_) return Status(fail(*refuse_profile_sync_));
    return Status();
  };
  backend->services.maybe_run_automatic_backup = [this](const std::filesystem::path&, const std::string& business,
                                                        const BackupStateSource& state) {
    // The source is run outside calls_lock_; when it gives no state, the check is still recorded,
    // as "unreadable".
    std::optional<Json> read = state();
    std::lock_guard guard(calls_lock_);
    backup_checks_.push_back(Json{{"business", business}, {"state", read ? *read : Json("unreadable")}});
  };
  return backend;
}

Business BackendTest::add_business(const std::string& email, const std::string& state) {
  Result<Business> business = create_business(*backend_->database, new_uuid(), email, "Owner Name",
                                              "00112233445566778899aabbccddeeff", "", state, 0, 1);
  if (!business) throw std::runtime_error("create_business failed: " + business.error());
  return *business;
}

Business BackendTest::sign_in_owner(const std::string& state) {
  Business business = add_business(kOwnerEmail, state);
  Status bound = bind_device_owner(device_owner_record_path(*backend_), kInstallationId, kOwnerEmail);
  if (!bound) throw std::runtime_error("bind failed: " + bound.error());
  Result<Json> workspace = create_session(*backend_, business, std::nullopt);
  if (!workspace) throw std::runtime_error("create_session failed: " + workspace.error());
  owner_id_ = business.id;
  return business;
}

void BackendTest::give_profile_token(const std::string& profile_token) {
  // Needs an open session, as the token is dereferenced unchecked. Copying it in its own statement
  // ends the first lock before the second is taken.
  std::string token = ***backend_->session_token.lock();
  (**backend_->profile_tokens.lock())[token] = profile_token;
}

ApiResult BackendTest::call(const std::string& path, std::optional<Json> body) {
  return dispatch_api(*backend_, path, std::move(body));
}

std::string BackendTest::stored_state(const std::string& business_id) {
  Result<std::optional<Business>> business = get_business(*backend_->database, business_id);
  if (!business || !business->has_value()) throw std::runtime_error("business missing");
  return (*business)->state;
}

void BackendTest::write_state_column(const std::string& business_id, const std::string& state) {
  Database& db = *backend_->database;
  std::lock_guard guard(db.lock);
  Result<Statement> update = Statement::prepare(db, "UPDATE businesses SET state=? WHERE id=?");
  ASSERT_TRUE(update) << update.error();
  Result<int64_t> changed = update->bind(1, state).bind(2, business_id).run();
  ASSERT_TRUE(changed) << changed.error();
}

}  // namespace quorin::testing
