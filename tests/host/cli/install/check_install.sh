#!/usr/bin/env bash
# Installs the build into a fresh prefix, moves the prefix, and checks that
# the installed tintorama finds its module, its SVG importer and viewer
# procedure set from its own place: it exports the worked example as the
# build tree's program does, byte for byte, and renders it, and imports a
# drawing the same; every library search path is relative to its file;
# without its importer (or with something else in its place) it still
# exports documents and refuses drawings, saying why; the manual page and
# the completion are where they belong and read cleanly.
#   check_install.sh BUILD WORK DOCUMENT
set -euo pipefail
build=$1 work=$2 document=$3
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
prefix="$work/moved"
fail() { echo "FAIL: $*" >&2; exit 1; }

for file in bin/tintorama lib/pathsq7/libpq7platform.so lib/pathsq7/plugins/pathsq7.so lib/pathsq7/pq7svgimport.so \
            share/pathsq7/procset.ps \
            share/man/man1/tintorama.1.gz share/bash-completion/completions/tintorama \
            share/doc/pathsq7/copyright share/doc/pathsq7/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done

version=$("$prefix/bin/tintorama" --version)
grep -qx "        $prefix/lib/pathsq7/plugins/pathsq7.so" <<<"$version" || fail "--version: $version"

mkdir "$work/installed" "$work/built"
(cd "$work/installed" && "$prefix/bin/tintorama" export "$document" -o X.EPS -q --preview X.png)
(cd "$work/built" && "$build/bin/tintorama" export "$document" -o X.EPS -q)
cmp "$work/installed/X.EPS" "$work/built/X.EPS" || fail "the installed program's export differs"
[ "$(head -c 4 "$work/installed/X.png" | tail -c 3)" = PNG ] || fail "no picture"
drawing="$(dirname "$0")/../../../../examples/drawing.svg"
(cd "$work/installed" && "$prefix/bin/tintorama" import "$drawing" -o D.json -q 2>/dev/null)
(cd "$work/built" && "$build/bin/tintorama" import "$drawing" -o D.json -q 2>/dev/null)
cmp "$work/installed/D.json" "$work/built/D.json" || fail "the installed program's import differs"
bash "$(dirname "$0")/../../../packaging/check_library_paths.sh" "$prefix" || fail "library search paths"

# The importer taken away, then a file that is no library in its place: a
# document still exports; a drawing is refused with status 5, naming the
# importer's file and the reason, and nothing is written.
importer="$prefix/lib/pathsq7/pq7svgimport.so"
mv "$importer" "$work/importer.so"
for state in missing foreign; do
    [ "$state" = foreign ] && echo "not a library" >"$importer"
    rm -f "$work/installed/X.EPS" "$work/installed/E.json"
    (cd "$work/installed" && "$prefix/bin/tintorama" export "$document" -o X.EPS -q) || fail "$state: no export"
    status=0
    (cd "$work/installed" && "$prefix/bin/tintorama" import "$drawing" -o E.json -q 2>"$work/refusal.txt") || status=$?
    [ "$status" = 5 ] || fail "$state importer: status $status"
    grep -q "the SVG importer $importer cannot be loaded: .*; drawings cannot be read by this installation" \
        "$work/refusal.txt" || fail "$state importer: $(cat "$work/refusal.txt")"
    [ ! -e "$work/installed/E.json" ] || fail "$state importer: a document was written"
done
mv "$work/importer.so" "$importer"

bash -n "$prefix/share/bash-completion/completions/tintorama" || fail "the completion does not parse"
if command -v groff >/dev/null; then
    warnings=$(zcat "$prefix/share/man/man1/tintorama.1.gz" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the manual page: $warnings"
fi
echo "installed, moved and run: $prefix"
