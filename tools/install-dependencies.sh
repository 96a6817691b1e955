#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need,
# but only those that are missing. Run as root (or with sudo).
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    binutils-mingw-w64-x86-64
    nlohmann-json3-dev libsimdjson-dev
    libfixmath-dev
    ghostscript
    tmux
    libncurses-dev
    groff-base
    libpugixml-dev zlib1g-dev
    lib2geom-dev libboost-dev
    librsvg2-bin libpng-dev
    poppler-utils
    clang libclang-rt-14-dev
    dpkg-dev lintian
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
