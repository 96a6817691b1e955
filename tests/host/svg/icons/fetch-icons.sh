#!/usr/bin/env bash
# Fetches a few icons of a published icon set (Material Design Icons, the
# npm package @mdi/svg, at a fixed version) into DIR, for the icon tests.
# They are not kept in the repository.
#   bash fetch-icons.sh DIR
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
package="@mdi/svg@7.4.47"
icons=(account home heart star alert-circle cog magnify email bell calendar camera delete
       check-circle map-marker lock-open-variant weather-partly-cloudy)
dir="$1"
mkdir -p "$dir"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "$package" >/dev/null)
archive="$(ls "$work"/*.tgz)"
members=()
for icon in "${icons[@]}"; do members+=("package/svg/$icon.svg"); done
tar -xzf "$archive" -C "$work" "${members[@]}"
rm -f "$dir"/*.svg
cp "$work"/package/svg/*.svg "$dir"/
echo "${#icons[@]} icons of $package in $dir"
