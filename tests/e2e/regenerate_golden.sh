#!/bin/sh
# Regenerates the golden files of the export tests from the current build
# and shows how they changed. Review the diff before committing it.
#   tests/e2e/regenerate_golden.sh [BUILD_DIRECTORY]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cmake --build "$build" --target e2e_golden_writer
"$build/bin/e2e_golden_writer" "$here/golden"
git -C "$here" diff --stat -- golden || true
git -C "$here" diff -- golden || true
