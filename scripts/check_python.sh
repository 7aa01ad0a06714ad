#!/bin/sh
# The Python package as a user installs it: one offline pip command with
# the distribution's Python (/usr/bin/python3 and Debian's python3-numpy,
# -setuptools, -pip, -pytest, -pyproj, -pint) builds the library's sources
# into the package, into a temporary target; the tests then import that copy
# from an unrelated directory with a clean environment. dezevir (built
# here) is what the conversions are compared with.
#
#   scripts/check_python.sh            (from the source tree)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
py=${QMX_PYTHON:-/usr/bin/python3}
build="$src/build-python"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qmx-python.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQMX_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target dezevir >/dev/null

# The install command of the README, into a temporary target. The build
# directory pip leaves in the source tree goes with the temporary files.
echo "+ pip install --no-build-isolation ./python (into $tmp/site)"
(cd "$tmp" && "$py" -m pip install -q --root-user-action=ignore --no-build-isolation --no-deps --no-index \
    --target "$tmp/site" "$src/python")
rm -rf "$src/python/build" "$src/python"/*.egg-info

# From an unrelated directory, in a clean environment: only the installed
# package, the command to compare with and the test sources. A run that
# collects no test (pytest exit 5) or skips one fails here: every test has
# what it needs in CI.
cd "$tmp"
status=0
env -i PATH=/usr/bin:/bin HOME="$tmp" LC_ALL=C QMX_PYTHON_SITE="$tmp/site" QMX_DEZEVIR="$build/dezevir" \
    "$py" -m pytest -q -rs -p no:cacheprovider "$src/python/tests" >"$tmp/pytest.log" 2>&1 || status=$?
cat "$tmp/pytest.log"
if [ "$status" -ne 0 ]; then
    echo "check_python: pytest exit status $status" >&2
    exit 1
fi
if grep -q "skipped" "$tmp/pytest.log"; then
    echo "check_python: tests were skipped" >&2
    exit 1
fi
