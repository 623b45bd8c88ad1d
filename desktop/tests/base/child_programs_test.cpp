// Every program this one starts, by either road (a program file, the
// desktop's handler for an address), begins as a program started afresh: no
// signal ignored or blocked though this one ignores SIGPIPE and blocks
// others, only the standard descriptors, none of the variables that drive or
// inspect a program from outside, and the memory settings this program was
// given rather than those it set for itself.

#include <gtest/gtest.h>

#include "base/child_programs.h"
#include "support/fresh_folder.h"
#include "support/stand_in_browser.h"
#include "support/started_report.h"

namespace quorin::testing {
namespace {

TEST(ChildPrograms, AStartedProgramBeginsAsIfStartedAfresh) {
  use_stand_in_browser();
  struct Road {
    const char* name;
    std::function<Status()> start;
    std::vector<std::string> arguments;
  };
  const std::string address = "https://quorin.example/update?from=1.0.0";
  const Road roads[] = {
      {"a program file", [] { return start_program(QUORIN_STARTED_REPORT_PROGRAM, {"--quiet", "a b"}); },
       {"--quiet", "a b"}},
      {"the handler of an address", [&] { return start_address_handler(address); }, {address}},
  };
  const std::optional<std::string> given_tunables[] = {kGivenTunables, std::nullopt};
  for (const Road& road : roads) {
    for (const std::optional<std::string>& given : given_tunables) {
      SCOPED_TRACE(std::string(road.name) + (given ? ", tunables given" : ", no tunables given"));
      StartedAmidExtras started = start_amid_extras(
          fresh_folder() / "report",
          [&] {
            Status launched = road.start();
            return launched.ok() ? std::string() : launched.error();
          },
          given);
      ASSERT_EQ(started.error, "");
      const StartedReport& report = started.report;
      EXPECT_EQ(report.arguments, road.arguments);
      EXPECT_EQ(report.descriptors, open_standard_descriptors());
      EXPECT_EQ(report.ignored_signals, std::set<int>{});
      EXPECT_EQ(report.blocked_signals, std::set<int>{});
      for (const char* name : kWithheldVariables) EXPECT_EQ(report.variables.count(name), 0u) << name;
      EXPECT_EQ(report.variables.count("QUORIN_GIVEN_GLIBC_TUNABLES"), 0u);
      EXPECT_EQ(report.variables.count(kKeptVariable), 1u);
      if (given) {
        EXPECT_EQ(report.variables.count("GLIBC_TUNABLES") ? report.variables.at("GLIBC_TUNABLES") : "<none>", *given);
      } else {
        EXPECT_EQ(report.variables.count("GLIBC_TUNABLES"), 0u);
      }
    }
  }
}

TEST(ChildPrograms, AStartThatCannotBeMadeSaysWhy) {
  const std::filesystem::path folder = fresh_folder();
  Status missing = start_program(folder / "missing", {});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();
  Status unknown = start_address_handler("quorin-unheard-of:thing");
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error(), "No program opens quorin-unheard-of addresses");
}

}  // namespace
}  // namespace quorin::testing
