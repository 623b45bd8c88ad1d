/*
 * Checks how a master password is hashed, compared, limited in attempts and replaced. The plain
 * tests cover the hash and its comparison, with Python's scrypt as the reference. The fixture
 * tests run on one business whose row holds salt, hash, a count of failures and the end of a lock;
 * verify_master_password reads and updates these, and the tests read them back through the shell.
 * Time comes from now_, in milliseconds, which the tests move by hand, so a lock of 30 seconds is
 * tested without waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "base/encoding.h"
#include "db/accounts.h"
#include "db/master_password.h"
#include "store_fixture.h"

namespace quorin {
namespace {

using testing::StoreTest;

// Python's hashlib.scrypt, an implementation nobody here wrote, with the
// stored format's parameters.
std::string reference_hash(const std::string& password, const std::string& salt) {
  // Password and salt travel as hexadecimal arguments, so non-ASCII bytes and an empty password
  // arrive intact. The salt's own text is what gets encoded: the salt "aa" reaches scrypt as the
  // two letters, not as the byte 0xaa. These parameters need about 128 * 16384 * 8 bytes, or 16
  // MiB, which maxmem leaves room for.
  const std::string script =
      "import hashlib,sys; print(hashlib.scrypt(bytes.fromhex(sys.argv[1]), salt=bytes.fromhex(sys.argv[2]), "
      "n=16384, r=8, p=1, dklen=64, maxmem=64*1024*1024).hex())";
  std::string output = testing::run_command("/usr/bin/python3 -c " + testing::shell_quoted(script) + " " +
                                            testing::shell_quoted(to_hex(password)) + " " +
                                            testing::shell_quoted(to_hex(salt)));
  while (!output.empty() && output.back() == '\n') output.pop_back();
  // Python's print ends with a newline, which has to go before the digits can equal a hash.
  return output;
}

TEST(HashPasswordTest, MatchesTheReferenceScrypt) {
  struct Case {
    std::string password;
    std::string salt;
  };
  const std::string salt = random_hex(kSaltBytes);
  for (const Case& given : {Case{"correct horse", salt}, Case{"pässwörd ✓ 密码", salt}, Case{"", salt},
                            Case{std::string(200, 'x'), "0123456789abcdef0123456789abcdef"}}) {
    Result<std::string> hash = hash_password(given.password, given.salt);
    ASSERT_TRUE(hash);
    // A key of 64 bytes, written as two hexadecimal digits each.
    EXPECT_EQ(hash->size(), 128u);
    EXPECT_EQ(*hash, reference_hash(given.password, given.salt)) << given.password;
  }
  // A salt that differs in one digit must give another hash for the same password.
  EXPECT_NE(*hash_password("same", "aa"), *hash_password("same", "ab"));
}

TEST(VerifyPasswordTest, ComparesTheStoredHashInEitherCase) {
  const std::string salt = "00112233445566778899aabbccddeeff";
  const std::string hash = *hash_password("right password", salt);
  std::string upper = hash;
  // The cast to unsigned char matters because toupper is undefined for negative values other than
  // EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* name;
    std::string password;
    std::string salt;
    std::string hash;
    bool matches;
  };
  // A stored hash that is empty, of odd length, not hexadecimal or too short answers false like a
  // wrong password. The "shorter" case holds the correct first 64 of 128 digits, so comparing only
  // the common length would wrongly accept it.
  for (const Case& check : {Case{"right", "right password", salt, hash, true},
                            Case{"upper-case hash", "right password", salt, upper, true},
                            Case{"wrong", "Right password", salt, hash, false},
                            Case{"other salt", "right password", "00", hash, false},
                            Case{"empty salt", "right password", "", hash, false},
                            Case{"empty hash", "right password", salt, "", false},
                            Case{"odd length", "right password", salt, hash.substr(1), false},
                            Case{"not hexadecimal", "right password", salt, "zz" + hash.substr(2), false},
                            Case{"shorter", "right password", salt, hash.substr(0, 64), false}}) {
    EXPECT_EQ(verify_password(check.password, check.salt, check.hash), check.matches) << check.name;
  }
}

TEST(RandomHexTest, GivesTwoLowerCaseDigitsPerByte) {
  for (size_t count : {16u, 32u}) {
    const std::string hex = random_hex(count);
    EXPECT_EQ(hex.size(), 2 * count);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
  }
  // Two equal draws of 16 random bytes are so unlikely that a match would mean the generator
  // repeats itself.
  EXPECT_NE(random_hex(16), random_hex(16));
}

class MasterPasswordTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = open();
    ASSERT_TRUE(db_);
    salt_ = random_hex(kSaltBytes);
    // The account starts with a salt but an empty hash, so it has no master password until
    // set_password runs.
    ASSERT_TRUE(create_business(*db_, "b", "owner@shop.lk", "Owner", salt_, "", "{}", 0, 0));
  }
  void set_password(const std::string& password) {
    // The password must be hashed with the same salt that is stored beside it, or later checks
    // could not match.
    ASSERT_TRUE(set_initial_master_password(*db_, "b", salt_, *hash_password(password, salt_)));
  }
  std::string attempt(const std::string& password) {
    Status checked = verify_master_password(*db_, "b", password);
    return checked ? "ok" : checked.error();
  }
  // Gives failed and locked as one line, such as "3|0" for three failures and no lock.
  std::string counters() { return shell("SELECT failed, locked FROM businesses WHERE id='b'"); }

  std::shared_ptr<Database> db_;
  std::string salt_;
};

TEST_F(MasterPasswordTest, FiveWrongPasswordsLockFor30Seconds) {
  set_password("right password");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(attempt("wrong"), "Master password is incorrect.");
    EXPECT_EQ(counters(), std::to_string(i) + "|0\n");
  }
  // The fifth wrong password still gets the ordinary refusal. It sets the lock and puts the count
  // back to 0, so only the next attempt is told to wait.
  EXPECT_EQ(attempt("wrong"), "Master password is incorrect.");
  const int64_t lock_end = now_ + 30'000;
  EXPECT_EQ(counters(), "0|" + std::to_string(lock_end) + "\n");

  // In the last millisecond of the lock even the right password is refused, and a wrong one is
  // neither counted nor extends the lock.
  now_ = lock_end - 1;
  EXPECT_EQ(attempt("right password"), "Too many attempts. Wait 30 seconds and try again.");
  EXPECT_EQ(attempt("wrong"), "Too many attempts. Wait 30 seconds and try again.");
  EXPECT_EQ(counters(), "0|" + std::to_string(lock_end) + "\n");

  // The lock is over at exactly its end time, and the first failure after it starts a new count at
  // 1 and clears the old end.
  now_ = lock_end;
  EXPECT_EQ(attempt("wrong"), "Master password is incorrect.");
  EXPECT_EQ(counters(), "1|0\n");
}

TEST_F(MasterPasswordTest, ConcurrentWrongPasswordsAreEachCounted) {
  set_password("right password");
  std::vector<std::thread> attempts;
  // The threads share one connection. If two of them read the same count before writing it back,
  // the total would fall below 4; four is also one short of the lock, which would reset the count.
  for (int i = 0; i < 4; ++i) attempts.emplace_back([this] { (void)verify_master_password(*db_, "b", "wrong"); });
  for (std::thread& attempt : attempts) attempt.join();
  EXPECT_EQ(counters(), "4|0\n");
}

TEST_F(MasterPasswordTest, FourCopiesGuessingAtOnceGetFiveRefusalsBeforeTheLock) {
  set_password("right password");
  // Four copies of the program on the same data folder, each with its own
  // connection, each guessing until it is told to wait.
  constexpr int kCopies = 4;
  std::vector<std::shared_ptr<Database>> copies;
  for (int i = 0; i < kCopies; ++i) copies.push_back(open());
  std::atomic<int> ready = 0;
  // Each thread appends only to its own list, so the lists need no lock.
  std::vector<std::vector<std::string>> answers(kCopies);
  std::vector<std::thread> guessers;
  for (int i = 0; i < kCopies; ++i) {
    guessers.emplace_back([&, i] {
      // A starting gate: each thread counts itself in and sleeps until all four have arrived, and
      // the last one wakes the rest, so that the guesses overlap as much as possible.
      ++ready;
      while (ready < kCopies) ready.wait(ready.load());
      ready.notify_all();
      for (;;) {
        Status checked = verify_master_password(*copies[i], "b", "wrong " + std::to_string(i));
        answers[i].push_back(checked ? "ok" : checked.error());
        // Any other answer ends the loop, be it the lock or a failure; the check after the join
        // tells them apart.
        if (answers[i].back() != "Master password is incorrect.") return;
      }
    });
  }
  for (std::thread& guesser : guessers) guesser.join();
  int refusals = 0;
  for (const std::vector<std::string>& copy : answers) {
    // The last answer of each copy is the one that stopped it, so it is not a refusal of a
    // password.
    refusals += static_cast<int>(copy.size()) - 1;
    EXPECT_EQ(copy.back(), "Too many attempts. Wait 30 seconds and try again.");
  }
  // The limit belongs to the account, not to the connection: however the copies share the guesses,
  // five are refused in all. The clock stands still here, so the lock cannot run out and allow
  // more.
  EXPECT_EQ(refusals, 5);
  EXPECT_EQ(counters(), "0|" + std::to_string(now_ + 30'000) + "\n");
}

TEST_F(MasterPasswordTest, RightPasswordClearsTheFailures) {
  set_password("right password");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt("wrong"), "Master password is incorrect.");
  EXPECT_EQ(attempt("right password"), "ok");
  EXPECT_EQ(counters(), "0|0\n");
}

// The row holds the whole state, so a right password writes it only when it has counters to clear.
TEST_F(MasterPasswordTest, RightPasswordWritesTheRowOnlyToClearItsCounters) {
  set_password("right password");
  // The trigger adds one row for each update of a businesses row, which makes writes countable
  // even when they change no value.
  shell("CREATE TABLE row_writes(id INTEGER PRIMARY KEY);"
        "CREATE TRIGGER count_row_writes AFTER UPDATE ON businesses BEGIN INSERT INTO row_writes(id) VALUES(NULL); END;");
  struct Case {
    const char* name;
    int64_t failed;
    int64_t locked;
    const char* writes;
  };
  const Case cases[] = {
      {"no counters", 0, 0, "0\n"},
      {"failures counted", 2, 0, "1\n"},
      {"a lock that has ended", 0, now_ - 1, "1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This update fires the trigger too, so the log is emptied after it and before the attempt
    // being measured.
    shell("UPDATE businesses SET failed=" + std::to_string(c.failed) + ", locked=" + std::to_string(c.locked) +
          "; DELETE FROM row_writes;");
    EXPECT_EQ(attempt("right password"), "ok");
    EXPECT_EQ(counters(), "0|0\n");
    EXPECT_EQ(shell("SELECT COUNT(*) FROM row_writes"), c.writes);
  }
}

TEST_F(MasterPasswordTest, ClockSetBackKeepsTheLockForItsThirtySecondsOnly) {
  struct Case {
    const char* name;
    int64_t locked_ahead;
  };
  // How far ahead of the clock the stored lock ends, in milliseconds. The value -1 selects the
  // largest int64_t instead, which could not be written as an offset without overflowing when now_
  // is added.
  const Case cases[] = {
      {"a lock just set", 30'000},
      {"the clock set back an hour", 3'630'000},
      {"the clock set back a year", 365LL * 24 * 3'600'000 + 30'000},
      {"a lock stored as far ahead as it can be", -1},
  };
  set_password("right password");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t locked = c.locked_ahead < 0 ? std::numeric_limits<int64_t>::max() : now_ + c.locked_ahead;
    shell("UPDATE businesses SET failed=0, locked=" + std::to_string(locked));
    EXPECT_EQ(attempt("right password"), "Too many attempts. Wait 30 seconds and try again.");
    // The wait runs from the first attempt that meets the lock, however far ahead its stored end
    // lies. With an end 3,630,000 ms away, 29,999 ms later is still too early, and one more
    // millisecond lets the right password in.
    now_ += 29'999;
    EXPECT_EQ(attempt("right password"), "Too many attempts. Wait 30 seconds and try again.");
    now_ += 1;
    EXPECT_EQ(attempt("right password"), "ok");
    EXPECT_EQ(counters(), "0|0\n");
  }
}

TEST_F(MasterPasswordTest, AccountWithoutAMasterPasswordCannotBeCheckedAndCountsNothing) {
  // With no hash to compare, the check fails as a missing row, not as a wrong password, so the
  // failure count stays at 0.
  EXPECT_EQ(attempt("anything"), "Query returned no rows");
  EXPECT_EQ(counters(), "0|0\n");
  // Marked as set but without a hash: still no password to check.
  shell("UPDATE businesses SET master_password_set=1");
  EXPECT_EQ(attempt("anything"), "Query returned no rows");
  EXPECT_EQ(counters(), "0|0\n");
  EXPECT_EQ(verify_master_password(*db_, "nobody", "x").error(), "Query returned no rows");
}

TEST_F(MasterPasswordTest, InitialPasswordIsSetOnce) {
  set_password("first password");
  const std::string stored = shell("SELECT salt, hash FROM businesses");
  Status again = set_initial_master_password(*db_, "b", "aa", "bb");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "A master password is already set. Use Account & Security to change it.");
  EXPECT_EQ(shell("SELECT salt, hash FROM businesses"), stored);
  // An unknown id gets the same refusal as an account that already has a password.
  EXPECT_EQ(set_initial_master_password(*db_, "nobody", "aa", "bb").error(),
            "A master password is already set. Use Account & Security to change it.");
  EXPECT_EQ(attempt("first password"), "ok");
}

TEST_F(MasterPasswordTest, AccountMarkedSetWithoutAHashCanSetItsFirstPassword) {
  // An empty hash counts as no password even though the flag says one is set, so the account is
  // not shut out of setting its first.
  shell("UPDATE businesses SET master_password_set=1, hash=''");
  set_password("first password");
  EXPECT_EQ(shell("SELECT master_password_set FROM businesses"), "1\n");
  EXPECT_EQ(attempt("first password"), "ok");
}

TEST_F(MasterPasswordTest, ChangingThePasswordClearsTheLock) {
  set_password("first password");
  // The lock has 10 seconds left, so the new password could not be accepted below unless the
  // change also cleared it.
  shell("UPDATE businesses SET failed=3, locked=" + std::to_string(now_ + 10'000));
  const std::string salt = random_hex(kSaltBytes);
  ASSERT_TRUE(set_master_password(*db_, "b", salt, *hash_password("second password", salt)));
  EXPECT_EQ(counters(), "0|0\n");
  EXPECT_EQ(attempt("second password"), "ok");
  // Unlike the initial setting, changing the password of an unknown id succeeds.
  EXPECT_TRUE(set_master_password(*db_, "nobody", salt, "aa"));
}

}  // namespace
}  // namespace quorin
