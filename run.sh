#!/usr/bin/env bash
# The engine's main job: installs what is missing, builds the runner of the
# named procedures in the release preset (only it and the libraries under
# it), runs every procedure one after the other, printing their lines, then
# a table of their figures against the goals (the runner's --table, from
# libs/editor/procedures/procedure_table.h) and, last, whether every
# procedure ran and how many goals were met. Exits non-zero when one
# stopped; a missed goal is reported, not a failure.
#
#   ./run.sh          the procedures
#   ./run.sh bench    builds and runs the benchmarks instead, each for
#                     BENCH_MIN_TIME seconds (0.05 unless set)
#
# The build uses CMAKE_BUILD_PARALLEL_LEVEL jobs (the number of cores unless
# set) and prints nothing unless it fails; its log is build/release/build.log.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

build() {  # build TARGET...
  local log=build/release/build.log
  mkdir -p build/release
  if ! { cmake --preset release && cmake --build --preset release --target "$@"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: the release build failed (the log above is $log)" >&2
    exit 1
  fi
}

case "${1:-}" in
  "")
    build quernel_procedures
    runner=build/release/runner/quernel_procedures
    mapfile -t names < <("$runner" --list)
    echo "quernel's named procedures: timings of the interactive wire paths on generated"
    echo "n x n sheets of wired blocks, fingerprints of the routed wires, and a check that"
    echo "moving a port leaves the wires as a fresh load would. Their lines follow."
    echo
    lines=$(mktemp)
    trap 'rm -f "$lines"' EXIT
    ran=0
    stopped=()
    for name in "${names[@]}"; do
      # One runner per procedure, so that one that stops does not keep the
      # others from running.
      if "$runner" "$name" 2>&1 | tee -a "$lines"; then
        ran=$((ran + 1))
      else
        stopped+=("$name")
      fi
    done
    echo
    # The table ends with its "goals met: N of M" line, which goes last.
    table=$("$runner" --table "$lines")
    printf '%s\n' "${table%$'\n'*}"
    goals=${table##*$'\n'}
    echo
    if [ ${#stopped[@]} -eq 0 ]; then
      echo "every procedure ran: ${ran} of ${#names[@]}; ${goals}"
    else
      echo "not every procedure ran: ${ran} of ${#names[@]}; stopped: ${stopped[*]}; ${goals}"
      exit 1
    fi
    ;;
  bench)
    build all
    shopt -s nullglob
    for exe in build/release/bench/bench_*; do
      [ -x "$exe" ] || continue
      printf '\n== %s\n' "$(basename "$exe")"
      "$exe" --benchmark_min_time="${BENCH_MIN_TIME:-0.05}"
    done
    ;;
  *)
    echo "usage: ./run.sh [bench]" >&2
    exit 2
    ;;
esac
