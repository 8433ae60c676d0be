#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the engine's
# main job: every named procedure (libs/editor/procedures), one after the
# other, printing their lines. `./run.sh bench` runs the benchmark suite
# instead, each benchmark for BENCH_MIN_TIME seconds (0.05 unless set).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

case "${1:-}" in
  "")
    runner=build/release/runner/quernel_procedures
    mapfile -t names < <("$runner" --list)
    "$runner" "${names[@]}" 2>&1
    ;;
  bench)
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
