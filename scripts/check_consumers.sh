#!/bin/sh
# Word lists on purpose: $launcher and $(pkg-config ...) split into options.
# shellcheck disable=SC2086,SC2046
# Installs the library into temporary prefixes and builds and runs three tiny
# programs against each install, as a user of the installed library would:
#   a C program with pkg-config, a C program with CMake's find_package and a
#   C++ program with CMake's find_package (tests/consumers/). The first runs
#   once more with qmxfile naming a data directory of its own.
# Two installs: the static library configured for the prefix it is installed
# to, and the shared library installed with `--prefix` somewhere else than
# configured (the tree must be complete and find its data where it lands).
# The installed command runs from both, and from a second `--prefix` copy of
# the static install. Every program runs in a clean environment from an
# unrelated directory, so only the installed data can answer.
#
#   scripts/check_consumers.sh            (from the source tree)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qmx-consumers.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM
jobs=${QMX_JOBS:-2}
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"

# Runs a program with nothing of the caller's environment, from an empty
# directory.
clean_run() {
    mkdir -p "$tmp/cwd"
    (cd "$tmp/cwd" && env -i PATH=/usr/bin:/bin HOME="$tmp/cwd" LC_ALL=C TZ=UTC "$@")
}

# The command converts on a region of the installed database: the centre of
# "us" (39 N 97 W) is the centre (12, 8) of its 25 by 17 grid, to the last
# printed digit.
check_command() {
    got=$(clean_run "$1/bin/dezevir" -pd us earth2grid 39,-97)
    case "$got" in
    11.9999*,7.9999* | 11.9999*,8.0000* | 12.0000*,7.9999* | 12.0000*,8.0000*) ;;
    *)
        echo "check_consumers: $1/bin/dezevir gave [$got]" >&2
        exit 1
        ;;
    esac
}

# Builds and runs the three consumers against the install at $1.
check_consumers() {
    prefix=$1
    kind=$2
    work="$tmp/work-$kind"
    mkdir -p "$work"
    libdir=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/lib64/pkgconfig" pkg-config --variable=libdir qmx)
        cc -std=c11 -Wall -Wextra -Werror -o "$work/consumer_pc" "$src/tests/consumers/c_pkgconfig/main.c" \
        $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/lib64/pkgconfig" pkg-config --cflags --libs qmx) \
        -Wl,-rpath,"$libdir"
    clean_run "$work/consumer_pc"
    # A caller that never calls RES_init is pointed at a data directory of
    # its own by qmxfile, as the commands are: a region found only there.
    mkdir -p "$work/own-data"
    printf 'own Own_region 1 ps,10,20,25,17,1,1\n' >"$work/own-data/qmx.reg"
    clean_run env qmxfile="$work/own-data" "$work/consumer_pc" own 10 20
    if clean_run "$work/consumer_pc" own 10 20 >/dev/null 2>&1; then
        echo "check_consumers: region 'own' found without qmxfile" >&2
        exit 1
    fi
    for c in c_cmake cxx_cmake; do
        cmake -S "$src/tests/consumers/$c" -B "$work/$c" -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_BUILD_TYPE=Release >/dev/null
        cmake --build "$work/$c" -j"$jobs" >/dev/null
    done
    clean_run "$work/c_cmake/consumer_c"
    clean_run "$work/cxx_cmake/consumer_cxx"
}

echo "+ static library, installed to its configured prefix"
cmake -S "$src" -B "$tmp/build-static" -DCMAKE_BUILD_TYPE=Release -DQMX_TESTS=OFF -DQMX_WERROR=ON \
    -DCMAKE_INSTALL_PREFIX="$tmp/static" $launcher >/dev/null
cmake --build "$tmp/build-static" -j"$jobs" >/dev/null
cmake --install "$tmp/build-static" >/dev/null
for f in bin/dezevir lib/libqmx.a lib/pkgconfig/qmx.pc lib/cmake/qmx/qmxConfig.cmake \
    lib/cmake/qmx/qmxConfigVersion.cmake include/qmx/qmx.h share/man/man1/dezevir.1 \
    qmx/etc/qmx.reg qmx/etc/sao.cty qmx/etc/qmx.cfg; do
    if [ ! -f "$tmp/static/$f" ]; then
        echo "check_consumers: the install lacks $f" >&2
        exit 1
    fi
done
check_command "$tmp/static"
check_consumers "$tmp/static" static
cmake --install "$tmp/build-static" --prefix "$tmp/moved" >/dev/null
check_command "$tmp/moved"

echo "+ shared library, installed with --prefix elsewhere than configured"
cmake -S "$src" -B "$tmp/build-shared" -DCMAKE_BUILD_TYPE=Release -DQMX_TESTS=OFF -DQMX_WERROR=ON \
    -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$tmp/configured" $launcher >/dev/null
cmake --build "$tmp/build-shared" -j"$jobs" >/dev/null
cmake --install "$tmp/build-shared" --prefix "$tmp/shared" >/dev/null
soname=$(readelf -d "$tmp/shared/lib/libqmx.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [ "$soname" != "libqmx.so.1" ] || [ ! -f "$tmp/shared/lib/libqmx.so.1.0.0" ]; then
    echo "check_consumers: shared library soname [$soname]" >&2
    exit 1
fi
if [ -e "$tmp/configured" ]; then
    echo "check_consumers: the install wrote under the configured prefix" >&2
    exit 1
fi
check_command "$tmp/shared"
check_consumers "$tmp/shared" shared
echo "+ the source tree added with add_subdirectory (the build-tree alias qmx::qmx)"
cmake -S "$src/tests/consumers/subdir" -B "$tmp/build-subdir" -DQMX_SOURCE_DIR="$src" \
    -DCMAKE_BUILD_TYPE=Release -DQMX_WERROR=ON $launcher >/dev/null
cmake --build "$tmp/build-subdir" --target consumer_subdir -j"$jobs" >/dev/null
# The data directory of a tree that is not installed: name it.
clean_run "$tmp/build-subdir/consumer_subdir" -fp "$src/data"
echo "check_consumers: all consumers built and ran"
