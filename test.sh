#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests in a
# debug build, a host program built against that build once installed
# (tests/consumer), the unit tests again under AddressSanitizer and UBSan,
# then the fuzz targets for their set time when clang 16 is present. The
# timing procedures (CTest label `bench`) are left to ./run.sh. Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

step() { printf '\n== %s\n' "$*"; }

step "debug build and tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" -LE bench

step "package: a host built against the installed debug build"
rm -rf build/install
cmake --install build/debug --prefix build/install >/dev/null
cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_PREFIX_PATH="$PWD/build/install" >/dev/null
cmake --build build/consumer -j "$jobs"
build/consumer/consumer

if [ "${QUERNEL_SKIP_SANITIZE:-0}" != 1 ]; then
  step "sanitizer build and tests"
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j "$jobs"
  ctest --preset sanitize -j "$jobs" -LE bench
fi

if command -v clang++-16 >/dev/null && [ "${QUERNEL_SKIP_FUZZ:-0}" != 1 ]; then
  step "fuzz targets"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  ./fuzz/run.sh build/fuzz
else
  step "fuzz targets skipped (clang++-16 not present or QUERNEL_SKIP_FUZZ=1)"
fi
