// The web engine's processes get the fixed threshold for large blocks, and a
// threshold the environment already sets is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/large_blocks.h"

namespace quorin::testing {
namespace {

TEST(LargeBlocksTest, TheThresholdJoinsTheTunablesGiven) {
  const std::string threshold = "glibc.malloc.mmap_threshold=" + std::to_string(kLargeBlockBytes);
  struct Case {
    const char* name;
    std::string given;
    std::string expected;
  };
  const Case cases[] = {
      {"none given", "", threshold},
      {"others given", "glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:" + threshold},
      {"a threshold given", "glibc.malloc.mmap_threshold=65536", "glibc.malloc.mmap_threshold=65536"},
      {"a threshold among others", "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=65536",
       "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=65536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tunables_with_large_block_threshold(c.given), c.expected);
  }
}

TEST(LargeBlocksTest, ChildProcessesInheritTheThreshold) {
  setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2", 1);
  return_large_blocks_when_freed();
  return_large_blocks_when_freed();
  EXPECT_EQ(std::string(std::getenv("GLIBC_TUNABLES")),
            "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=" + std::to_string(kLargeBlockBytes));
  unsetenv("GLIBC_TUNABLES");
}

}  // namespace
}  // namespace quorin::testing
