#!/usr/bin/env bash
# The lean exporter (bench/lean/lean_export) writes the bytes tintorama
# writes, so that timing one beside the other compares the same job:
# generated documents of one and of several paths (negative points, points
# past the page, every segment form), another size and resolution, and the
# worked example. Not tested here: what the lean program refuses.
#   lean_same_bytes.sh BUILD_BIN_DIR SOURCE_DIR
set -euo pipefail
bin="$1"
source="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/one" "$work/some" "$work/out" "$work/lean"
"$bin/make_documents" "$work/one" 1 1 2520
"$bin/make_documents" "$work/some" 3 7 300
# Another size and a resolution with a fraction, per axis.
sed -e 's/"rows": [0-9]*/"rows": 613/' -e 's/"columns": [0-9]*/"columns": 421/' \
    -e 's/"resolution": [0-9.]*/"resolution": {"horizontal": 96.5, "vertical": 300}/' \
    "$work/some/DOC001.json" > "$work/some/OTHER.json"
cp "$source/examples/square.json" "$work/some/SQUARE.json"
failed=0
for document in "$work"/one/*.json "$work"/some/*.json; do
    name=$(basename "$document" .json)
    "$bin/tintorama" export "$document" -o "$work/out/$name.eps" -y -q
    "$bin/lean_export" "$document" "$work/lean/$name.eps"
    if ! cmp "$work/out/$name.eps" "$work/lean/$name.eps"; then
        echo "lean_export writes other bytes than tintorama for $name" >&2
        failed=1
    fi
done
exit "$failed"
