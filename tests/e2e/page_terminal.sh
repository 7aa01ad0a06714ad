#!/bin/sh
# The paging pause at a real terminal (a pseudo-terminal made by script(1)):
# with the points in a file it pauses after 22 lines and reads the answer
# from the terminal; with the points on the terminal itself ("-") it never
# pauses, so no pause takes a character of a point (it once did: one result
# of 30 went wrong). Skipped (77) without script(1).
#   page_terminal.sh DEZEVIR
set -eu
exe=$1
command -v script >/dev/null 2>&1 || exit 77
dir=$(mktemp -d "${TMPDIR:-/tmp}/qmx-page.XXXXXX")
trap 'rm -rf "$dir"' EXIT
yes 45,-100 | head -n 30 >"$dir/points.txt"
run() {
    env -i LC_ALL=C TZ=UTC TERM=dumb HOME="$dir" qmxdefault="$dir" \
        script -qec "$exe -me page -pd ps,40,-100,25,17,1.2,1.2 earth2proj $1" /dev/null |
        tr -d '\r' >"$dir/out"
}
result='x,y = 0.000000,-49.245262'
# Three answers for the pauses; the terminal ends with ^D.
printf '\n\n\n\004' | run "@$dir/points.txt"
pauses=$(grep -c 'Press return to continue' "$dir/out" || true)
results=$(grep -c "^$result\$" "$dir/out" || true)
if [ "$pauses" -ne 1 ] || [ "$results" -ne 30 ]; then
    echo "file at a terminal: $pauses pauses, $results results" >&2
    cat "$dir/out" >&2
    exit 1
fi
{ cat "$dir/points.txt"; printf '\004'; } | run -
pauses=$(grep -c 'Press return to continue' "$dir/out" || true)
results=$(grep -c "^$result\$" "$dir/out" || true)
if [ "$pauses" -ne 0 ] || [ "$results" -ne 30 ]; then
    echo "stream at a terminal: $pauses pauses, $results results" >&2
    cat "$dir/out" >&2
    exit 1
fi
