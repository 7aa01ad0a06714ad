"""Test set-up: the package runs against the repository's data and a
temporary, empty defaults file, isolated from the machine's qmx settings.

QMX_LIBRARY names the shared library under test (a build with
-DBUILD_SHARED_LIBS=ON); QMX_DEZEVIR the command the results are compared
with. Both default to the first build directory of the repository that has
them."""

import glob
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


def _first(pattern):
    hits = sorted(glob.glob(os.path.join(REPO, pattern)))
    return hits[0] if hits else None


_tmp = tempfile.mkdtemp(prefix="qmx-py-")
_defaults = os.path.join(_tmp, "qmx.cfg")
open(_defaults, "w").close()
for name in list(os.environ):
    if name.startswith("qmx"):
        del os.environ[name]
os.environ["qmxdefault"] = _defaults
os.environ["qmxfile"] = os.path.join(REPO, "data")
os.chdir(_tmp)  # no defaults file of the working directory is read

if "QMX_LIBRARY" not in os.environ:
    found = _first("build*/libqmx.so")
    if found:
        os.environ["QMX_LIBRARY"] = found
if "QMX_DEZEVIR" not in os.environ:
    found = _first("build*/dezevir")
    if found:
        os.environ["QMX_DEZEVIR"] = found

sys.path.insert(0, os.path.join(REPO, "python"))
