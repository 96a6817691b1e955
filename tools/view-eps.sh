#!/usr/bin/env bash
# Renders an exported file to a PNG picture with Ghostscript, our viewer
# procedure set in front, at the file's own size in points (scale 2).
#   bash tools/view-eps.sh FILE.EPS [OUT.png]
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 FILE.EPS [OUT.png]" >&2
    exit 2
fi
input="$1"
output="${2:-${input%.*}.png}"
procset="$(dirname "$0")/../viewer/procset.ps"
box="$(grep -a -m1 '^%%BoundingBox:' "$input" | tr -d '\r' || true)"
read -r _ _ _ width height <<<"$box" || true
if ! [[ "${width:-}" =~ ^[0-9]+$ && "${height:-}" =~ ^[0-9]+$ ]] || [ "$width" -eq 0 ] || [ "$height" -eq 0 ]; then
    echo "$input: no usable %%BoundingBox line" >&2
    exit 1
fi
scale=2
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r$((72 * scale)) \
    -dDEVICEWIDTHPOINTS="$width" -dDEVICEHEIGHTPOINTS="$height" -dFIXEDMEDIA \
    -sOutputFile="$output" \
    -c "<< /BeginPage { pop 1 1 1 setrgbcolor clippath fill 0 setgray } >> setpagedevice" \
    -f "$procset" "$input" -c showpage
echo "$output"
