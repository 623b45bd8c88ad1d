#include "shell/large_blocks.h"

#include <malloc.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>

#include "base/child_environment.h"

namespace quorin {

namespace {

constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
constexpr std::string_view kThresholdTunable = "glibc.malloc.mmap_threshold";
constexpr std::string_view kLargePagesTunable = "glibc.malloc.hugetlb";
// Set for the program started again, and taken away as it starts.
constexpr const char* kStartedAgainVariable = "QUORIN_STARTED_AGAIN";

std::string given_tunables() {
  const char* given = std::getenv(kTunablesVariable);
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
  remember_given_variable(kTunablesVariable);
  const std::string tunables = given_tunables();
  // A threshold the environment sets already holds here and in every child.
  const bool threshold_given = tunables.find(kThresholdTunable) != std::string::npos;
  setenv(kTunablesVariable, tunables_with_large_block_settings(tunables).c_str(), 1);
  if (!threshold_given) mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

void start_again_with_large_block_settings(char** argv) {
  // Once only: a loader may leave out what it was given, and the settings
  // would then be missing at every start.
  if (std::getenv(kStartedAgainVariable)) {
    unsetenv(kStartedAgainVariable);
    return;
  }
  // A program run with more rights than its user's (set-user-ID, file
  // capabilities) is not given the tunables by glibc.
  if (getauxval(AT_SECURE) != 0) return;
  const std::string tunables = given_tunables();
  const std::string wanted = tunables_with_large_block_settings(tunables);
  if (wanted == tunables) return;
  remember_given_variable(kTunablesVariable);
  setenv(kTunablesVariable, wanted.c_str(), 1);
  setenv(kStartedAgainVariable, "1", 1);
  execv("/proc/self/exe", argv);
  // Not started again: this process keeps the environment it began with.
  unsetenv(kStartedAgainVariable);
  if (tunables.empty()) {
    unsetenv(kTunablesVariable);
  } else {
    setenv(kTunablesVariable, tunables.c_str(), 1);
  }
}

}  // namespace quorin
