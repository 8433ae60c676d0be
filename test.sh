#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests under
# AddressSanitizer and UBSan, a host program built against the libraries once
# installed (tests/consumer, and examples/ when present), then the fuzz
# targets for their set time when clang 16 is present. Ends with the time
# each step took. The timing procedures (CTest label `bench`) and the
# benchmarks are left to ./run.sh; no benchmark is built here.
#
# Every unit test runs once, in the sanitizer build. The package is built
# plainly (debug, libraries only): an installed sanitizer-built library would
# force every host to link the sanitizer runtime. QUERNEL_SKIP_SANITIZE=1
# runs the unit tests in the plain debug build instead, QUERNEL_SKIP_FUZZ=1
# leaves the fuzz targets out. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

timings=()
started=$SECONDS
report() {
  local status=$?
  if [ ${#timings[@]} -gt 0 ]; then
    printf '\n== time per step\n'
    printf '  %s\n' "${timings[@]}"
    printf '  %-44s %5ds\n' "all (exit status $status)" $((SECONDS - started))
  fi
}
trap report EXIT

# timed NAME COMMAND...: runs a step and notes how long it took.
timed() {
  local name=$1 begin=$SECONDS
  shift
  printf '\n== %s\n' "$name"
  "$@"
  timings+=("$(printf '%-44s %5ds' "$name" $((SECONDS - begin)))")
}

build() {  # build PRESET TARGET
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs" --target "$2"
}

if [ "${QUERNEL_SKIP_SANITIZE:-0}" != 1 ]; then
  timed "sanitizer build (tests)" build sanitize quernel_tests
  timed "sanitizer tests" ctest --preset sanitize -j "$jobs" -LE bench
else
  timed "debug build (tests)" build debug quernel_tests
  timed "debug tests" ctest --preset debug -j "$jobs" -LE bench
fi

package() {
  rm -rf build/install
  cmake --install build/debug --prefix build/install >/dev/null
  cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_PREFIX_PATH="$PWD/build/install" >/dev/null
  cmake --build build/consumer -j "$jobs"
  build/consumer/consumer
  if [ -x examples/check.sh ]; then
    examples/check.sh "$PWD/build/install"
  fi
}
timed "debug build (libraries for the package)" build debug quernel_libraries
timed "package: hosts built against the install" package

if command -v clang++-16 >/dev/null && [ "${QUERNEL_SKIP_FUZZ:-0}" != 1 ]; then
  timed "fuzz build" build fuzz all
  timed "fuzz run" ./fuzz/run.sh build/fuzz
else
  printf '\n== fuzz targets skipped (clang++-16 not present or QUERNEL_SKIP_FUZZ=1)\n'
fi
