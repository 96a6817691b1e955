#!/usr/bin/env bash
# Fetches another renderer's small test drawings into DIR, for measuring
# how drawings we did not write come through the importer: the reference
# test drawings of the Debian package librsvg2-tests (the renderer's own
# cases by feature, a selection of the W3C SVG 1.1 tests and some hundreds
# of symbolic icons of a desktop theme), with the files they refer to.
# They are not kept in the repository; DIR is replaced whole.
#   bash tools/fetch-svg-suite.sh DIR
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir="$1"
package=librsvg2-tests
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
if ! (cd "$work" && apt-get download -q "$package" >/dev/null 2>"$work/apt.err"); then
    # The package lists may not be there yet on a new machine.
    apt-get update -q >/dev/null
    (cd "$work" && apt-get download -q "$package" >/dev/null)
fi
archive="$(ls "$work"/*.deb)"
dpkg-deb -x "$archive" "$work/tree"
source="$work/tree/usr/libexec/installed-tests/RSVG/fixtures/reftests"
if [ ! -d "$source" ]; then
    echo "$0: $archive has no reference tests where expected" >&2
    exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"
cp -r "$source"/. "$dir"/
# The expected pictures are the package's own; the measure makes its own.
find "$dir" -name '*-ref.png' -delete
echo "$(find "$dir" -name '*.svg' | wc -l) drawings of $(basename "$archive" .deb) in $dir"
