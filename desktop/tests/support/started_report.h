#pragma once
// What a started stand-in program (support/started_report) said it was
// given, for the tests of the programs this one starts.

#include <filesystem>
#include <functional>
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
  std::set<std::string> variables;  // by name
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

// Runs `start` (which starts the stand-in) while this process holds
// descriptors a program may inherit (a pipe and /dev/null), every withheld
// variable, the kept one and the report's, and takes them all away again;
// then waits for the stand-in's report at `path`. An error text when the
// start failed or no report came.
struct StartedAmidExtras {
  std::string error;
  StartedReport report;
};
StartedAmidExtras start_amid_extras(const std::filesystem::path& path, const std::function<std::string()>& start);

}  // namespace quorin::testing
