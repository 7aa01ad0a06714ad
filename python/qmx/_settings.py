"""Where the package finds its databases, and the explicit reading of the
library's defaults files.

By default everything comes from the package's own data directory
(``qmx/data``: the region database ``qmx.reg`` and the station database
``sao.cty``). Nothing is read from the working directory, the environment or
the machine's qmx installation until the program calls ``read_defaults``.
"""

import os
import threading
from typing import Dict, List, Optional

from . import _qmx

DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")

_lock = threading.Lock()
_current: Dict[str, Optional[str]] = {"data_dir": DATA_DIR, "region_file": None, "station_file": None}


def lookup(data_dir: Optional[str], region_file: Optional[str],
           station_file: Optional[str]) -> Dict[str, Optional[str]]:
    """The look-up paths of a call: its own arguments over the current
    defaults."""
    with _lock:
        out = dict(_current)
    if data_dir is not None:
        out["data_dir"] = os.fspath(data_dir)
    if region_file is not None:
        out["region_file"] = os.fspath(region_file)
    if station_file is not None:
        out["station_file"] = os.fspath(station_file)
    return out


def station_path(data_dir: Optional[str] = None, station_file: Optional[str] = None) -> str:
    paths = lookup(data_dir, None, station_file)
    name = paths["station_file"] or "sao.cty"
    if "/" in name:
        return name
    return os.path.join(paths["data_dir"] or DATA_DIR, name)


def read_defaults(search_path: Optional[str] = None) -> Dict[str, str]:
    """Reads the library's defaults files and ``qmx*`` environment variables,
    as a qmx command does at start-up, and makes their data directory
    (``file_path``, ``qmxfile``) and station file (``city_file``,
    ``qmxcity``) the package's defaults for later domains and stations.

    The files are those of the library's search path (``qmxdefault``, a
    ``qmx.cfg`` in the working directory, the home directory, the installed
    data directory), or of `search_path` (the ``-df`` option of the
    commands). Returns the resources read (``file_path``, ``city_file``,
    ``message``, ``stat_prior``, where set). Only this function reads them;
    importing qmx reads nothing.
    """
    argv: List[str] = ["qmx"]
    if search_path is not None:
        argv += ["-df", os.fspath(search_path)]
    with _lock:
        found = _qmx.read_defaults(argv)
        if found.get("file_path"):
            _current["data_dir"] = found["file_path"]
        if found.get("city_file"):
            _current["station_file"] = found["city_file"]
    return found


def reset_defaults() -> None:
    """Back to the package's own databases (undoes ``read_defaults``)."""
    with _lock:
        _current.update(data_dir=DATA_DIR, region_file=None, station_file=None)
