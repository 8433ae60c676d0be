#pragma once
// A console reporter that keeps each benchmark's run (the median one when
// repeated), so that a run can close with lines comparing benchmarks
// measured in the same process against their goals.

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace quernel::bench_report {

class KeptRunsReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")) continue;
      kept_.insert_or_assign(run.run_name.function_name, run);
    }
    ConsoleReporter::ReportRuns(runs);
  }

 protected:
  // Real time per iteration in milliseconds; 0 when the benchmark did not run.
  double milliseconds(const std::string& name) const {
    const auto found = kept_.find(name);
    if (found == kept_.end()) return 0.0;
    return found->second.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(found->second.time_unit);
  }

  // A counter's value as reported (rates already per second); 0 when absent.
  double counter(const std::string& name, const std::string& counter) const {
    const auto found = kept_.find(name);
    if (found == kept_.end()) return 0.0;
    const auto value = found->second.counters.find(counter);
    return value == found->second.counters.end() ? 0.0 : value->second.value;
  }

 private:
  std::map<std::string, Run> kept_;
};

// The main of a benchmark that closes with its reporter's lines.
template <class Reporter>
int run_benchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace quernel::bench_report
