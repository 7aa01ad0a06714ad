#!/bin/sh
# The shared library exports its documented C interface and nothing else:
# compares the defined dynamic symbols of libqmx.so (nm -D --defined-only)
# with the checked-in list scripts/exports.txt, and shows the difference.
#
#   scripts/check_exports.sh                    builds build-exports/libqmx.so
#   scripts/check_exports.sh path/to/libqmx.so  checks a library already built
#   scripts/check_exports.sh --write [...]      rewrites scripts/exports.txt
#
# After adding or removing a public function, regenerate the list with
# --write and review its difference in the commit: every added line is a new
# symbol of the binary interface. No C++ name (_Z...) belongs in it.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
list="$src/scripts/exports.txt"
write=0
if [ "${1:-}" = "--write" ]; then
    write=1
    shift
fi
lib=${1:-}
if [ -z "$lib" ]; then
    build="$src/build-exports"
    launcher=""
    command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    mkdir -p "$build"
    # shellcheck disable=SC2086
    if ! { cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQMX_TESTS=OFF \
        -DBUILD_SHARED_LIBS=ON $launcher &&
        cmake --build "$build" --target qmx -j"${QMX_JOBS:-2}"; } >"$build/check_exports.log" 2>&1; then
        cat "$build/check_exports.log" >&2
        echo "check_exports: the shared library did not build" >&2
        exit 1
    fi
    lib="$build/libqmx.so"
fi
if [ ! -f "$lib" ]; then
    echo "check_exports: no library at $lib" >&2
    exit 1
fi

tmp=$(mktemp "${TMPDIR:-/tmp}/qmx-exports.XXXXXX")
trap 'rm -f "$tmp"' EXIT
trap 'exit 1' INT TERM
# Symbol names only (a version suffix, if any, removed), in the C locale's
# order.
nm -D --defined-only "$lib" | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' | LC_ALL=C sort -u >"$tmp"

if [ "$write" = 1 ]; then
    cp "$tmp" "$list"
    echo "check_exports: wrote $(wc -l <"$list") symbols to scripts/exports.txt"
    exit 0
fi
if ! diff -u "$list" "$tmp" >"$tmp.diff"; then
    echo "check_exports: the exports of $lib differ from scripts/exports.txt" >&2
    echo "(- only in the list, + only in the library):" >&2
    sed '1,2d' "$tmp.diff" | grep '^[-+]' >&2 || true
    rm -f "$tmp.diff"
    echo "check_exports: if the change is meant, run scripts/check_exports.sh --write" >&2
    exit 1
fi
rm -f "$tmp.diff"
if grep -q '^_Z' "$tmp"; then
    echo "check_exports: C++ symbols exported:" >&2
    grep '^_Z' "$tmp" >&2
    exit 1
fi
echo "check_exports: $(wc -l <"$tmp") symbols, as scripts/exports.txt lists"
