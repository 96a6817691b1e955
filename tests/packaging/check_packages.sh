#!/usr/bin/env bash
# Builds the Debian packages with cpack and checks them as Debian's rules
# ask: lintian reports no error on either; the runtime package holds the
# program, the module, the compressed manual page, the copyright file and
# the changelog, and nothing for building other programs; the development
# package holds the headers, the static library and the CMake and
# pkg-config files, and no program. The runtime package, unpacked, exports
# the worked example as the build tree's program does.
#   check_packages.sh BUILD WORK DOCUMENT
set -euo pipefail
build=$1 work=$2 document=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
runtime="$work/pathsq7_1.0_amd64.deb"
dev="$work/pathsq7-dev_1.0_amd64.deb"
[ -f "$runtime" ] && [ -f "$dev" ] || fail "packages: $(ls "$work")"

# Each package's files, one path a line, without the leading "./".
contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./||'; }
contents "$runtime" >"$work/runtime.txt"
contents "$dev" >"$work/dev.txt"
for file in usr/bin/tintorama usr/lib/pathsq7/libpq7platform.so usr/lib/pathsq7/plugins/pathsq7.so \
            usr/lib/pathsq7/pq7svgimport.so \
            usr/share/pathsq7/procset.ps usr/share/man/man1/tintorama.1.gz \
            usr/share/bash-completion/completions/tintorama \
            usr/share/doc/pathsq7/copyright usr/share/doc/pathsq7/changelog.gz; do
    grep -qx "$file" "$work/runtime.txt" || fail "pathsq7 lacks $file"
done
for file in usr/include/fixmath/fixmath.h usr/include/fixmath/fixmul.h usr/lib/libpq7fixmath.a \
            usr/lib/cmake/Pq7Fixmath/Pq7FixmathConfig.cmake usr/lib/cmake/Pq7Fixmath/Pq7FixmathTargets.cmake \
            usr/lib/pkgconfig/pq7fixmath.pc usr/share/doc/pathsq7-dev/copyright usr/share/doc/pathsq7-dev/changelog.gz; do
    grep -qx "$file" "$work/dev.txt" || fail "pathsq7-dev lacks $file"
done
! grep -E '^usr/(include|lib/cmake|lib/pkgconfig)/|\.a$|\.1$' "$work/runtime.txt" || fail "pathsq7 holds the above"
! grep -E '^usr/bin/|\.so$' "$work/dev.txt" || fail "pathsq7-dev holds the above"

# Compressed with the best compression and no time stamp: gzip's flag byte
# (offset 8) is 2 for -9, and the time (offsets 4 to 7) is 0.
dpkg-deb --fsys-tarfile "$runtime" | tar -xOf - ./usr/share/man/man1/tintorama.1.gz >"$work/manual.gz"
[ "$(od -An -tx1 -j4 -N5 "$work/manual.gz" | tr -d ' ')" = 0000000002 ] || fail "the manual is not gzip -9n"
zcat "$work/manual.gz" | cmp -s - "$(dirname "$0")/../../host/cli/tintorama.1" || fail "the manual differs from its source"

lintian --tag-display-limit 0 "$runtime" "$dev" >"$work/lintian.txt" 2>&1 || true
if grep -E '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi

# The unpacked program finds its module beside it and exports.
mkdir "$work/root" "$work/packaged" "$work/built"
dpkg-deb -x "$runtime" "$work/root"
(cd "$work/packaged" && "$work/root/usr/bin/tintorama" export "$document" -o X.EPS -q)
(cd "$work/built" && "$build/bin/tintorama" export "$document" -o X.EPS -q)
cmp "$work/packaged/X.EPS" "$work/built/X.EPS" || fail "the packaged program's export differs"
# ... and its SVG importer, loaded only for a drawing.
drawing="$(dirname "$0")/../../examples/drawing.svg"
(cd "$work/packaged" && "$work/root/usr/bin/tintorama" import "$drawing" -o D.json -q 2>/dev/null)
(cd "$work/built" && "$build/bin/tintorama" import "$drawing" -o D.json -q 2>/dev/null)
cmp "$work/packaged/D.json" "$work/built/D.json" || fail "the packaged program's import differs"
# The importer's libraries, and the terminfo library loaded by name, are the
# package's dependencies.
depends=$(dpkg-deb -f "$runtime" Depends)
for library in libpugixml zlib1g lib2geom libtinfo6; do
    grep -q "$library" <<<"$depends" || fail "pathsq7 does not depend on $library: $depends"
done
# Every library search path of the packaged files is their own folder's.
bash "$(dirname "$0")/check_library_paths.sh" "$work/root" || fail "library search paths"
echo "packages checked: $(grep -c . "$work/lintian.txt" || true) lintian notes, no error"
