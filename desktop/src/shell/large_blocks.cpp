#include "shell/large_blocks.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

namespace quorin {

namespace {

constexpr std::string_view kThresholdTunable = "glibc.malloc.mmap_threshold";
constexpr std::string_view kLargePagesTunable = "glibc.malloc.hugetlb";

std::string given_tunables() {
  const char* given = std::getenv("GLIBC_TUNABLES");
  return given ? given : "";
}

void add_unless_set(std::string& tunables, std::string_view name, const std::string& value) {
  if (tunables.find(name) != std::string::npos) return;
  if (!tunables.empty()) tunables += ':';
  tunables += std::string(name) + "=" + value;
}

}  // namespace

std::string tunables_with_large_block_settings(std::string_view tunables) {
  std::string result(tunables);
  add_unless_set(result, kThresholdTunable, std::to_string(kLargeBlockBytes));
  add_unless_set(result, kLargePagesTunable, "1");
  return result;
}

void return_large_blocks_when_freed() {
  const std::string tunables = given_tunables();
  // A threshold the environment sets already holds here and in every child.
  const bool threshold_given = tunables.find(kThresholdTunable) != std::string::npos;
  setenv("GLIBC_TUNABLES", tunables_with_large_block_settings(tunables).c_str(), 1);
  if (!threshold_given) mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

void start_again_with_large_block_settings(char** argv) {
  const std::string tunables = given_tunables();
  const std::string wanted = tunables_with_large_block_settings(tunables);
  if (wanted == tunables) return;
  setenv("GLIBC_TUNABLES", wanted.c_str(), 1);
  execv("/proc/self/exe", argv);
  // Not started again: this process keeps the tunables it began with.
  if (tunables.empty()) {
    unsetenv("GLIBC_TUNABLES");
  } else {
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
  }
}

}  // namespace quorin
