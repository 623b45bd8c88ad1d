#include "shell/large_blocks.h"

#include <malloc.h>

#include <cstdlib>

namespace quorin {

namespace {
constexpr std::string_view kThresholdTunable = "glibc.malloc.mmap_threshold";
}  // namespace

std::string tunables_with_large_block_threshold(std::string_view tunables) {
  std::string result(tunables);
  if (result.find(kThresholdTunable) != std::string::npos) return result;
  if (!result.empty()) result += ':';
  result += std::string(kThresholdTunable) + "=" + std::to_string(kLargeBlockBytes);
  return result;
}

void return_large_blocks_when_freed() {
  const char* given = std::getenv("GLIBC_TUNABLES");
  const std::string tunables = given ? given : "";
  // A threshold the environment sets already holds here and in every child.
  if (tunables.find(kThresholdTunable) != std::string::npos) return;
  setenv("GLIBC_TUNABLES", tunables_with_large_block_threshold(tunables).c_str(), 1);
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

}  // namespace quorin
