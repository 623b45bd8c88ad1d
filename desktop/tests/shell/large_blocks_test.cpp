// The program and the web engine's processes get the fixed threshold for
// large blocks and large pages, and a setting the environment gives is kept.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/large_blocks.h"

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

TEST(LargeBlocksTest, ChildProcessesInheritTheSettings) {
  setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2", 1);
  return_large_blocks_when_freed();
  return_large_blocks_when_freed();
  EXPECT_EQ(std::string(std::getenv("GLIBC_TUNABLES")),
            "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=" + std::to_string(kLargeBlockBytes) +
                ":glibc.malloc.hugetlb=1");
  unsetenv("GLIBC_TUNABLES");
}

constexpr const char* kReportVariable = "QUORIN_TEST_TUNABLES_REPORT";

TEST(LargeBlocksTest, AProgramStartedWithoutTheSettingsStartsAgainWithThem) {
  if (const char* report = std::getenv(kReportVariable)) {
    // This is the run started again: it says what it was given.
    std::ofstream(report) << std::getenv("GLIBC_TUNABLES") << "|" << ::testing::GTEST_FLAG(filter);
    return;
  }
  const std::filesystem::path report =
      std::filesystem::temp_directory_path() / ("quorin-tunables-" + std::to_string(getpid()));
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
                             ":glibc.malloc.hugetlb=1|LargeBlocksTest.AProgramStartedWithoutTheSettingsStartsAgainWithThem");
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
