#pragma once
// The console reporter of the benchmark programs, keeping each run's time so
// that a program can print its ratios against the baseline measured in the
// same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quorin::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // The adjusted real time of the named run; 0 when it did not run.
  double time_of(const std::string& name) const {
    auto found = times_.find(name);
    return found == times_.end() ? 0.0 : found->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace quorin::bench
