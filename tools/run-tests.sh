#!/usr/bin/env bash
# Builds everything twice, plainly and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test but the long sweeps
# and the icons (ctest --test-dir build -L long, -L icons). A third tree,
# built with ThreadSanitizer, holds and runs only the tests of the
# arithmetic library and the platform's kernel, where threads meet; a fourth,
# built with clang and libFuzzer, fuzzes the SVG importer and the document
# reader briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-dependencies.sh
jobs="${PQ7_JOBS:-$(nproc)}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPQ7_WERROR=ON -DPQ7_BUILD_TESTS=ON \
    -DPQ7_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPQ7_SANITIZE=ON -DPQ7_WERROR=ON -DPQ7_BUILD_TESTS=ON \
    -DPQ7_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPQ7_SANITIZE_THREAD=ON -DPQ7_WERROR=ON -DPQ7_BUILD_TESTS=ON \
    -DPQ7_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target fixmath_unit_tests fixmath_exports_tests fixmath_module386_tests \
    fixmath_module286_tests platform_kernel_tests
# The fuzz harnesses, built with clang and libFuzzer.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPQ7_SANITIZE=ON -DPQ7_FUZZ=ON \
    -DPQ7_WERROR=ON -DPQ7_BUILD_TESTS=ON -DPQ7_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target svg_fuzzers document_reader_fuzzer
echo "== tests"
ctest --test-dir build --no-tests=error -LE '^(long|icons)$' --output-on-failure -j"$jobs"
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --no-tests=error -LE '^(long|icons)$' --output-on-failure -j"$jobs"
echo "== tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan --no-tests=error --output-on-failure -j"$jobs"
echo "== fuzzing (a few seconds each; longer: ctest --test-dir build-fuzz -L fuzz-long)"
ctest --test-dir build-fuzz --no-tests=error -L '^fuzz$' --output-on-failure -j"$jobs"
