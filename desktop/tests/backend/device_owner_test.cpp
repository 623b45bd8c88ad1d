// The device owner as the backend sees it: the store's first account is
// bound when no record exists, the record survives a restart, and once read
// it is remembered.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "backend/backend_fixture.h"
#include "main/device_owner.h"
#include "platform/data_protection.h"
#include "support/files.h"

namespace quorin::testing {
namespace {

TEST_F(BackendTest, EmptyStoreHasNoOwnerAndWritesNoRecord) {
  Result<std::optional<std::string>> owner = device_owner_email(*backend_);
  ASSERT_TRUE(owner.ok()) << owner.error();
  EXPECT_FALSE(owner->has_value());
  EXPECT_FALSE(std::filesystem::exists(device_owner_record_path(*backend_)));
}

TEST_F(BackendTest, FirstAccountOfTheStoreIsBoundAndSurvivesARestart) {
  add_business(" Earlier@Example.ORG ");
  Result<std::optional<std::string>> owner = device_owner_email(*backend_);
  ASSERT_TRUE(owner.ok()) << owner.error();
  EXPECT_EQ(*owner, "earlier@example.org");

  backend_ = start_backend();
  EXPECT_EQ(*device_owner_email(*backend_), "earlier@example.org");
}

TEST_F(BackendTest, TheOwnerIsRememberedAfterTheFirstRead) {
  sign_in_owner();
  backend_ = start_backend();
  ASSERT_EQ(*device_owner_email(*backend_), kOwnerEmail);
  std::filesystem::remove(device_owner_record_path(*backend_));
  EXPECT_EQ(*device_owner_email(*backend_), kOwnerEmail);
}

// The key file's states a start may meet: the owner is known either way, and
// a record the key no longer opens is set aside (its name kept beside it)
// and bound again from the store.
TEST_F(BackendTest, AKeyFileThatCannotBeUsedNeverLocksTheOwnerOut) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path& key)> change;
    bool set_aside;
  };
  const Case cases[] = {
      {"flipped byte",
       [](const std::filesystem::path& key) {
         std::string bytes = read_file(key);
         bytes[0] ^= 1;
         write_file(key, bytes);
       },
       true},
      {"cut to 31 bytes", [](const std::filesystem::path& key) { std::filesystem::resize_file(key, 31); }, true},
      {"missing", [](const std::filesystem::path& key) { std::filesystem::remove(key); }, true},
      {"mode 644", [](const std::filesystem::path& key) { ::chmod(key.c_str(), 0644); }, false},
      {"a link", [](const std::filesystem::path& key) {
         std::filesystem::rename(key, key.string() + ".elsewhere");
         std::filesystem::create_symlink(key.string() + ".elsewhere", key);
       },
       true},
  };
  add_business(kOwnerEmail);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backend_ = start_backend();
    ASSERT_EQ(*device_owner_email(*backend_), kOwnerEmail);
    const std::filesystem::path record = device_owner_record_path(*backend_);
    c.change(record.parent_path() / kDataProtectionKeyFileName);

    backend_ = start_backend();
    Result<std::optional<std::string>> owner = device_owner_email(*backend_);
    ASSERT_TRUE(owner.ok()) << owner.error();
    EXPECT_EQ(*owner, kOwnerEmail);
    size_t set_aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(record.parent_path())) {
      if (entry.path().filename().string().starts_with("device-owner.bin.set-aside-")) ++set_aside;
    }
    EXPECT_EQ(set_aside, c.set_aside ? 1u : 0u);
    struct stat info {};
    ASSERT_EQ(::lstat((record.parent_path() / kDataProtectionKeyFileName).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the key is this user's alone";
    for (const auto& entry : std::filesystem::directory_iterator(record.parent_path())) {
      if (entry.path().filename().string().find(".set-aside-") != std::string::npos) std::filesystem::remove(entry);
    }
  }
}

}  // namespace
}  // namespace quorin::testing
