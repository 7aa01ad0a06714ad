#!/bin/sh
# Builds the shared library and runs the Python package's tests against it
# (with the system Python, which has NumPy, pytest and pyproj from the
# distribution), then installs the package offline into a temporary target
# and imports it from an unrelated directory.
#
#   scripts/check_python.sh            (from the source tree)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
py=${QMX_PYTHON:-/usr/bin/python3}
build="$src/build-python"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qmx-python.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQMX_TESTS=OFF -DBUILD_SHARED_LIBS=ON $launcher >/dev/null
cmake --build "$build" -j2 >/dev/null

export QMX_LIBRARY="$build/libqmx.so" QMX_DEZEVIR="$build/dezevir"
"$py" -m pytest -q -p no:cacheprovider "$src/python/tests"

: >"$tmp/qmx.cfg"
"$py" -m pip install -q --root-user-action=ignore --no-build-isolation --no-deps --no-index --target "$tmp/site" "$src/python"
rm -rf "$src/python/build" "$src/python"/*.egg-info
(cd "$tmp" && env -i PATH=/usr/bin:/bin PYTHONPATH="$tmp/site" QMX_LIBRARY="$QMX_LIBRARY" \
    qmxfile="$src/data" qmxdefault="$tmp/qmx.cfg" "$py" -c '
import qmx
x, y = qmx.Domain("ps,40,-100,25,17,1.2,1.2").earth_to_proj(40.0, -100.0)
assert abs(x) < 1e-4, x
print("installed package imports and converts:", qmx.station("DEN").name, y)
')
