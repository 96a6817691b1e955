#!/usr/bin/env bash
# Every library search path (RUNPATH or RPATH) of the programs and shared
# objects under the given folders names a place relative to the file itself
# ($ORIGIN...): none is empty, which the dynamic loader reads as the current
# directory, none is relative to the current directory, and none is a fixed
# folder that may belong to someone else. The same holds for a library that
# a file names by its place (a needed name with a "/" in it). Files that are
# no ELF objects are passed over.
#   check_library_paths.sh FOLDER...
set -euo pipefail
failed=0
checked=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] || continue
    checked=$((checked + 1))
    dynamic=$(readelf -d "$file")
    while IFS= read -r needed; do
        if [[ "$needed" == */* && "$needed" != '$ORIGIN/'* ]]; then
            echo "$file names the library \"$needed\" by a place not relative to itself" >&2
            failed=1
        fi
    done < <(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic")
    paths=$(sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p' <<<"$dynamic")
    [ -n "$paths" ] || continue
    # A colon appended, so that an empty last entry is read as one.
    IFS=: read -r -a entries <<<"$paths:"
    for entry in "${entries[@]}"; do
        if [[ "$entry" != '$ORIGIN' && "$entry" != '$ORIGIN/'* ]]; then
            echo "$file searches \"$entry\" for libraries (all: \"$paths\")" >&2
            failed=1
        fi
    done
done < <(find "$@" -type f -print0)
[ "$checked" -gt 0 ] || { echo "no ELF file under $*" >&2; exit 1; }
exit "$failed"
