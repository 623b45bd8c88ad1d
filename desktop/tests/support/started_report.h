#pragma once
// What a started stand-in program (support/started_report) said it was
// given, for the tests of the programs this one starts.

#include <filesystem>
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

}  // namespace quorin::testing
