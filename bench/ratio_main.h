// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Targets are ratios against a baseline measured in the same run, so that a
// slower or busier machine does not move them. The console shows the usual
// table, then one line per pair with the ratio of the fastest repetitions,
// in CPU time: on a shared machine the wall clock also counts the time other
// programs hold the processor, and that comes and goes between repetitions.
// A benchmark that runs other programs gives their CPU time as its manual
// time; one that makes a file gives its size in the counter "bytes".
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  enum class Measure { kCpuTime, kChildCpuTime, kBytes };
  struct Pair {
    std::string measured;
    std::string baseline;
    double target;
    Measure measure = Measure::kCpuTime;
  };

  explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) {
        continue;
      }
      const std::string& args = run.run_name.args;
      const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
      Keep(Key(name, Measure::kCpuTime), run.GetAdjustedCPUTime());
      Keep(Key(name, Measure::kChildCpuTime), run.GetAdjustedRealTime());
      if (const auto bytes = run.counters.find("bytes"); bytes != run.counters.end()) {
        Keep(Key(name, Measure::kBytes), bytes->second.value);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-40s %-32s %8s %8s\n", "measured", "baseline", "ratio", "target");
    for (const Pair& pair : pairs_) {
      const auto measured = fastest_.find(Key(pair.measured, pair.measure));
      const auto baseline = fastest_.find(Key(pair.baseline, pair.measure));
      if (measured == fastest_.end() || baseline == fastest_.end()) {
        continue;
      }
      const double ratio = measured->second / baseline->second;
      const char* unit = pair.measure == Measure::kBytes ? " (size)" : "";
      std::printf("%-40s %-32s %7.2fx %7.2fx %s%s\n", pair.measured.c_str(), pair.baseline.c_str(),
                  ratio, pair.target, ratio <= pair.target ? "ok" : "OVER", unit);
    }
  }

 private:
  static std::string Key(const std::string& name, Measure measure) {
    return name + "#" + std::to_string(static_cast<int>(measure));
  }
  void Keep(const std::string& key, double value) {
    auto [it, inserted] = fastest_.emplace(key, value);
    if (!inserted) {
      it->second = std::min(it->second, value);
    }
  }

  std::vector<Pair> pairs_;
  std::map<std::string, double> fastest_;
};

// Unless the command line says otherwise, every benchmark runs in many short
// repetitions, shuffled among those of the others: a baseline and what is
// measured against it take turns, so that a busy spell of the machine cannot
// fall on one of them alone, and each has many chances at a quiet one.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
  static char repetitions[] = "--benchmark_repetitions=15";
  static char interleaved[] = "--benchmark_enable_random_interleaving=true";
  static char shortTurns[] = "--benchmark_min_time=0.1";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + (argc > 0 ? 1 : 0), {repetitions, interleaved, shortTurns});
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
