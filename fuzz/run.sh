#!/usr/bin/env bash
# Runs every built fuzz target for the seconds its source names on a line
# "// fuzz-seconds: N" (default 30), seeded from fuzz/corpus/<stem>/, with
# the libFuzzer options a line "// fuzz-flags: -a=1 -b=2" names (such as a
# larger -max_len) and the dictionary fuzz/<stem>.dict when there is one.
# Fails when a target finds a crash, a leak or a hang.
#
#   fuzz/run.sh BUILD_DIR [JOBS]
#
# JOBS targets run side by side (1 unless given, at most 4: each may take
# up to 4 GB). Every target still fuzzes for its own seconds, on a core of
# its own; the reports are printed in the order of the sources.
set -euo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [JOBS]}" && pwd)  # absolute: each target runs in a folder of its own
jobs=${2:-1}
[[ $jobs =~ ^[0-9]+$ ]] && [ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -gt 4 ] && jobs=4
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# fuzz_one STEM SRC: runs one target; its report goes to $reports/STEM.out,
# and $reports/STEM.failed marks a failure.
fuzz_one() {
  local stem=$1 src=$2 exe="$build/fuzz/fuzz_$1" out="$reports/$1.out"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe was not built" >"$out"
    touch "$reports/$stem.failed"
    return
  fi
  local secs flags work
  secs=$(sed -n 's|^// fuzz-seconds: *\([0-9][0-9]*\).*|\1|p' "$src" | head -n 1)
  secs=${secs:-30}
  flags=$(sed -n 's|^// fuzz-flags: *\(.*\)$|\1|p' "$src" | head -n 1)
  work=$(mktemp -d)
  local seeds=() options=()
  [ -d "$here/corpus/$stem" ] && seeds=("$here/corpus/$stem")
  read -r -a options <<<"$flags"
  [ -f "$here/$stem.dict" ] && options+=("-dict=$here/$stem.dict")
  echo "fuzz: $stem for ${secs}s" >"$out"
  if ! (cd "$work" && "$exe" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 \
          -print_final_stats=0 "${options[@]}" "$work" "${seeds[@]}" >"$work/log" 2>&1); then
    { echo "fuzz: $stem FAILED; the end of its log:"; tail -n 60 "$work/log"; } >>"$out"
    touch "$reports/$stem.failed"
  else
    grep -E '^Done|#[0-9]+ *DONE' "$work/log" | tail -n 1 >>"$out" || true
  fi
  rm -rf "$work"
}

stems=()
for src in "$here"/*_fuzz.cpp; do
  stem=$(basename "$src" _fuzz.cpp)
  stems+=("$stem")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$stem" "$src" &
done
wait

status=0
for stem in "${stems[@]}"; do
  if [ -e "$reports/$stem.failed" ]; then
    cat "$reports/$stem.out" >&2
    status=1
  else
    cat "$reports/$stem.out"
  fi
done
exit $status
