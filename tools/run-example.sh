#!/usr/bin/env bash
# Builds the module, the platform layer and the host, lists the module as
# the host finds it, shows its about box without a terminal, and exports the
# bundled example document.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPQ7_BUILD_TESTS=OFF -DPQ7_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j"${PQ7_JOBS:-$(nproc)}" >/dev/null
echo "== tintorama modules"
build/bin/tintorama modules
echo "== tintorama about --batch"
build/bin/tintorama about --batch
echo "== tintorama export examples/square.json --output build/SQUARE.EPS --yes"
build/bin/tintorama export examples/square.json --output build/SQUARE.EPS --yes
echo "== build/SQUARE.EPS"
cat build/SQUARE.EPS
echo "== a picture of it: tintorama view build/SQUARE.EPS"
build/bin/tintorama view build/SQUARE.EPS
