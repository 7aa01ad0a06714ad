#!/bin/sh
# Runs one fuzz target for a given time and fails on any finding.
#
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is the name of a fuzz/<TARGET>.cpp (domain_text, command_line, ...;
# fuzz/run.sh with no arguments lists them). The fuzz build (clang,
# -fsanitize=fuzzer,address,undefined) is made or brought up to date in
# build-fuzz (or $QMX_FUZZ_BUILD). The target starts from the seeds of
# fuzz/corpus/TARGET, the shipped data where the target reads data files,
# and whatever earlier runs found (kept in build-fuzz/fuzz-work/TARGET/corpus,
# never in the source tree), with the keywords of fuzz/dict/TARGET.dict.
# A crash, leak, timeout or sanitizer report stops the run with status 1;
# the input that caused it is left in build-fuzz/fuzz-work/TARGET/findings,
# and build-fuzz/fuzz/fuzz_TARGET FILE runs that input alone again.
# The last line gives the executions reached.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
targets=$(cd "$here" && ls *.cpp | grep -v '^fuzz_common\.cpp$' | sed 's/\.cpp$//')
if [ $# -lt 2 ]; then
    echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options...]" >&2
    echo "targets:" $targets >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
if [ ! -f "$here/$target.cpp" ] || [ "$target" = fuzz_common ]; then
    echo "fuzz/run.sh: no target $target (targets: $(echo $targets))" >&2
    exit 2
fi

build=${QMX_FUZZ_BUILD:-$root/build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -DQMX_FUZZ=ON \
        -DQMX_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j2 >/dev/null

work=$build/fuzz-work/$target
mkdir -p "$work/corpus" "$work/findings"
cp "$here/corpus/$target/"* "$work/corpus/" 2>/dev/null || true
# Seeds from the shipped data (a look-up key on the first line where the
# target reads one).
case $target in
region_file) { echo ne; cat "$root/data/qmx.reg"; } >"$work/corpus/shipped_qmx_reg" ;;
station_file) { echo DEN; head -c 4000 "$root/data/sao.cty"; } >"$work/corpus/shipped_sao_cty" ;;
station_query) { echo "ST=CO:P<3,72469"; echo DEN; head -c 4000 "$root/data/sao.cty"; } >"$work/corpus/shipped_sao_cty" ;;
defaults_file) cp "$root/data/qmx.cfg.in" "$work/corpus/shipped_qmx_cfg" ;;
esac

log=$work/log
status=0
# -close_fd_mask=3: the library's own output is not the fuzzer's report
# (libFuzzer and the sanitizers keep a copy of standard error for theirs).
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$here/dict/$target.dict" -artifact_prefix="$work/findings/" \
    -close_fd_mask=3 -print_final_stats=1 "$@" "$work/corpus" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ $status -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "fuzz_$target: FINDING after ${runs:-?} executions (status $status); input in $work/findings" >&2
    exit 1
fi
echo "fuzz_$target: ${runs:-?} executions in $seconds s, no finding"
