// The device owner as the backend sees it: the store's first account is
// bound when no record exists, the record survives a restart, and once read
// it is remembered.
#include <gtest/gtest.h>

#include "backend/backend_fixture.h"
#include "main/device_owner.h"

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

}  // namespace
}  // namespace quorin::testing
