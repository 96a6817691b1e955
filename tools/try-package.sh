#!/usr/bin/env bash
# Builds the Debian package and tries it on a fresh Debian 12: a minimal
# system made by debootstrap in a scratch root (ROOT, default
# /tmp/pathsq7-debian12), where apt-get installs the package and tintorama
# exports the worked example. Run as root; needs debootstrap (installed if
# missing) and the Debian mirror.
#   bash tools/try-package.sh [ROOT]
set -euo pipefail
cd "$(dirname "$0")/.."
root="${1:-/tmp/pathsq7-debian12}"
# The plain tree of tools/run-tests.sh (CMakePresets.json); the package
# holds the module, the platform library and tintorama.
cmake --preset plain >/dev/null
cmake --build --preset example -j"${PQ7_JOBS:-$(nproc)}" >/dev/null
(cd build && rm -f pathsq7_*.deb && cpack -G DEB >/dev/null)
package=$(ls build/pathsq7_*.deb)
if [ ! -x "$root/bin/bash" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp "$package" examples/square.json "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
chroot "$root" /bin/bash -euc "
    cd /tmp
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./$(basename "$package")
    tintorama --version
    tintorama export square.json -o /tmp/SQUARE.EPS -y
    man -w tintorama 2>/dev/null || ls /usr/share/man/man1/tintorama.1"
