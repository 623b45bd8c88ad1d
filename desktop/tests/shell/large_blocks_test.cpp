// The program and the web engine's processes get the fixed threshold for
// large blocks and large pages, and a setting the environment gives is kept.
// The program starts itself again for them once at most, and not at all in
// secure mode.
#include <gtest/gtest.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/child_environment.h"
#include "base/temporary_folder.h"
#include "shell/large_blocks.h"
#include "support/fresh_folder.h"

namespace quorin::testing {
namespace {

TEST(LargeBlocksTest, TheSettingsJoinTheTunablesGiven) {
  const std::string threshold = "glibc.malloc.mmap_threshold=" + std::to_string(kLargeBlockBytes);
  const std::string pages = "glibc.malloc.hugetlb=1";
  struct Case {
    const char* name;
    std::string given;
    std::string expected;
  };
  const Case cases[] = {
      {"none given", "", threshold + ":" + pages},
      {"others given", "glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:" + threshold + ":" + pages},
      {"a threshold given", "glibc.malloc.mmap_threshold=65536", "glibc.malloc.mmap_threshold=65536:" + pages},
      {"large pages refused", "glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0:" + threshold},
      {"both given among others", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0:glibc.malloc.mmap_threshold=65536",
       "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0:glibc.malloc.mmap_threshold=65536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tunables_with_large_block_settings(c.given), c.expected);
  }
}

// The tunables a program this one starts (the installer, the browser) is
// given, or "<none>".
std::string tunables_passed_on() {
  for (const std::string& variable : child_environment()) {
    if (variable.starts_with("GLIBC_TUNABLES=")) return variable.substr(variable.find('=') + 1);
  }
  return "<none>";
}

TEST(LargeBlocksTest, TheWebEnginesProcessesInheritTheSettingsAndOtherProgramsWhatWasGiven) {
  const std::string settings =
      "glibc.malloc.mmap_threshold=" + std::to_string(kLargeBlockBytes) + ":glibc.malloc.hugetlb=1";
  struct Case {
    const char* name;
    std::optional<std::string> given;
  };
  const Case cases[] = {{"others given", "glibc.malloc.arena_max=2"}, {"none given", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As the program starts: what earlier tests of this process set is gone.
    unsetenv("QUORIN_GIVEN_GLIBC_TUNABLES");
    unsetenv("GLIBC_TUNABLES");
    if (c.given) setenv("GLIBC_TUNABLES", c.given->c_str(), 1);
    return_large_blocks_when_freed();
    return_large_blocks_when_freed();
    EXPECT_EQ(std::string(std::getenv("GLIBC_TUNABLES")), c.given ? *c.given + ":" + settings : settings);
    EXPECT_EQ(tunables_passed_on(), c.given.value_or("<none>"));
    unsetenv("GLIBC_TUNABLES");
    unsetenv("QUORIN_GIVEN_GLIBC_TUNABLES");
  }
}

constexpr const char* kReportVariable = "QUORIN_TEST_TUNABLES_REPORT";

TEST(LargeBlocksTest, AProgramStartedWithoutTheSettingsStartsAgainWithThem) {
  if (const char* report = std::getenv(kReportVariable)) {
    // This is the run started again: it says what it was given, and what
    // the programs it starts would be given.
    std::ofstream(report) << std::getenv("GLIBC_TUNABLES") << "|" << tunables_passed_on() << "|"
                          << ::testing::GTEST_FLAG(filter);
    return;
  }
  const std::filesystem::path report = fresh_folder() / "tunables";
  const std::string filter = "--gtest_filter=LargeBlocksTest.AProgramStartedWithoutTheSettingsStartsAgainWithThem";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv(kReportVariable, report.c_str(), 1);
    setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2", 1);
    std::string program = "/proc/self/exe";
    char* argv[] = {program.data(), const_cast<char*>(filter.c_str()), nullptr};
    start_again_with_large_block_settings(argv);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::stringstream given;
  given << std::ifstream(report).rdbuf();
  std::filesystem::remove(report);
  EXPECT_EQ(given.str(), "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=" + std::to_string(kLargeBlockBytes) +
                             ":glibc.malloc.hugetlb=1|glibc.malloc.arena_max=2|"
                             "LargeBlocksTest.AProgramStartedWithoutTheSettingsStartsAgainWithThem");
}

// What the counting program reported: a line for each start, and how it ended.
struct Starts {
  std::vector<std::string> lines;
  int exit_code = -1;
};

constexpr uid_t kNobody = 65534;

// Runs `program` (which counts its starts) with `mode` second on its command
// line, without GLIBC_TUNABLES, as the user `user` when given.
Starts run_counting(const std::filesystem::path& program, const std::string& mode, std::optional<uid_t> user) {
  const std::filesystem::path report = program.parent_path() / "starts";
  std::ofstream{report};
  if (user && ::chown(report.c_str(), *user, *user) != 0) ADD_FAILURE() << "the report cannot be handed over";
  std::string path = program.string();
  std::string report_path = report.string();
  std::string given_mode = mode;
  char* argv[] = {path.data(), report_path.data(), given_mode.data(), nullptr};
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("GLIBC_TUNABLES");
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0)) _exit(5);
    execv(path.c_str(), argv);
    _exit(6);
  }
  Starts starts;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return starts;
  if (WIFEXITED(status)) starts.exit_code = WEXITSTATUS(status);
  std::ifstream lines(report);
  for (std::string line; std::getline(lines, line);) starts.lines.push_back(line);
  return starts;
}

// A folder anyone may enter, holding a copy of the counting program.
struct ProgramCopy {
  std::filesystem::path folder;
  std::filesystem::path program;
  ProgramCopy() {
    Result<std::filesystem::path> parent = temporary_folder();
    if (!parent) {
      ADD_FAILURE() << parent.error();
      return;
    }
    std::string name = (*parent / "quorin-started-again-XXXXXX").string();
    if (!mkdtemp(name.data())) return;
    folder = name;
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    program = folder / "started-again";
    std::filesystem::copy_file(QUORIN_STARTED_AGAIN_PROGRAM, program);
    std::filesystem::permissions(program, std::filesystem::perms(0755));
  }
  ~ProgramCopy() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

TEST(LargeBlocksTest, AProgramStartsAgainOnceEvenWhenTheSettingsGoMissingAgain) {
  ProgramCopy copy;
  ASSERT_FALSE(copy.program.empty());
  const std::string wanted = tunables_with_large_block_settings("");
  struct Case {
    const char* name;
    const char* mode;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the settings arrive", "keep", {"plain ", "plain " + wanted}},
      {"the loader drops them", "drop", {"plain ", "plain " + wanted}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Starts starts = run_counting(copy.program, test.mode, std::nullopt);
    EXPECT_EQ(starts.exit_code, 0);
    EXPECT_EQ(starts.lines, test.lines);
  }
}

// In secure mode glibc gives the program no tunables, so they would be
// missing at every start.
TEST(LargeBlocksTest, AProgramInSecureModeDoesNotStartAgain) {
  ProgramCopy copy;
  ASSERT_FALSE(copy.program.empty());
  // The right to bind low ports: a capability the user would not have.
  vfs_cap_data capability{};
  capability.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
  capability.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
  if (::setxattr(copy.program.c_str(), "security.capability", &capability, sizeof capability, 0) != 0) {
    GTEST_SKIP() << "a file capability cannot be set here: " << std::strerror(errno);
  }
  Starts starts = run_counting(copy.program, "keep", kNobody);
  if (starts.exit_code == 5) GTEST_SKIP() << "this test cannot run a program as another user";
  ASSERT_FALSE(starts.lines.empty()) << "the program did not start (exit code " << starts.exit_code << ")";
  if (starts.lines.front().starts_with("plain")) GTEST_SKIP() << "a file capability does not give secure mode here";
  EXPECT_EQ(starts.lines, std::vector<std::string>{"secure "}) << "the program started itself again";
  EXPECT_EQ(starts.exit_code, 0);
}

TEST(LargeBlocksTest, AProgramStartedWithTheSettingsGoesOn) {
  const std::string settings = tunables_with_large_block_settings("");
  setenv("GLIBC_TUNABLES", settings.c_str(), 1);
  char* argv[] = {nullptr};
  start_again_with_large_block_settings(argv);
  EXPECT_EQ(std::string(std::getenv("GLIBC_TUNABLES")), settings);
  unsetenv("GLIBC_TUNABLES");
}

}  // namespace
}  // namespace quorin::testing
