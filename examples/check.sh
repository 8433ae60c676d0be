#!/usr/bin/env bash
# Builds the example host against an installed quernel and runs it on the
# sample document, then checks that every picture it wrote is well-formed
# SVG. The host also builds a nested document in code (the guide's step 16)
# and checks it itself, failing the run when a check fails; here its two
# pictures are checked to show what it built.
#
#   examples/check.sh PREFIX      (PREFIX as given to cmake --install --prefix)
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: examples/check.sh PREFIX" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$(cd "$1" && pwd)"
config="$prefix/lib/cmake/quernel/quernelConfig.cmake"
if [[ ! -f "$config" ]]; then
  echo "examples/check.sh: $prefix holds no quernel package ($config is missing): install it as the README says" >&2
  exit 1
fi
build="$root/build/example"
out="$build/out"
log="$build/check.log"
mkdir -p "$build"

cmake -S "$root/examples" -B "$build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build "$build" --target quernel_host >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }

# The guide's snippets compiled as a host's optimised build compiles them,
# warnings as errors (-Wall -Wextra -Wshadow -Werror), at -O2 and -O3 with
# g++ and with clang 16 when it is installed: every installed header they
# include must compile clean there. Nothing is linked, so the sanitizer
# flags of the build being checked (CXXFLAGS and LDFLAGS) are left out.
strict() {  # strict NAME COMPILER FLAGS
  local dir="$build/strict-$1"
  CXX="$2" CXXFLAGS="$3" LDFLAGS="" cmake -S "$root/examples" -B "$dir" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    >"$dir.log" 2>&1 || { cat "$dir.log" >&2; return 1; }
  cmake --build "$dir" --target quernel_guide_snippets_strict >>"$dir.log" 2>&1 || { cat "$dir.log" >&2; return 1; }
}
compilers=("g++|g++|")
if command -v clang++-16 >/dev/null; then
  # What a host built with clang 16 needs besides (the README says why).
  compilers+=("clang16|clang++-16|-D__cpp_concepts=202002L -Wno-macro-redefined")
fi
for entry in "${compilers[@]}"; do
  IFS='|' read -r name compiler extra <<<"$entry"
  for level in -O2 -O3; do
    strict "$name$level" "$compiler" "$level $extra" ||
      { echo "examples/check.sh: the guide's snippets do not compile clean with $compiler $level" >&2; exit 1; }
  done
done
echo "examples/check.sh: the guide's snippets compile clean at -O2 and -O3 with ${#compilers[@]} compiler(s)"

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

# The renamed block's title of two lines: each line centred on one x.
svg = "{http://www.w3.org/2000/svg}"
renamed = ET.parse(pathlib.Path(sys.argv[1]) / "04-renamed.svg").getroot()
lines = {t.text: t for t in renamed.iter(svg + "text")}
for line in ("moved", "and renamed"):
    if line not in lines:
        sys.exit(f"examples/check.sh: 04-renamed.svg does not show the title line {line!r}")
    if lines[line].get("text-anchor") != "middle":
        sys.exit(f"examples/check.sh: 04-renamed.svg: the title line {line!r} is not centred")
if lines["moved"].get("x") != lines["and renamed"].get("x"):
    sys.exit("examples/check.sh: 04-renamed.svg: the title's lines are centred on different points")
print("examples/check.sh: the title of two lines is centred line by line")

# The document built in code: its names, tag and text at the root, and the
# block and ports inside the filter.
for picture, words in (("10-built.svg", {"filter", "out", "in", "y", "J1", "a filtered source"}),
                       ("11-built-inside.svg", {"a", "b", "in", "y"})):
    shown = {t.text for t in ET.parse(pathlib.Path(sys.argv[1]) / picture).getroot().iter(svg + "text")}
    if not words <= shown:
        sys.exit(f"examples/check.sh: {picture} does not show {sorted(words - shown)}")
print("examples/check.sh: the document built in code shows its names, tag and text")
PY
