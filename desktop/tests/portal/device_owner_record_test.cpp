// The device-owner record: binding once, reading back, every refusal of a
// damaged or foreign record, and processes racing to create it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/json.h"
#include "owner/device_owner_record.h"
#include "platform/data_protection.h"
#include "platform/new_file.h"
#include "support/files.h"
#include "support/fresh_folder.h"

namespace quorin::testing {
namespace {

constexpr const char* kInstallation = "installation-1";

// A record holding `plain` sealed as the program seals it.
void write_sealed(const std::filesystem::path& record, const std::string& plain) {
  // The record's path goes in with the text, and the program later opens the bytes for that same
  // path, so a test can choose the content while the sealing stays genuine.
  write_file(record, *dpapi_protect(plain, record));
}

// Gives each test an empty folder of its own, where the record, its key and any temporary files
// end up side by side.
class DeviceOwnerRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fresh_folder();
    record_ = folder_ / kDeviceOwnerFileName;
  }

  // There are three outcomes: an error for a record that cannot be accepted, an empty optional
  // when there is no record yet, and otherwise the bound e-mail.
  Result<std::optional<std::string>> read() { return read_device_owner(record_, kInstallation); }

  // A finished bind, won or lost, must leave no temporary file in the folder, so the tests expect
  // this list to be empty.
  std::vector<std::string> leftover_temporary_files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename());
    }
    return names;
  }

  std::filesystem::path folder_, record_;
};

// A missing record is a normal state and not an error, and reading must not create one.
TEST_F(DeviceOwnerRecord, FreshInstallationHasNoOwnerAndNoFile) {
  Result<std::optional<std::string>> owner = read();
  ASSERT_TRUE(owner.ok());
  EXPECT_FALSE(owner->has_value());
  EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(DeviceOwnerRecord, BindsOnceInNormalFormAndRefusesAnotherEmail) {
  // Spaces around the address are dropped and capitals lowered before it is stored, so the same
  // address in other capitals counts as the same owner and binds again without an error.
  ASSERT_TRUE(bind_device_owner(record_, kInstallation, "  Owner@Example.ORG ").ok());
  EXPECT_EQ(*read(), "owner@example.org");
  EXPECT_TRUE(bind_device_owner(record_, kInstallation, "OWNER@example.org").ok());
  Status other = bind_device_owner(record_, kInstallation, "other@example.org");
  ASSERT_FALSE(other.ok());
  EXPECT_EQ(other.error(), "This KVT installation is locked to owner@example.org.");
  // The refused bind must leave the first owner in place.
  EXPECT_EQ(*read(), "owner@example.org");
  EXPECT_TRUE(leftover_temporary_files().empty());

  struct stat info {};
  ASSERT_EQ(stat(record_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string bytes = read_file(record_);
  // The tag stands unsealed at the front of the file, which lets a reader tell a sealed record
  // from a plain one before trying to open it.
  EXPECT_TRUE(std::string_view(bytes).starts_with("KVT-DPAPI-1\n"));
  EXPECT_EQ(bytes.find("owner@example.org"), std::string::npos) << "the e-mail is stored in the clear";
}

TEST_F(DeviceOwnerRecord, BindingABlankEmailFails) {
  // A tab and spaces are nothing once trimmed, so the address counts as missing, and the refusal
  // comes before a file is made.
  Status bound = bind_device_owner(record_, kInstallation, " \t ");
  ASSERT_FALSE(bound.ok());
  EXPECT_EQ(bound.error(), "The verified account has no email address.");
  EXPECT_FALSE(std::filesystem::exists(record_));
}

// The messages follow the stages of reading. Without the tag the record lacks protection; with the
// tag but bytes that do not open, protected storage is unavailable. Content that opens but is not
// JSON, or has no e-mail as text, is damaged; another installation's id or an empty e-mail makes
// it foreign. A folder in the record's place shows the system's own error text.
TEST_F(DeviceOwnerRecord, RefusesEveryRecordItCannotTrust) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path& record)> make;
    std::string message;
  };
  const Case cases[] = {
      {"tag_only", [](const std::filesystem::path& record) { write_file(record, "KVT-DPAPI-1\n"); },
       kProtectedStorageUnavailableMessage},
      {"short_file", [](const std::filesystem::path& record) { write_file(record, "KVT"); }, kOwnerLacksProtectionMessage},
      {"no_tag", [](const std::filesystem::path& record) { write_file(record, R"({"installation_id":"x","email":"a@b"})"); },
       kOwnerLacksProtectionMessage},
      {"changed_byte",
       [](const std::filesystem::path& record) {
         std::string sealed = *dpapi_protect(R"({"installation_id":"installation-1","email":"a@b.c"})", record);
         // One flipped bit in the last byte is enough for the sealed bytes to be refused.
         sealed.back() ^= 1;
         write_file(record, sealed);
       },
       kProtectedStorageUnavailableMessage},
      {"not_json", [](const std::filesystem::path& record) { write_sealed(record, "owner"); }, kOwnerDamagedMessage},
      {"missing_email", [](const std::filesystem::path& record) { write_sealed(record, R"({"installation_id":"installation-1"})"); },
       kOwnerDamagedMessage},
      {"email_not_text",
       [](const std::filesystem::path& record) { write_sealed(record, R"({"installation_id":"installation-1","email":7})"); },
       kOwnerDamagedMessage},
      {"other_installation",
       [](const std::filesystem::path& record) { write_sealed(record, R"({"installation_id":"installation-2","email":"a@b.c"})"); },
       kOwnerForeignMessage},
      {"empty_email", [](const std::filesystem::path& record) { write_sealed(record, R"({"installation_id":"installation-1","email":""})"); },
       kOwnerForeignMessage},
      {"unreadable", [](const std::filesystem::path& record) { std::filesystem::create_directories(record); },
       "Unable to read device owner: Is a directory"},
  };
  for (const Case& c : cases) {
    // Removing the whole folder takes the key away too, so a case depends on nothing that an
    // earlier one left behind.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    c.make(record_);
    Result<std::optional<std::string>> owner = read();
    ASSERT_FALSE(owner.ok()) << c.label;
    EXPECT_EQ(owner.error(), c.message) << c.label;
    // A record in place that cannot be trusted is never overwritten.
    Status bound = bind_device_owner(record_, kInstallation, "new@example.org");
    ASSERT_FALSE(bound.ok()) << c.label;
    // Binding gives the same message as reading, so the user learns the real reason and not that
    // another owner holds the device.
    EXPECT_EQ(bound.error(), c.message) << c.label;
  }
}

TEST_F(DeviceOwnerRecord, ARecordSealedWithAnotherKeyIsRefused) {
  ASSERT_TRUE(bind_device_owner(record_, kInstallation, "owner@example.org").ok());
  std::filesystem::remove(folder_ / kDataProtectionKeyFileName);
  // Called for its side effect: with the old key gone, sealing anything creates a new one at that
  // path. The sealed "x" itself is not used.
  ASSERT_TRUE(protect_data("x", folder_ / kDataProtectionKeyFileName).ok());  // a new key
  Result<std::optional<std::string>> owner = read();
  ASSERT_FALSE(owner.ok());
  // The record itself is unchanged here; it is the key that no longer fits.
  EXPECT_EQ(owner.error(), kProtectedStorageUnavailableMessage);
}

// Each state of the key file beside a sound record, and whether the record
// is then set aside with the key so that the owner can be bound anew.
TEST_F(DeviceOwnerRecord, ARecordThatNoLongerOpensIsSetAsideWithItsKey) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path& key)> change;
    size_t moved;  // the record and the key when there is one; none when the record opens
  };
  // A key with loose permissions still opens the record, so nothing is moved. With a damaged,
  // shortened or linked key, both files move; with the key missing there is only the record to
  // move, hence 1.
  const Case cases[] = {
      {"key as it was", [](const std::filesystem::path&) {}, 0},
      {"key readable by others", [](const std::filesystem::path& key) { ::chmod(key.c_str(), 0644); }, 0},
      {"flipped byte in the key",
       [](const std::filesystem::path& key) {
         std::string bytes = read_file(key);
         // The key keeps its 32 bytes, so its size gives nothing away; the damage shows only when
         // the record fails to open.
         bytes[5] ^= 1;
         write_file(key, bytes);
       },
       2},
      {"key cut to 31 bytes", [](const std::filesystem::path& key) { std::filesystem::resize_file(key, 31); }, 2},
      {"key missing", [](const std::filesystem::path& key) { std::filesystem::remove(key); }, 1},
      {"key a link to another file",
       [](const std::filesystem::path& key) {
         // The real key keeps its bytes under another name, so this case differs from the sound
         // one only in that a link stands in its place.
         std::filesystem::rename(key, key.string() + ".real");
         std::filesystem::create_symlink(key.string() + ".real", key);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Binding writes the record and creates its key, which the case then changes.
    ASSERT_TRUE(bind_device_owner(record_, kInstallation, "owner@example.org").ok());
    const std::filesystem::path key = folder_ / kDataProtectionKeyFileName;
    c.change(key);

    std::vector<std::filesystem::path> moved = set_aside_unopenable_record(record_);
    ASSERT_EQ(moved.size(), c.moved);
    // When nothing was moved, the record must still be in use and give the same owner.
    if (c.moved == 0) {
      EXPECT_TRUE(moved.empty());
      EXPECT_EQ(*read(), "owner@example.org");
      continue;
    }
    // The record comes first in the list. It is renamed within its own folder and not deleted, so
    // its bytes remain available.
    EXPECT_EQ(moved[0].parent_path(), folder_);
    EXPECT_TRUE(moved[0].filename().string().starts_with("device-owner.bin.set-aside-"));
    EXPECT_TRUE(std::filesystem::is_regular_file(moved[0]));
    // The status is taken without following links; a plain existence check would miss a link left
    // behind whose target is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(key)));
    EXPECT_FALSE(std::filesystem::exists(record_));
    // With record and key out of the way, the installation is like a fresh one, and a different
    // e-mail can be bound.
    ASSERT_TRUE(bind_device_owner(record_, kInstallation, "new@example.org").ok()) << "bound anew";
    EXPECT_EQ(*read(), "new@example.org");
  }
}

TEST_F(DeviceOwnerRecord, RacingProcessesEndWithOneOwner) {
  constexpr int kWriters = 8;
  // The first pipe holds the writers back until all of them exist, and the second brings their
  // results to the parent.
  int ready[2];
  int results[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(results), 0);
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Wait for the start signal so that every writer binds at once.
      close(ready[1]);
      // No byte is ever sent. The read returns once every writing end is closed, which is why each
      // child first closes the copy it inherited.
      char go;
      (void)!::read(ready[0], &go, 1);
      Status bound = bind_device_owner(record_, kInstallation, "writer" + std::to_string(writer) + "@example.org");
      // Each child sends its whole line in one short write, which a pipe keeps in one piece, so
      // the lines of different children do not mix.
      const std::string line = (bound.ok() ? std::string("ok ") + std::to_string(writer) : bound.error()) + "\n";
      (void)!::write(results[1], line.data(), line.size());
      // Leaves at once, without running the test program's own exit steps a second time in the
      // child.
      _exit(0);
    }
    children.push_back(child);
  }
  close(ready[0]);
  // The parent must give up its own writing end, or the reading loop below would wait for an end
  // that does not come.
  close(results[1]);
  // Gives the children time to reach their read, so that the binds overlap more closely. The
  // result does not depend on it: a child that comes late finds the pipe closed and goes straight
  // on.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  close(ready[1]);  // every child's read returns now
  // Waiting before reading is fine here because eight short lines fit in the pipe, so no child
  // blocks on its write.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(results[0]);

  Result<std::optional<std::string>> owner = read();
  ASSERT_TRUE(owner.ok()) << owner.error();
  ASSERT_TRUE(owner->has_value());
  int winners = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("ok ")) {
      ++winners;
      EXPECT_EQ(**owner, "writer" + line.substr(3) + "@example.org");
    } else {
      // A loser has to name the winner, so it must have read a complete record and not one half
      // written.
      EXPECT_EQ(line, "This KVT installation is locked to " + **owner + ".");
    }
  }
  EXPECT_EQ(winners, 1) << output;
  EXPECT_TRUE(leftover_temporary_files().empty());
}

}  // namespace
}  // namespace quorin::testing
