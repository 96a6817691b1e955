#!/usr/bin/env bash
# Fetches icons of two published icon sets, each at a fixed version, for the
# icon tests; they are not kept in the repository.
#   bash fetch-icons.sh chosen DIR    filled icons (Material Design Icons,
#       the npm package @mdi/svg) into DIR/filled and outline icons, drawn
#       with strokes only (Feather, the npm package feather-icons) into
#       DIR/outline: a few of each, for the picture comparisons;
#   bash fetch-icons.sh outline DIR   every outline icon of the Feather set
#       into DIR, for the stroke outline tests.
set -euo pipefail
if [ $# -ne 2 ] || { [ "$1" != chosen ] && [ "$1" != outline ]; }; then
    echo "usage: $0 chosen|outline DIR" >&2
    exit 2
fi
set_name="$1"
dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

filled_package="@mdi/svg@7.4.47"
outline_package="feather-icons@4.29.2"

# fetch PACKAGE FOLDER-IN-PACKAGE TARGET [ICON...]: the icons named, or
# with none every icon of the folder, into DIR/TARGET.
fetch() {
    local package="$1" folder="$2" target="$3"
    shift 3
    mkdir -p "$work/$target" "$dir/$target"
    (cd "$work/$target" && npm pack --silent "$package" >/dev/null)
    local archive members=()
    archive="$(ls "$work/$target"/*.tgz)"
    for icon in "$@"; do members+=("package/$folder/$icon.svg"); done
    [ $# -gt 0 ] || members=("package/$folder")
    tar -xzf "$archive" -C "$work/$target" "${members[@]}"
    rm -f "$dir/$target"/*.svg
    cp "$work/$target/package/$folder"/*.svg "$dir/$target"/
    local shown="$dir/$target"
    echo "$(ls "$dir/$target"/*.svg | wc -l) icons of $package in ${shown%/.}"
}

case "$set_name" in
chosen)
    fetch "$filled_package" svg filled \
        account home heart star alert-circle cog magnify email bell calendar camera delete \
        check-circle map-marker lock-open-variant weather-partly-cloudy
    # Lines, arcs, circles, rectangles, polylines and polygons, open and
    # closed, all stroked with round caps and joins.
    fetch "$outline_package" dist/icons outline \
        activity alert-triangle anchor aperture archive bell camera check-circle clock cloud-drizzle \
        compass copy feather git-branch globe heart home image key life-buoy map-pin moon \
        music paperclip scissors settings shield star sun trash-2 umbrella user wifi zap
    ;;
outline)
    fetch "$outline_package" dist/icons .
    ;;
esac
