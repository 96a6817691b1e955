#!/usr/bin/env bash
# Exports 100 generated documents with --jobs 1, then with one job per
# core, and prints the wall time of each (bash's time) and whether the
# files are the same. After a build with benchmarks on:
#   bash bench/jobs/jobs.sh [BUILD]
set -euo pipefail
build="${1:-build}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/docs" "$work/one" "$work/many"
"$build/bin/make_documents" "$work/docs" 100 100 200
cores=$(nproc)
echo "100 documents of $(du -sm "$work/docs" | cut -f1) MB in all; $cores cores"
echo "--jobs 1:"
time "$build/bin/tintorama" export "$work"/docs/*.json --output-dir "$work/one" -q --jobs 1
echo "--jobs $cores:"
time "$build/bin/tintorama" export "$work"/docs/*.json --output-dir "$work/many" -q --jobs "$cores"
diff -r "$work/one" "$work/many" >/dev/null && echo "the files of both runs are the same"
