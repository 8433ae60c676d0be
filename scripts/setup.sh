#!/usr/bin/env bash
# Installs the system packages the build, tests and benchmarks need, and a
# python3 command.
# Idempotent: prints nothing and touches nothing when everything is present.
set -euo pipefail

# libboost-dev is for the R-tree that hit testing will use; nlohmann-json and
# simdjson are the peers the document load benchmark measures our reader against.
required=(
  cmake ninja-build g++
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev librust-blake3-dev libharfbuzz-dev libboost-dev
  nlohmann-json3-dev libsimdjson-dev
)
# Nice to have: faster builds, and clang 16 for the libFuzzer targets
# (older clangs cannot compile libstdc++ 12's <expected>).
optional=(ccache mold clang-16 libclang-rt-16-dev)

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

need=($(missing "${required[@]}"))
# The example's SVG check runs python3; any python3 on
# the path serves, Debian's when there is none.
command -v python3 >/dev/null || need+=(python3)
want=($(missing "${optional[@]}"))
[ ${#need[@]} -eq 0 ] && [ ${#want[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${need[*]} ${want[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
if [ ${#need[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
for p in "${want[@]}"; do
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2>&1 \
    || echo "setup: optional package $p is not available, going on without it" >&2
done
