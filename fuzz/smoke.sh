#!/bin/sh
# Runs every fuzz target for a short time (default 15 seconds each) through
# fuzz/run.sh; fails when any target reports a finding. CI runs it.
#
#   fuzz/smoke.sh [SECONDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-15}
failed=""
for src in "$here"/*.cpp; do
    target=$(basename "$src" .cpp)
    [ "$target" = fuzz_common ] && continue
    "$here/run.sh" "$target" "$seconds" || failed="$failed $target"
done
if [ -n "$failed" ]; then
    echo "fuzz findings in:$failed" >&2
    exit 1
fi
