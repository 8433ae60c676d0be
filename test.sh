#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests under
# AddressSanitizer and UBSan, a host program built against the libraries once
# installed (tests/consumer, and examples/ when present), then the fuzz
# targets for their set time when clang 16 is present. Ends with the time
# each step took. The timing procedures (CTest label `bench`) and the
# benchmarks are left to ./run.sh; no benchmark is built here.
#
# Every unit test runs once, in the sanitizer build, and the package check
# installs that same build: the hosts built against it (tests/consumer,
# examples/) are compiled with the same compiler and sanitizer flags, and
# with clang 16 the fuzz targets link that build too, so the libraries are
# compiled once for all three. QUERNEL_SKIP_SANITIZE=1 runs the unit tests
# and the package check in the plain debug build instead, QUERNEL_SKIP_FUZZ=1
# leaves the fuzz targets out. QUERNEL_TSAN=1 also builds the session tests
# with ThreadSanitizer (preset sanitize-thread, clang 16) and runs those
# that drive sessions on several threads; it is left out unless asked, as
# its build of the libraries takes as long again. The builds, CTest and the fuzz run use
# CMAKE_BUILD_PARALLEL_LEVEL jobs (the number of cores unless set), as
# ./run.sh does. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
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

build() {  # build PRESET "TARGET..."
  cmake --preset "$1" >/dev/null
  # shellcheck disable=SC2086  # the targets are words
  cmake --build --preset "$1" -j "$jobs" --target $2
}

# With clang 16 the unit tests and the fuzz targets share one sanitizer
# build of the libraries (compiled with libFuzzer's coverage hooks, which
# the tests leave unused); without it the default compiler builds the tests
# and the fuzz targets are skipped.
fuzz=0
if command -v clang++-16 >/dev/null; then
  preset=sanitize host_cxx=clang++-16
  # Hosts built with clang 16 need the concepts level the library's own
  # build defines (see the README) and link the coverage hooks' defaults.
  host_flags="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -Wno-macro-redefined -D__cpp_concepts=202002L"
  [ "${QUERNEL_SKIP_FUZZ:-0}" != 1 ] && fuzz=1
else
  preset=sanitize-gcc host_cxx="" host_flags="-fsanitize=address,undefined"
fi
if [ "${QUERNEL_SKIP_SANITIZE:-0}" = 1 ]; then
  preset=debug host_cxx="" host_flags=""
  fuzz=0
fi
timed "$preset build (tests and libraries)" build "$preset" "quernel_tests quernel_libraries"
timed "$preset tests" ctest --preset "$preset" -j "$jobs" -LE bench

# Sessions on several threads under ThreadSanitizer, when asked.
if [ "${QUERNEL_TSAN:-0}" = 1 ]; then
  if command -v clang++-16 >/dev/null; then
    timed "sanitize-thread build (session tests)" build sanitize-thread editor_session_tests
    timed "sanitize-thread: sessions on threads" env TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
      build/sanitize-thread/libs/editor/editor_session_tests --gtest_filter='SessionCopies.*'
  else
    printf '\n== ThreadSanitizer tests skipped (clang++-16 not present)\n'
  fi
fi

# The hosts take the flags the installed libraries were compiled with, from
# CMake's CXXFLAGS and LDFLAGS, read when a build folder is first configured.
package() {
  rm -rf build/install build/consumer build/example
  # CMake reads the compiler launcher from the environment too.
  if command -v ccache >/dev/null; then export CMAKE_CXX_COMPILER_LAUNCHER=ccache; fi
  # The README's install sequence, with this build's preset: what the
  # install ships (built already), then the install, which must leave a
  # package config for find_package.
  cmake --build --preset "$preset" --target quernel_libraries >/dev/null
  cmake --install "build/$preset" --prefix build/install >/dev/null
  local config=build/install/lib/cmake/quernel/quernelConfig.cmake
  if [ ! -f "$config" ]; then
    echo "test.sh: the install left no package config ($config)" >&2
    return 1
  fi
  if [ -n "$host_cxx" ]; then export CXX=$host_cxx; fi
  CXXFLAGS="$host_flags" LDFLAGS="$host_flags" \
    cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_BUILD_TYPE=Debug \
          -DCMAKE_PREFIX_PATH="$PWD/build/install" >/dev/null
  cmake --build build/consumer -j "$jobs"
  build/consumer/consumer
  if [ -x examples/check.sh ]; then
    CXXFLAGS="$host_flags" LDFLAGS="$host_flags" examples/check.sh "$PWD/build/install"
  fi
}
timed "package: hosts built against the install" package

if [ "$fuzz" = 1 ]; then
  timed "fuzz targets build" build "$preset" quernel_fuzz_targets
  timed "fuzz run" ./fuzz/run.sh "build/$preset" "$jobs"
else
  printf '\n== fuzz targets skipped (clang++-16 not present, QUERNEL_SKIP_FUZZ=1 or QUERNEL_SKIP_SANITIZE=1)\n'
fi
