#pragma once
// What a started stand-in program (support/started_report) said it was
// given, for the tests of the programs this one starts.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorin::testing {

// The variable that names the stand-in's report file.
inline constexpr const char* kStartedReportVariable = "QUORIN_TEST_STARTED_REPORT";

struct StartedReport {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::set<int> descriptors;
  std::set<int> ignored_signals;
  std::set<int> blocked_signals;
  std::map<std::string, std::string> variables;  // by name
};

// Waits up to a minute for the report at `path` and reads it; none when it
// never came.
std::optional<StartedReport> wait_for_started_report(const std::filesystem::path& path);

// Of the standard input, output and error, those open in this process.
std::set<int> open_standard_descriptors();

// The variables that let a program be driven or inspected from outside, which
// no program this one starts may be given.
inline constexpr const char* kWithheldVariables[] = {"QUORIN_AUTOMATION", "QUORIN_AUTOMATION_PORTAL_AUTHORITY",
                                                     "WEBKIT_INSPECTOR_SERVER", "WEBKIT_INSPECTOR_HTTP_SERVER"};
// A variable of this process's own, which a started program keeps.
inline constexpr const char* kKeptVariable = "QUORIN_DATA_DIR";

// What this process sets for itself while it starts the stand-in, which a
// started program is given as this process was given it.
inline constexpr const char* kOwnTunables = "glibc.malloc.mmap_threshold=1048576";
inline constexpr const char* kGivenTunables = "glibc.malloc.arena_max=2";

// Runs `start` (which starts the stand-in) while this process holds
// descriptors a program may inherit (a pipe and /dev/null), every withheld
// variable, the kept one and the report's, ignores SIGPIPE, blocks SIGUSR1
// and SIGTERM in the calling thread and has set GLIBC_TUNABLES to
// kOwnTunables for itself, having been given `given_tunables` (none: not set);
// takes them all away again; then waits for the stand-in's report at `path`.
// An error text when the start failed or no report came.
struct StartedAmidExtras {
  std::string error;
  StartedReport report;
};
StartedAmidExtras start_amid_extras(const std::filesystem::path& path, const std::function<std::string()>& start,
                                    const std::optional<std::string>& given_tunables = kGivenTunables);

}  // namespace quorin::testing
