#!/usr/bin/env bash
# Builds everything twice, plainly and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test but the long sweeps,
# the icons and another renderer's test drawings, which are fetched first
# (ctest --preset long; ctest --test-dir build -L icons, -L suite). A
# third tree, built with ThreadSanitizer, holds and runs only the tests of
# the arithmetic library, the platform's kernel and the document library,
# where threads meet; a
# fourth, built with clang and libFuzzer, fuzzes the SVG importer and the
# document reader briefly. Each tree is a preset of CMakePresets.json
# (plain: build/, asan: build-asan/, tsan: build-tsan/, fuzz: build-fuzz/);
# PQ7_JOBS caps the jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-dependencies.sh
jobs="${PQ7_JOBS:-$(nproc)}"
for preset in plain asan tsan fuzz; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
done
echo "== tests"
ctest --preset plain -j"$jobs"
echo "== the Debian packages (where lintian is installed)"
ctest --preset package
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --preset asan -j"$jobs"
echo "== tests under ThreadSanitizer"
ctest --preset tsan -j"$jobs"
echo "== fuzzing (a few seconds each; longer: ctest --test-dir build-fuzz -L fuzz-long)"
ctest --preset fuzz -j"$jobs"
