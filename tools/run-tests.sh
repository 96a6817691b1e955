#!/usr/bin/env bash
# Builds everything twice, plainly and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test but the long sweeps
# (those run with: ctest --test-dir build -L long). A third tree, built with
# ThreadSanitizer, holds and runs only the tests of the arithmetic library
# and the platform's kernel, where threads meet. Last, the fuzzing harnesses
# are built with clang and each runs briefly (longer runs:
# ctest --test-dir build-fuzz -L fuzz_long).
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
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPQ7_FUZZ=ON \
    -DPQ7_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
echo "== tests"
ctest --test-dir build --no-tests=error -LE long --output-on-failure -j"$jobs"
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --no-tests=error -LE long --output-on-failure -j"$jobs"
echo "== tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan --no-tests=error --output-on-failure -j"$jobs"
echo "== fuzzing, briefly"
ctest --test-dir build-fuzz --no-tests=error -L '^fuzz$' --output-on-failure -j"$jobs"
