// Another tool (the sqlite3 shell) may store a value of another type than
// its column's in any table a sign-in reads: the owner still signs in with the
// master password, and the workspace shows what the value holds, or what an
// unset value shows when it holds nothing that can be read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "accounts/account_fixture.h"
#include "db/database.h"
#include "db/store.h"

namespace quorin {
namespace {

constexpr const char* kMasterPassword = "master-pass-1";

class StoredTypes : public testing::AccountRoutes {
 protected:
  // Runs SQL on the data folder's file through a connection of its own, as
  // another tool does; "{id}" stands for the owner's business.
  void write_from_outside(std::string sql, const std::string& id) {
    for (size_t at = sql.find("{id}"); at != std::string::npos; at = sql.find("{id}")) sql.replace(at, 4, id);
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "data" / kDatabaseFileName).c_str(), &connection), SQLITE_OK);
    sqlite3_busy_timeout(connection, 5000);
    char* error = nullptr;
    const int written = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(connection);
    ASSERT_EQ(written, SQLITE_OK) << message;
  }
};

TEST_F(StoredTypes, ASignInReadsEveryColumnAnotherToolStoredInAnotherType) {
  const Json owner = owner_with_master_password(kMasterPassword);
  const std::string id = owner["id"];
  struct Row {
    const char* name;
    const char* sql;
    const char* member;  // of the workspace the sign-in answers
    std::optional<Json> shows;  // none: as before the write
  };
  const Row rows[] = {
      {"the state as a blob of its text", "UPDATE businesses SET state=CAST(state AS BLOB) WHERE id='{id}'", "state",
       std::nullopt},
      {"the e-mail as a blob", "UPDATE businesses SET email=CAST(email AS BLOB) WHERE id='{id}'", "email", std::nullopt},
      {"the owner's name as a blob", "UPDATE businesses SET name=CAST(name AS BLOB) WHERE id='{id}'", "owner",
       std::nullopt},
      {"the salt and hash as blobs", "UPDATE businesses SET salt=CAST(salt AS BLOB),hash=CAST(hash AS BLOB)",
       "needsMasterPassword", false},
      {"the guide flag as a blob of digits", "UPDATE businesses SET guide_seen=CAST('0' AS BLOB)", "guideSeen", false},
      {"the guide flag as a word", "UPDATE businesses SET guide_seen='seen'", "guideSeen", true},
      {"the master-password flag as a word", "UPDATE businesses SET master_password_set='yes'", "needsMasterPassword",
       false},
      {"the failed attempts and the lock as words", "UPDATE businesses SET failed='many',locked='no'", "owner",
       std::nullopt},
      {"the owner's picture as a blob of its text",
       "INSERT OR REPLACE INTO owner_avatars VALUES('{id}',CAST('data:image/png;base64,AA==' AS BLOB))",
       "ownerAvatar", "data:image/png;base64,AA=="},
      {"the owner's picture as bytes that are no text", "UPDATE owner_avatars SET image=X'FFD8FFE0'", "ownerAvatar",
       Json(nullptr)},
      {"the company setup as a blob of digits",
       "INSERT OR REPLACE INTO google_company_setup VALUES('{id}',CAST('0' AS BLOB))", "needsCompanySetup", true},
      {"the company setup as a word", "UPDATE google_company_setup SET completed='done'", "needsCompanySetup", false},
      {"the company setup as a real", "UPDATE google_company_setup SET completed=0.5", "needsCompanySetup", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ApiResult before = call("workspace");
    ASSERT_TRUE(before) << before.error();
    ASSERT_TRUE(call("logout"));
    write_from_outside(row.sql, id);
    ApiResult signed_in = login({{"email", testing::kOwner}, {"password", kMasterPassword}});
    ASSERT_TRUE(signed_in) << signed_in.error();
    EXPECT_EQ((*signed_in)[row.member], row.shows.value_or((*before)[row.member]));
    ApiResult read = call("workspace");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ((*read)[row.member], (*signed_in)[row.member]);
  }
}

}  // namespace
}  // namespace quorin
