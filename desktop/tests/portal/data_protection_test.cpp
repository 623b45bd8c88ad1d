// Data protection for the current user account: sealed bytes open only with
// the same private key file, which must be this user's own, and only when
// unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/data_protection.h"
#include "support/files.h"
#include "support/fresh_folder.h"

namespace quorin::testing {
namespace {

// The folder is new, so the first seal also creates the key file; the later calls find and use
// that same key.
TEST(DataProtection, SealsAndOpensWithTheUsersKey) {
  const std::filesystem::path key = fresh_folder() / "data-protection.key";
  Result<std::string> sealed = protect_data("secret text", key);
  ASSERT_TRUE(sealed.ok()) << sealed.error();
  EXPECT_EQ(sealed->find("secret"), std::string::npos);
  EXPECT_EQ(*unprotect_data(*sealed, key), "secret text");
  EXPECT_NE(*protect_data("secret text", key), *sealed) << "each seal takes a new nonce";

  struct stat info {};
  ASSERT_EQ(stat(key.c_str(), &info), 0);
  // The key must be readable and writable by its owner alone, whatever the process would grant by
  // default.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  // Empty text is a valid content and must come back as empty, not as an error.
  EXPECT_EQ(*unprotect_data(*protect_data("", key), key), "");
}

TEST(DataProtection, RefusesWhatItCannotTrust) {
  const std::filesystem::path folder = fresh_folder();
  const std::filesystem::path key = folder / "data-protection.key";
  const std::string sealed = *protect_data("secret", key);
  std::string changed = sealed;
  // Flipping one bit guarantees that the byte differs, whatever value it had.
  changed[14] ^= 0x20;

  struct Case {
    const char* label;
    std::string bytes;
    std::filesystem::path key;
  };
  // A changed byte, a cut and a missing key all give the same message, so a caller cannot tell
  // from it which one happened.
  const Case cases[] = {
      {"changed_byte", changed, key},
      {"cut_short", sealed.substr(0, 20), key},
      {"missing_key", sealed, folder / "absent.key"},
  };
  for (const Case& c : cases) {
    Result<std::string> opened = unprotect_data(c.bytes, c.key);
    ASSERT_FALSE(opened.ok()) << c.label;
    EXPECT_EQ(opened.error(), kProtectedStorageUnavailableMessage) << c.label;
  }
  // Sealing may create a key, but opening must not: a new key could not open the old bytes, and
  // its presence would hide that the real one is gone.
  EXPECT_FALSE(std::filesystem::exists(folder / "absent.key")) << "opening never creates a key";

  // This turns mode 0600 into 0604. Opening still succeeds and puts the mode back to 0600 on the
  // way.
  std::filesystem::permissions(key, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
  Result<std::string> shared_key = unprotect_data(sealed, key);
  ASSERT_TRUE(shared_key.ok()) << "a key others may read is closed to them, as the store's files are";
  EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));

  // The link leads to the very key that has just opened these bytes, so only its being a link can
  // cause the refusal.
  const std::filesystem::path linked = folder / "linked.key";
  std::filesystem::create_symlink(key, linked);
  Result<std::string> through_link = unprotect_data(sealed, linked);
  ASSERT_FALSE(through_link.ok()) << "a key file that is a link is never used";
  EXPECT_EQ(through_link.error(), kProtectedStorageUnavailableMessage);
}

}  // namespace
}  // namespace quorin::testing
