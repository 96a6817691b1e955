#!/usr/bin/env bash
# Builds the module, the platform layer and the host, lists the module as
# the host finds it, shows its about box without a terminal, and exports the
# bundled example document.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-dependencies.sh
# The plain tree of tools/run-tests.sh (CMakePresets.json), of which only
# the module and tintorama are built here.
cmake --preset plain >/dev/null
cmake --build --preset example -j"${PQ7_JOBS:-$(nproc)}" >/dev/null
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
