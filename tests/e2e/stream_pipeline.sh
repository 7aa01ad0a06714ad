#!/bin/sh
# A program that feeds dezevir one line and waits for its answer before
# sending the next must get each answer at once: the results are flushed
# whenever the input has nothing more buffered. Without the flush the first
# read below waits forever and the test times out.
#   stream_pipeline.sh DEZEVIR
set -eu
exe=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/qmx-pipeline.XXXXXX")
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/in" "$dir/out"
env -i LC_ALL=C TZ=UTC HOME="$dir" qmxdefault="$dir" \
    "$exe" -pd ps,40,-100,25,17,1.2,1.2 earth2proj - <"$dir/in" >"$dir/out" &
pid=$!
exec 3>"$dir/in" 4<"$dir/out"
echo 40,-100 >&3
read -r first <&4
echo 40,-100 >&3
read -r second <&4
exec 3>&-
wait "$pid"
status=$?
pid=""
exec 4<&-
if [ "$first" != "0.000000,-55.438656" ] || [ "$second" != "$first" ] || [ "$status" -ne 0 ]; then
    echo "got [$first] [$second], status $status" >&2
    exit 1
fi
