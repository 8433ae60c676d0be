#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the main job:
# every benchmark with a short minimum time, so a newcomer sees what the
# engine does and how fast.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
shopt -s nullglob
for exe in build/release/bench/bench_*; do
  [ -x "$exe" ] || continue
  printf '\n== %s\n' "$(basename "$exe")"
  "$exe" --benchmark_min_time="${BENCH_MIN_TIME:-0.05}"
done
