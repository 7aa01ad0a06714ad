"""Loading of the shared library and the C prototypes used by the package.

The library is looked for, in this order:

1. ``QMX_LIBRARY``: the path of the shared library itself, or of the
   directory that holds it;
2. next to this package (a copy installed with it);
3. the library directories of the usual install prefixes (``/usr/local``,
   ``/usr``, and ``sys.prefix``), where ``cmake --install`` puts it;
4. the system's own search (``ctypes.util.find_library("qmx")``).

When none loads, ``ImportError`` lists every path that was tried.

The library keeps one current projection and one set of resources per
process; every call that touches them holds ``LOCK``.
"""

import ctypes
import ctypes.util
import os
import sys
import threading

# The library's named codes that the package uses, under their C names
# (the C headers hold the numbers; scripts/check_codes.py checks that these
# copies agree with them).
QMX_MISSING = -9999  # util/missing.h
DOM_PROJ_NONE = -1  # domain/region.h
DOM_PROJ_PS = 1  # the map projections: DOM_PROJ_PS to DOM_PROJ_SATELLITE
DOM_PROJ_SATELLITE = 9
RES_OPT_CITY_FILE = 6  # resource/resrc.h
RES_OPT_FILE_PATH = 48
RES_OPT_MESSAGE = 73
RES_OPT_STAT_PRIOR = 98
MESS_LEVEL_SET_DEFAULT = 20  # console/mess.h
MESS_QUIET = 0xFF

MISSING = float(QMX_MISSING)

# Option codes of the resources a library caller needs: the message option
# (qmxmess), the data directory (qmxfile), the station database (qmxcity)
# and the station priority limit.
_RES_KEYS = (RES_OPT_MESSAGE, RES_OPT_FILE_PATH, RES_OPT_CITY_FILE, RES_OPT_STAT_PRIOR)

# Print, error and warning classes: progress messages stay quiet unless the
# caller asks for them (qmxmess or the message option of a defaults file).
_MESS_SET_UNLESS_SET = MESS_LEVEL_SET_DEFAULT
_MESS_LEVEL_WARN = MESS_QUIET

LOCK = threading.RLock()

_NAMES = ("libqmx.so", "libqmx.dylib")


def _candidates():
    env = os.environ.get("QMX_LIBRARY")
    if env:
        if os.path.isdir(env):
            for name in _NAMES:
                yield os.path.join(env, name)
        else:
            yield env
    here = os.path.dirname(os.path.abspath(__file__))
    for name in _NAMES:
        yield os.path.join(here, name)
    prefixes = []
    for prefix in ("/usr/local", sys.prefix, "/usr"):
        if prefix not in prefixes:
            prefixes.append(prefix)
    for prefix in prefixes:
        for libdir in ("lib", "lib64", "lib/x86_64-linux-gnu", "lib/aarch64-linux-gnu"):
            for name in _NAMES:
                yield os.path.join(prefix, libdir, name)
    found = ctypes.util.find_library("qmx")
    if found:
        yield found


def _load():
    tried = []
    for path in _candidates():
        if path in tried:
            continue
        tried.append(path)
        if os.path.sep in path and not os.path.exists(path):
            continue
        try:
            return ctypes.CDLL(path)
        except OSError as err:
            tried[-1] = f"{path} ({err})"
    raise ImportError(
        "qmx: cannot load the shared library libqmx; set QMX_LIBRARY to it or to its "
        "directory. Tried:\n  " + "\n  ".join(tried)
    )


class DomainRecord(ctypes.Structure):
    """The C domain record: fifteen 4-byte fields."""

    _fields_ = [
        ("proj", ctypes.c_int32),
        ("plat", ctypes.c_float),
        ("plon", ctypes.c_float),
        ("param1", ctypes.c_float),
        ("param2", ctypes.c_float),
        ("param3", ctypes.c_float),
        ("param4", ctypes.c_float),
        ("param5", ctypes.c_float),
        ("clat", ctypes.c_float),
        ("clon", ctypes.c_float),
        ("dx", ctypes.c_float),
        ("dy", ctypes.c_float),
        ("nx", ctypes.c_int32),
        ("ny", ctypes.c_int32),
        ("ellipsoid", ctypes.c_int32),
    ]


class CtyRecord(ctypes.Structure):
    """The C location record."""

    _fields_ = [
        ("name", ctypes.c_char * 21),
        ("state", ctypes.c_char * 3),
        ("country", ctypes.c_char * 3),
        ("id", ctypes.c_char * 10),
        ("prior", ctypes.c_int32),
        ("star1", ctypes.c_char),
        ("star2", ctypes.c_char),
        ("lat", ctypes.c_float),
        ("lon", ctypes.c_float),
        ("elev", ctypes.c_float),
        ("wmo", ctypes.c_int32),
        ("extra", ctypes.c_int32),
    ]


def _proto(lib, name, restype, *argtypes):
    fn = getattr(lib, name)
    fn.restype = restype
    fn.argtypes = list(argtypes)
    return fn


lib = _load()

_f = ctypes.c_float
_pf = ctypes.POINTER(ctypes.c_float)
_i = ctypes.c_int
_sz = ctypes.c_size_t
_dom = ctypes.POINTER(DomainRecord)

RES_init = _proto(lib, "RES_init", _i, _i, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(_i), ctypes.POINTER(_i))
MESS_set = _proto(lib, "MESS_set", _i, _i, ctypes.c_uint)
DOM_init = _proto(lib, "DOM_init", _i, _dom)
DOM_decode = _proto(lib, "DOM_decode", _i, ctypes.c_char_p, _dom)
MAP_domain = _proto(lib, "MAP_domain", _i, _dom)
MAP_get_domain = _proto(lib, "MAP_get_domain", _dom, _dom)
MAP_tran = _proto(lib, "MAP_tran", _i, _f, _f, _pf, _pf)
MAP_untran = _proto(lib, "MAP_untran", _i, _f, _f, _pf, _pf)
MAP_grid_tran = _proto(lib, "MAP_grid_tran", _i, _f, _f, _pf, _pf)
MAP_grid_untran = _proto(lib, "MAP_grid_untran", _i, _f, _f, _pf, _pf)
MAP_get_limits = _proto(lib, "MAP_get_limits", _i, _pf)
ARRAY = {
    name: _proto(lib, name, _sz, _sz, _pf, _pf, _pf, _pf)
    for name in ("MAP_tran_array", "MAP_untran_array", "MAP_grid_tran_array", "MAP_grid_untran_array")
}
CTY_get = _proto(lib, "CTY_get", _i, ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(CtyRecord))


def _init():
    argv = (ctypes.c_char_p * 2)(b"qmx", None)
    keys = (_i * (len(_RES_KEYS) + 1))(*_RES_KEYS, 0)
    with LOCK:
        RES_init(1, argv, keys, None)
        MESS_set(_MESS_SET_UNLESS_SET, _MESS_LEVEL_WARN)


_init()
