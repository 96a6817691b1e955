#!/usr/bin/env bash
# The fixed costs of a run: a one-path export (one path of 2520 records,
# from the document generator) by tintorama and by the lean exporter, side
# by side, and `tintorama --version`, each a whole command timed by
# whole_runs. The two exports' files are compared first. After a build
# with benchmarks on:
#   bash bench/lean/one_path.sh [BUILD [ROUNDS]]
set -euo pipefail
build="${1:-build}"
rounds="${2:-200}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/doc" "$work/t" "$work/l"
"$build/bin/make_documents" "$work/doc" 1 1 2520
document="$work/doc/DOC000.json"
echo "document: $(stat -c %s "$document") bytes, one path of 2520 records"
"$build/bin/tintorama" export "$document" -o "$work/t/OUT.EPS" -y -q
"$build/bin/lean_export" "$document" "$work/l/OUT.EPS"
cmp "$work/t/OUT.EPS" "$work/l/OUT.EPS" && echo "the two exports write the same bytes"
"$build/bin/whole_runs" "$rounds" \
    "$build/bin/tintorama" export "$document" -o "$work/t/OUT.EPS" -y -q -- \
    "$build/bin/lean_export" "$document" "$work/l/OUT.EPS" -- \
    "$build/bin/tintorama" --version
