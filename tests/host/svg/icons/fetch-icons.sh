#!/usr/bin/env bash
# Fetches icons of two published icon sets into DIR, for the icon tests:
# filled icons (Material Design Icons, the npm package @mdi/svg) into
# DIR/filled and outline icons, drawn with strokes only (Feather, the npm
# package feather-icons) into DIR/outline, each at a fixed version. They
# are not kept in the repository.
#   bash fetch-icons.sh DIR
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# fetch PACKAGE FOLDER-IN-PACKAGE TARGET ICON...
fetch() {
    local package="$1" folder="$2" target="$3"
    shift 3
    mkdir -p "$work/$target" "$dir/$target"
    (cd "$work/$target" && npm pack --silent "$package" >/dev/null)
    local archive members=()
    archive="$(ls "$work/$target"/*.tgz)"
    for icon in "$@"; do members+=("package/$folder/$icon.svg"); done
    tar -xzf "$archive" -C "$work/$target" "${members[@]}"
    rm -f "$dir/$target"/*.svg
    cp "$work/$target/package/$folder"/*.svg "$dir/$target"/
    echo "$# icons of $package in $dir/$target"
}

fetch "@mdi/svg@7.4.47" svg filled \
    account home heart star alert-circle cog magnify email bell calendar camera delete \
    check-circle map-marker lock-open-variant weather-partly-cloudy
# Lines, arcs, circles, rectangles, polylines and polygons, open and
# closed, all stroked with round caps and joins.
fetch "feather-icons@4.29.2" dist/icons outline \
    activity alert-triangle anchor aperture archive bell camera check-circle clock cloud-drizzle \
    compass copy feather git-branch globe heart home image key life-buoy map-pin moon \
    music paperclip scissors settings shield star sun trash-2 umbrella user wifi zap
