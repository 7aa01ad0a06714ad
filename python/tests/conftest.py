"""Test set-up: the package under test is an installed copy when
QMX_PYTHON_SITE names the directory it was installed into (pip --target;
scripts/check_python.sh does this), else a copy built in place in python/
(python3 setup.py build_ext --inplace). QMX_DEZEVIR names the command the
results are compared with (default: the first build directory of the
repository that has one).

Isolation: every qmx* variable is unset, and the tests run in a temporary
working directory whose qmx.cfg would move the station DEN to 10,-10 if
anything read it: nothing but an explicit qmx.read_defaults() may."""

import glob
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

for name in list(os.environ):
    if name.startswith("qmx"):
        del os.environ[name]

site = os.environ.get("QMX_PYTHON_SITE")
sys.path.insert(0, site if site else os.path.join(REPO, "python"))

if "QMX_DEZEVIR" not in os.environ:
    hits = sorted(glob.glob(os.path.join(REPO, "build*", "dezevir")))
    if hits:
        os.environ["QMX_DEZEVIR"] = hits[0]

WORKDIR = tempfile.mkdtemp(prefix="qmx-py-")
with open(os.path.join(WORKDIR, "moved.cty"), "w") as f:
    f.write("Denver               CO US DEN       *1*   10.00   -10.00  1650 72565 0\n")
with open(os.path.join(WORKDIR, "qmx.cfg"), "w") as f:
    f.write(f'*.file_path "{WORKDIR}"\n*.city_file "moved.cty"\n')
os.chdir(WORKDIR)

# The command compared with runs in a directory and environment of its own:
# an empty defaults file and the repository's data.
COMMAND_DIR = tempfile.mkdtemp(prefix="qmx-cmd-")
open(os.path.join(COMMAND_DIR, "empty.cfg"), "w").close()
COMMAND_ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "TZ": "UTC",
               "qmxdefault": os.path.join(COMMAND_DIR, "empty.cfg"), "qmxfile": os.path.join(REPO, "data")}
