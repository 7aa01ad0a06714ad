"""Map domains and the six conversions between earth, projection and grid
coordinates.

Earth coordinates are latitude and longitude in degrees (north and east
positive); projection coordinates are x, y in units of 100 km on the
projection plane (degrees for the latitude-longitude projection); grid
coordinates count grid lengths from the upper-left grid point, gx to the
right and gy downwards.
"""

import ctypes

from . import _lib
from ._arrays import pair

_FIELDS = [name for name, _ in _lib.DomainRecord._fields_]
_INT_FIELDS = {"proj", "nx", "ny", "ellipsoid"}


def _record_tuple(rec):
    return tuple(getattr(rec, name) for name in _FIELDS)


class Domain:
    """A map domain decoded from one domain text: a full specification such
    as ``"ps,40,-100,25,17,1.2,1.2"``, a region name such as ``"ne"`` from
    the region database, or a place such as ``"id:DEN"``.

    An invalid text raises ``ValueError``. Fields missing in the text are
    ``None``. Several domains may live side by side and be used from several
    threads: the library keeps one current projection, and each conversion
    installs its domain (under a lock) when another one is current.
    """

    _current = None  # key of the domain installed in the library

    def __init__(self, text):
        if not isinstance(text, str):
            raise TypeError("qmx.Domain: the domain text must be a str")
        raw = text.encode()
        if b"\0" in raw:
            raise ValueError(f"qmx.Domain: invalid domain text {text!r}")
        rec = _lib.DomainRecord()
        with _lib.LOCK:
            code = _lib.DOM_decode(raw, ctypes.byref(rec))
        if code < 0 or rec.proj in (-1, -9999):
            raise ValueError(f"qmx.Domain: invalid domain text {text!r} (DOM_decode: Invalid plot domain)")
        self.text = text
        self._rec = rec
        self._key = _record_tuple(rec)
        with _lib.LOCK:
            self._install()
            limits = (ctypes.c_float * 4)()
            _lib.MAP_get_limits(limits)
            self._limits = tuple(float(v) for v in limits)

    def _install(self):
        if Domain._current != self._key:
            _lib.MAP_domain(ctypes.byref(self._rec))
            Domain._current = self._key

    def __getattr__(self, name):
        if name in _FIELDS:
            value = getattr(self._rec, name)
            if value == -9999:
                return None
            return int(value) if name in _INT_FIELDS else float(value)
        raise AttributeError(name)

    @property
    def fields(self):
        """Every field of the domain record as a dict (missing as None)."""
        return {name: getattr(self, name) for name in _FIELDS}

    @property
    def limits(self):
        """The domain rectangle in projection coordinates (xmin, xmax, ymin, ymax)."""
        return self._limits

    @property
    def corners(self):
        """Earth coordinates (lat, lon) of the four corner grid points, as
        ``corners2earth`` gives them: upper left (0, 0), upper right
        (nx - 1, 0), lower left (0, ny - 1), lower right (nx - 1, ny - 1).
        None when the domain has no grid."""
        if self.nx is None or self.ny is None:
            return None
        right, bottom = float(self.nx - 1), float(self.ny - 1)
        lat, lon = self.grid_to_earth([0.0, right, 0.0, right], [0.0, 0.0, bottom, bottom])
        return list(zip(lat, lon))

    def __repr__(self):
        return f"qmx.Domain({self.text!r})"

    def _run(self, name, a, b):
        ba, bb = pair(a, b)
        out1, p1 = ba.empty()
        out2, p2 = bb.empty()
        with _lib.LOCK:
            self._install()
            _lib.ARRAY[name](ba.n, ba.ptr, bb.ptr, p1, p2)
        return ba, out1, out2

    def earth_to_proj(self, lat, lon):
        """Earth (lat, lon in degrees) to projection (x, y) coordinates."""
        b, x, y = self._run("MAP_tran_array", lat, lon)
        return b.result(x), b.result(y)

    def proj_to_earth(self, x, y):
        """Projection (x, y) to earth (lat, lon in degrees) coordinates."""
        b, lat, lon = self._run("MAP_untran_array", x, y)
        return b.result(lat), b.result(lon)

    def proj_to_grid(self, x, y):
        """Projection (x, y) to grid (gx, gy) coordinates."""
        b, gx, gy = self._run("MAP_grid_untran_array", x, y)
        return b.result(gx), b.result(gy)

    def grid_to_proj(self, gx, gy):
        """Grid (gx, gy) to projection (x, y) coordinates."""
        b, x, y = self._run("MAP_grid_tran_array", gx, gy)
        return b.result(x), b.result(y)

    def earth_to_grid(self, lat, lon):
        """Earth (lat, lon in degrees) to grid (gx, gy) coordinates."""
        ba, bb = pair(lat, lon)
        x, px = ba.empty()
        y, py = ba.empty()
        gx, pgx = ba.empty()
        gy, pgy = ba.empty()
        with _lib.LOCK:
            self._install()
            _lib.ARRAY["MAP_tran_array"](ba.n, ba.ptr, bb.ptr, px, py)
            _lib.ARRAY["MAP_grid_untran_array"](ba.n, px, py, pgx, pgy)
        mask = ba.missing(x)
        return ba.result(gx, mask), ba.result(gy, mask)

    def grid_to_earth(self, gx, gy):
        """Grid (gx, gy) to earth (lat, lon in degrees) coordinates. A grid
        point that gives no projection point is NaN."""
        ba, bb = pair(gx, gy)
        x, px = ba.empty()
        y, py = ba.empty()
        lat, plat = ba.empty()
        lon, plon = ba.empty()
        with _lib.LOCK:
            self._install()
            _lib.ARRAY["MAP_grid_tran_array"](ba.n, ba.ptr, bb.ptr, px, py)
            _lib.ARRAY["MAP_untran_array"](ba.n, px, py, plat, plon)
        mask = ba.missing(x)
        return ba.result(lat, mask), ba.result(lon, mask)
