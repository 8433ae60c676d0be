#!/usr/bin/env bash
# Runs every built fuzz target for the seconds its source names on a line
# "// fuzz-seconds: N" (default 30), seeded from fuzz/corpus/<stem>/, with
# the libFuzzer options a line "// fuzz-flags: -a=1 -b=2" names (such as a
# larger -max_len) and the dictionary fuzz/<stem>.dict when there is one.
# Fails when a target finds a crash, a leak or a hang.
set -euo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR}" && pwd)  # absolute: each target runs in a folder of its own
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
status=0
for src in "$here"/*_fuzz.cpp; do
  stem=$(basename "$src" _fuzz.cpp)
  exe="$build/fuzz/fuzz_$stem"
  [ -x "$exe" ] || { echo "fuzz: $exe was not built" >&2; status=1; continue; }
  secs=$(sed -n 's|^// fuzz-seconds: *\([0-9][0-9]*\).*|\1|p' "$src" | head -n 1)
  secs=${secs:-30}
  flags=$(sed -n 's|^// fuzz-flags: *\(.*\)$|\1|p' "$src" | head -n 1)
  work=$(mktemp -d)
  seeds=()
  [ -d "$here/corpus/$stem" ] && seeds=("$here/corpus/$stem")
  read -r -a options <<<"$flags"
  [ -f "$here/$stem.dict" ] && options+=("-dict=$here/$stem.dict")
  echo "fuzz: $stem for ${secs}s"
  if ! (cd "$work" && "$exe" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 \
          -print_final_stats=0 "${options[@]}" "$work" "${seeds[@]}" >"$work/log" 2>&1); then
    echo "fuzz: $stem FAILED; the end of its log:" >&2
    tail -n 60 "$work/log" >&2
    status=1
  else
    grep -E '^Done|#[0-9]+ *DONE' "$work/log" | tail -n 1 || true
  fi
  rm -rf "$work"
done
exit $status
