#!/usr/bin/env bash
# The figures of the SVG importer's drawing tests as one table: for each
# test drawing (tests/host/svg/drawings and tests/host/svg/strokes), what it
# shows (the first sentence of its comment), what rsvg-convert rendered
# (the drawing itself, or the twin written without what rsvg-convert does
# not draw) and the intersection over union at 512 x 512 that the tests
# measure. It runs the two picture tests of a built tree (default build/,
# the plain preset) and reads the figures they print; a drawing whose test
# failed is marked so. Usage: tools/drawing-iou.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
for program in svg_render_tests svg_stroke_render_tests; do
    if [[ ! -x "$build/bin/$program" ]]; then
        echo "drawing-iou: $build/bin/$program is not built (cmake --build --preset plain)" >&2
        exit 2
    fi
done
figures="$(mktemp)"
trap 'rm -f "$figures"' EXIT
# Each test prints "FILE N paths  intersection over union X"; gtest prints
# "[  FAILED  ] ...Test/NAME" for each that failed.
for program in svg_render_tests svg_stroke_render_tests; do
    folder=drawings
    [[ "$program" == svg_stroke_render_tests ]] && folder=strokes
    "$build/bin/$program" 2>&1 | awk -v folder="$folder" '
        / intersection over union / { print folder "\t" $1 "\t" $NF }
        /^\[  FAILED  \] .*\/[A-Za-z0-9_]+(,|$)/ {
            name = $0; sub(/,.*/, "", name); sub(/.*\//, "", name); print folder "\t" name ".svg\tFAILED"
        }' >>"$figures" || true
done
python3 - "$figures" <<'EOF'
import re, sys
rows = {}
for line in open(sys.argv[1]):
    folder, name, figure = line.rstrip("\n").split("\t")
    key = (folder, name)
    if figure == "FAILED" and key in rows:
        rows[key] = rows[key] + " (FAILED)"
    else:
        rows.setdefault(key, figure)
reference_of = {}
for source in ("tests/host/svg/drawing_render_test.cpp", "tests/host/svg/stroke_render_test.cpp"):
    text = open(source).read()
    for drawing, twin in re.findall(r'\{"([a-z_]+\.svg)"[^\n]*?"([a-z_]+_reference\.svg)"', text):
        reference_of[drawing] = twin
print("| Drawing | Shows | Rendered by rsvg-convert | IoU at 512 px |")
print("|---|---|---|---|")
for (folder, name), figure in rows.items():
    path = "tests/host/svg/%s/%s" % (folder, name)
    try:
        text = open(path).read()
    except OSError:
        text = ""
    comment = re.search(r"<!--(.*?)-->", text, re.S)
    words = " ".join(comment.group(1).split()) if comment else ""
    first = re.match(r"(.*?[.:])(\s|$)", words)
    shows = (first.group(1) if first else words).rstrip(":.")
    twin = reference_of.get(name, "the drawing")
    print("| %s/%s | %s | %s | %s |" % (folder, name[:-4], shows.replace("|", "/"), twin, figure))
EOF
