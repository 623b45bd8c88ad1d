// The packages an earlier run left in the temporary folder: a download cut
// off or an installer started long ago goes at the next start; one still
// written, and whatever else lies there, stays.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "support/files.h"
#include "support/fresh_folder.h"
#include "updater/package_file.h"

namespace quorin::testing {
namespace {

// The time is passed in rather than read from the clock, so the ages below are exact: kLongAgo is
// 7200 seconds earlier, twice the hour that the test's name gives as the limit.
constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kLongAgo = kNow - 2 * 3600;

// Sets the access and modification times alike, and on a link itself rather than its target. A
// failed assertion here returns from this helper only; the case goes on.
void written_at(const std::filesystem::path& path, int64_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Each case builds one entry in a fresh folder, runs the removal once and checks whether the entry
// is still there. Apart from the file inside the download still written, everything is dated long
// ago, so what survives does so for another reason than its age.
TEST(EndedPackages, OnlyThisUsersPackagesNotWrittenForAnHourGo) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path& entry)> make;
    bool removed;
    bool as_root = false;  // root alone can give a folder to another user
  };
  const Case cases[] = {
      {"a package written long ago",
       [](const std::filesystem::path& entry) {
         write_file(entry / "quorin-kvt-installer", "MZ");
         written_at(entry / "quorin-kvt-installer", kLongAgo);
         // The folder is dated last, because creating a file in it renews its modification time.
         written_at(entry, kLongAgo);
       },
       true},
      {"an empty folder made long ago",
       [](const std::filesystem::path& entry) {
         std::filesystem::create_directory(entry);
         written_at(entry, kLongAgo);
       },
       true},
      {"a download still written", [](const std::filesystem::path& entry) {
         write_file(entry / "quorin-kvt-installer", "MZ");
         // Ten seconds old inside a folder two hours old: the folder's own time must not be enough
         // to remove it.
         written_at(entry / "quorin-kvt-installer", kNow - 10);
         written_at(entry, kLongAgo);
       },
       false},
      {"a link named as a package",
       [](const std::filesystem::path& entry) {
         std::filesystem::create_directory(entry.string() + "-kept");
         std::filesystem::create_directory_symlink(entry.string() + "-kept", entry);
         written_at(entry, kLongAgo);
       },
       false},
      {"another user's package",
       [](const std::filesystem::path& entry) {
         std::filesystem::create_directory(entry);
         ASSERT_EQ(::lchown(entry.c_str(), 65534, 65534), 0);
         written_at(entry, kLongAgo);
       },
       false, true},
      {"a file named as a package",
       [](const std::filesystem::path& entry) {
         write_file(entry, "kept");
         written_at(entry, kLongAgo);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Without root this case is passed over and the others still run.
    if (c.as_root && ::geteuid() != 0) continue;
    const std::filesystem::path parent = fresh_folder();
    const std::filesystem::path entry = parent / "quorin-kvt-update-Ab3dE6";
    c.make(entry);
    // Just as old as the entries, but its ending "other" has five characters where "Ab3dE6" has
    // six.
    const std::filesystem::path other = parent / "quorin-kvt-update-other";
    std::filesystem::create_directory(other);
    written_at(other, kLongAgo);

    remove_ended_packages(parent, kNow);
    // symlink_status looks at the entry itself, so a link counts as present even if its target has
    // gone.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(entry)), !c.removed);
    EXPECT_TRUE(std::filesystem::exists(other)) << "a folder of another name is not the program's";
  }
}

}  // namespace
}  // namespace quorin::testing
