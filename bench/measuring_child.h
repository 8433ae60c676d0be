#pragma once
// Memory figures measured in a child process of the benchmark's own, so
// that no earlier benchmark's heap counts: the child runs the measurement
// and hands its plain record back through a pipe.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <type_traits>

#include <benchmark/benchmark.h>

#include "base/assert.h"

namespace quernel::bench_sample {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when absent.
inline double status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.starts_with(prefix)) return std::strtod(line.c_str() + prefix.size(), nullptr);
  return 0;
}

// Starts the resident peak (VmHWM) afresh from the resident size now.
inline void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What `measure` returns when run in a forked child; nothing when the child
// failed to hand it back.
template <class Measure>
auto measured_in_child(Measure&& measure) -> std::optional<std::invoke_result_t<Measure&>> {
  using Figures = std::invoke_result_t<Measure&>;
  static_assert(std::is_trivially_copyable_v<Figures>, "the figures cross a pipe as bytes");
  int fds[2];
  const bool piped = pipe(fds) == 0;
  QUERNEL_ASSERT(piped, "a pipe to the measuring child");
  const pid_t child = fork();
  if (child == 0) {
    const Figures measured = measure();
    if (write(fds[1], &measured, sizeof measured) != static_cast<ssize_t>(sizeof measured)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Figures figures{};
  const bool read_all = read(fds[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read_all) return std::nullopt;
  return figures;
}

// The figures `measure` hands back from a child, run once for each
// iteration of the benchmark, which is timed as `ms_of` the figures says:
// those of the last child that handed them back, all zero when none did
// (the state then says so).
template <class Measure, class MsOf>
auto figures_in_child(benchmark::State& state, Measure&& measure, MsOf&& ms_of) {
  std::invoke_result_t<Measure&> figures{};
  for (auto _ : state) {
    if (const auto measured = measured_in_child(measure)) figures = *measured;
    else state.SkipWithError("the measuring child failed or ran out of time");
    state.SetIterationTime(ms_of(figures) / 1000.0);
  }
  return figures;
}

}  // namespace quernel::bench_sample
