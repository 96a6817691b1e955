#!/usr/bin/env bash
# Fetches the icons of a published set of outline icons (drawn only with
# strokes: the npm package feather-icons, at a fixed version) into DIR,
# for the stroke outline tests. They are not kept in the repository.
#   bash fetch-outline-icons.sh DIR
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
package="feather-icons@4.29.2"
dir="$1"
mkdir -p "$dir"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "$package" >/dev/null)
archive="$(ls "$work"/*.tgz)"
tar -xzf "$archive" -C "$work" package/dist/icons
rm -f "$dir"/*.svg
cp "$work"/package/dist/icons/*.svg "$dir"/
echo "$(ls "$dir"/*.svg | wc -l) icons of $package in $dir"
