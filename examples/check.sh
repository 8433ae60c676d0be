#!/usr/bin/env bash
# Builds the example host against an installed quernel and runs it on the
# sample document, then checks that every picture it wrote is well-formed
# SVG.
#
#   examples/check.sh PREFIX      (PREFIX as given to cmake --install --prefix)
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: examples/check.sh PREFIX" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$(cd "$1" && pwd)"
build="$root/build/example"
out="$build/out"
log="$build/check.log"
mkdir -p "$build"

cmake -S "$root/examples" -B "$build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build "$build" >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }

rm -rf "$out"
"$build/quernel_host" -o "$out"

python3 - "$out" <<'PY'
import pathlib, sys
import xml.etree.ElementTree as ET

pictures = sorted(pathlib.Path(sys.argv[1]).glob("*.svg"))
if len(pictures) < 7:
    sys.exit(f"examples/check.sh: expected the seven stages, found {len(pictures)} pictures")
for picture in pictures:
    root = ET.parse(picture).getroot()
    if root.tag != "{http://www.w3.org/2000/svg}svg":
        sys.exit(f"examples/check.sh: {picture.name} is not an SVG picture")
print(f"examples/check.sh: {len(pictures)} SVG pictures parse")
PY
