// Sign-in completion, sessions and the owner-session guard, with the locks'
// behaviour when an earlier holder failed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "backend/backend_fixture.h"
#include "db/store.h"
#include "main/device_owner.h"
#include "main/owner_session.h"

namespace quorin::testing {
namespace {

// Drives complete_sign_in, create_session and require_owner_session directly on backend_ and reads
// back the state they share: the session token, the signed-in business, the map from token to
// profile and the remembered device owner. Signing in sets the first three, and the guard checks
// the session against the store and the device owner. The later tests disturb this by breaking a
// lock with poison(), restarting the backend, replacing the owner record or ending the session
// while a check is under way.
template <class T>
void poison(Guarded<T>& guarded) {
  try {
    // The throw has to come while hold is alive, so that unwinding releases the lock; from then on
    // lock() gives no value.
    auto hold = guarded.lock();
    throw std::runtime_error("holder fails");
  } catch (const std::runtime_error&) {
  }
}

// The first dereference takes the hold out of lock()'s answer, the second reads the value under
// it. The lock must not be poisoned, or there is no hold to dereference.
std::optional<std::string> current_token(BackendState& backend) { return **backend.session_token.lock(); }

TEST_F(BackendTest, FirstSignInBindsTheOwnerAndCreatesTheBusiness) {
  // The padded, mixed-case address must come back as kOwnerEmail, so it is trimmed and lowercased
  // before it is bound.
  Result<Json> workspace =
      complete_sign_in(*backend_, "  Owner@Example.ORG ", "Nimal Perera", "profile-1", Json::object(), false);
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  EXPECT_EQ((*workspace)["email"], kOwnerEmail);
  EXPECT_EQ((*workspace)["owner"], "Nimal Perera");
  EXPECT_EQ((*workspace)["needsMasterPassword"], true);
  EXPECT_EQ((*workspace)["needsCompanySetup"], false);
  EXPECT_EQ((*workspace)["guideSeen"], false);
  EXPECT_EQ((*workspace)["state"]["settings"]["name"], kDefaultBusinessName);

  Result<std::optional<std::string>> owner = device_owner_email(*backend_);
  ASSERT_TRUE(owner.ok());
  EXPECT_EQ(*owner, kOwnerEmail);
  const std::optional<std::string> token = current_token(*backend_);
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->size(), 64u);
  EXPECT_EQ(**backend_->signed_in_business.lock(), (*workspace)["id"].get<std::string>());
  // The profile is filed under the very token the session holds; a sign-in without a profile
  // leaves this map empty.
  EXPECT_EQ(**backend_->profile_tokens.lock(), (std::map<std::string, std::string>{{*token, "profile-1"}}));
  EXPECT_TRUE(call("workspace").ok());
}

TEST_F(BackendTest, NewBusinessTakesItsDetailsFromTheSignInDetails) {
  // The name argument below is empty, so the owner's name comes from these details. The last
  // argument, true here, comes back as needsCompanySetup.
  const Json details = {{"name", "From Body"}, {"businessName", "Cool Air"}, {"businessType", "HVAC"},
                        {"phone", "+94771234567"}};
  Result<Json> workspace = complete_sign_in(*backend_, kOwnerEmail, "", std::nullopt, details, true);
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  EXPECT_EQ((*workspace)["owner"], "From Body");
  EXPECT_EQ((*workspace)["needsCompanySetup"], true);
  EXPECT_EQ((*workspace)["state"]["settings"]["name"], "Cool Air");
  EXPECT_TRUE(backend_->profile_tokens.lock().value()->empty());
}

TEST_F(BackendTest, OwnerNameFallsBackToTheEmail) {
  // A name that is not text counts as missing, which leaves the email as the last choice.
  Result<Json> workspace = complete_sign_in(*backend_, kOwnerEmail, "", std::nullopt, Json{{"name", 7}}, false);
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  EXPECT_EQ((*workspace)["owner"], kOwnerEmail);
}

TEST_F(BackendTest, SignInOfAnotherEmailIsRefusedOnceAnOwnerIsBound) {
  ASSERT_TRUE(complete_sign_in(*backend_, kOwnerEmail, "Owner", std::nullopt, Json::object(), false).ok());
  Result<Json> other = complete_sign_in(*backend_, "other@example.org", "Other", std::nullopt, Json::object(), false);
  ASSERT_FALSE(other.ok());
  EXPECT_EQ(other.error(), "This KVT installation is locked to owner@example.org.");
}

TEST_F(BackendTest, ExistingBusinessIsUsedUnchangedAndTheProfileTokensStartAfresh) {
  ASSERT_TRUE(complete_sign_in(*backend_, kOwnerEmail, "First Name", "profile-1", Json::object(), false).ok());
  const std::optional<std::string> first = current_token(*backend_);
  // The address differs only in case, so it finds the same business. The new owner name and
  // business name are ignored, but the token is replaced and profile-1's entry goes with the old
  // one.
  Result<Json> again = complete_sign_in(*backend_, "OWNER@example.org", "Second Name", std::nullopt,
                                        Json{{"businessName", "Ignored"}}, false);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ((*again)["owner"], "First Name");
  EXPECT_EQ((*again)["state"]["settings"]["name"], kDefaultBusinessName);
  EXPECT_NE(current_token(*backend_), first);
  EXPECT_TRUE(backend_->profile_tokens.lock().value()->empty());
}

TEST_F(BackendTest, AfterARestartNobodyIsSignedIn) {
  sign_in_owner();
  backend_ = start_backend();
  ApiResult answer = call("workspace");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Please sign in");
}

TEST_F(BackendTest, GuardWithAPoisonedSessionLockAsksToSignIn) {
  sign_in_owner();
  poison(backend_->session_token);
  Result<SignedInSession> session = require_owner_session(*backend_);
  ASSERT_FALSE(session.ok());
  EXPECT_EQ(session.error(), "Please sign in");
}

TEST_F(BackendTest, GuardPassesOnTheOwnerRecordsFailure) {
  Business owner = sign_in_owner();
  backend_ = start_backend();  // forget the remembered owner
  const std::filesystem::path record = vendor_folder_ / "device-owner.bin";
  std::filesystem::remove(record);
  std::ofstream(record) << "not protected";
  // The session is created directly, so that the owner record is first read by the guard. Its
  // message must come through as it is, not turned into a request to sign in.
  ASSERT_TRUE(create_session(*backend_, owner, std::nullopt).ok());
  Result<SignedInSession> session = require_owner_session(*backend_);
  ASSERT_FALSE(session.ok());
  EXPECT_EQ(session.error(), "The saved device owner lacks this user account's protection.");
}

// Whether the thread sleeps in the kernel waiting for a lock (the futex call).
bool waits_for_a_lock(pid_t thread) {
  // The file starts with the number of the system call the thread is blocked in. For a running
  // thread it holds a word instead, which does not parse and so never equals SYS_futex.
  std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long number = -1;
  call >> number;
  return number == SYS_futex;
}

// The guard's check of the session is held between the store's answer and
// the device owner (the test holds the remembered owner's lock, which the
// check waits for once the store has answered), while the session ends.
TEST_F(BackendTest, AGuardPassedAsTheSessionEndsLeavesItEnded) {
  struct Case {
    const char* label;
    bool signs_in_again;  // the owner signs in anew before the check ends
  };
  const Business owner = sign_in_owner();
  for (const Case c : {Case{"signed out", false}, Case{"signed out and in again", true}}) {
    SCOPED_TRACE(c.label);
    backend_ = start_backend();  // forget the remembered owner
    ASSERT_TRUE(create_session(*backend_, owner, std::nullopt).ok());

    // Written by the checking thread and read only after join(), so it needs no lock of its own.
    std::optional<Result<SignedInSession>> checked;
    std::optional<std::string> renewed;
    // Stays 0 until the thread has published its kernel id, the one /proc lists threads by; the
    // wait below tests for that first.
    std::atomic<pid_t> checker{0};
    std::thread check;
    {
      // Released at the end of this block, before join(): the check cannot finish while it is
      // held, so joining inside would hang.
      auto held = backend_->device_owner_cache.lock();
      ASSERT_TRUE(held);
      check = std::thread([&] {
        checker = static_cast<pid_t>(::syscall(SYS_gettid));
        checked = require_owner_session(*backend_);
      });
      while (checker == 0 || !waits_for_a_lock(checker)) std::this_thread::yield();  // the check has passed the store
      // Signing out, and in again, happens with the remembered owner's lock still held here, so
      // neither may wait for that lock.
      EXPECT_EQ(*call("logout"), (Json{{"ok", true}}));
      if (c.signs_in_again) {
        ASSERT_TRUE(create_session(*backend_, owner, std::nullopt).ok());
        renewed = current_token(*backend_);
      }
    }
    check.join();

    // Even when the owner is signed in again by now, this check began with the ended session and
    // must not pass on the strength of the new one.
    ASSERT_FALSE(checked->ok());
    EXPECT_EQ(checked->error(), "Please sign in");
    // renewed is empty after a plain sign-out and the new token otherwise, so the late check may
    // neither bring the old session back nor clear the new one.
    EXPECT_EQ(current_token(*backend_), renewed);
    EXPECT_EQ(**backend_->signed_in_business.lock(), c.signs_in_again ? std::optional(owner.id) : std::nullopt);
    EXPECT_EQ(require_owner_session(*backend_).ok(), c.signs_in_again);
  }
}

struct PoisonedCase {
  const char* label;
  int lock;  // 0 session token, 1 profile tokens, 2 signed-in business
  const char* message;  // null: the session is created
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PoisonedCase; failures then show the label instead of raw bytes.
void PrintTo(const PoisonedCase& c, std::ostream* out) { *out << c.label; }

class PoisonedSessionCreation : public BackendTest, public ::testing::WithParamInterface<PoisonedCase> {};

TEST_P(PoisonedSessionCreation, ReportsOrSkipsTheLock) {
  const PoisonedCase& c = GetParam();
  // Only the business is added, with no sign-in, so a token found at the end can come only from
  // the create_session call under test.
  Business owner = add_business(kOwnerEmail);
  if (c.lock == 0) poison(backend_->session_token);
  if (c.lock == 1) poison(backend_->profile_tokens);
  if (c.lock == 2) poison(backend_->signed_in_business);
  Result<Json> workspace = create_session(*backend_, owner, "profile");
  if (c.message) {
    ASSERT_FALSE(workspace.ok());
    EXPECT_EQ(workspace.error(), c.message);
  } else {
    ASSERT_TRUE(workspace.ok()) << workspace.error();
    EXPECT_EQ(workspace->at("id"), owner.id);
    EXPECT_FALSE(backend_->signed_in_business.lock().has_value());
  }
  // With its own lock poisoned the token cannot be read at all. In the other cases a refused
  // creation must leave no token behind, and a successful one must leave one.
  if (c.lock != 0) {
    EXPECT_EQ(current_token(*backend_).has_value(), c.message == nullptr);
  }
}

const PoisonedCase kPoisoned[] = {
    {"session_token", 0, "Session lock unavailable"},
    {"profile_tokens", 1, "Profile token lock unavailable"},
    {"signed_in_business", 2, nullptr},
};

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Locks, PoisonedSessionCreation, ::testing::ValuesIn(kPoisoned),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quorin::testing
