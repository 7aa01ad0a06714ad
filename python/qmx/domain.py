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
from ._arrays import np, pair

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
        if code < 0 or rec.proj in (_lib.DOM_PROJ_NONE, _lib.QMX_MISSING):
            raise ValueError(f"qmx.Domain: invalid domain text {text!r} (DOM_decode: Invalid plot domain)")
        self.text = text
        self._rec = rec
        self._key = _record_tuple(rec)
        # The map projections (codes 1 to 9) write every output.
        self._prefill = not _lib.DOM_PROJ_PS <= rec.proj <= _lib.DOM_PROJ_SATELLITE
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
            if value == _lib.QMX_MISSING:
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

    def _convert(self, names, a, b):
        """Runs the chain of array conversions `names` over (a, b); a point
        whose first step gives no result stays missing through the chain."""
        if np is not None and (isinstance(a, np.ndarray) or isinstance(b, np.ndarray)):
            return self._convert_arrays(names, a, b)
        ba, bb = pair(a, b)
        bufs = [ba.empty() for _ in range(2 * len(names))]
        with _lib.LOCK:
            self._install()
            src = (ba.ptr, bb.ptr)
            for k, name in enumerate(names):
                dst = (bufs[2 * k][1], bufs[2 * k + 1][1])
                _lib.ARRAY[name](ba.n, src[0], src[1], dst[0], dst[1])
                src = dst
        mask = ba.missing(bufs[0][0]) if len(names) > 1 else None
        return ba.result(bufs[-2][0], mask), ba.result(bufs[-1][0], mask)

    def _convert_arrays(self, names, a, b):
        a = np.asarray(a)
        b = np.asarray(b)
        if a.size != b.size:
            raise ValueError(f"qmx: coordinate inputs differ in length ({a.size} and {b.size})")
        shape = a.shape if a.ndim >= b.ndim else b.shape
        wide = not (a.dtype == np.float32 and b.dtype == np.float32)
        n = a.size
        with _lib.LOCK:
            # The 32-bit buffers the library reads and writes are reused
            # from call to call: only the results are new arrays.
            ia, ib, tx, ty, ox, oy = _scratch(n)
            np.copyto(ia, a.reshape(-1), casting="unsafe")
            np.copyto(ib, b.reshape(-1), casting="unsafe")
            nan = np.isnan(ia)
            nan |= np.isnan(ib)
            if not nan.any():
                nan = None
            else:
                ia[nan] = _lib.MISSING
                ib[nan] = _lib.MISSING
            if self._prefill:
                for buf in (tx, ty, ox, oy):
                    buf.fill(_lib.MISSING)
            self._install()
            src = (ia, ib)
            steps = [(tx, ty), (ox, oy)][-len(names):]
            for name, dst in zip(names, steps):
                _lib.ARRAY[name](n, _ptr(src[0]), _ptr(src[1]), _ptr(dst[0]), _ptr(dst[1]))
                src = dst
            chained = tx == np.float32(_lib.MISSING) if len(names) > 1 else None
            out = []
            for buf in (ox, oy):
                res = buf.astype(np.float64 if wide else np.float32)
                miss = buf == np.float32(_lib.MISSING)
                for extra in (chained, nan):
                    if extra is not None:
                        miss |= extra
                if miss.any():
                    res[miss] = np.nan
                out.append(res.reshape(shape))
        return out[0], out[1]

    def earth_to_proj(self, lat, lon):
        """Earth (lat, lon in degrees) to projection (x, y) coordinates."""
        return self._convert(("MAP_tran_array",), lat, lon)

    def proj_to_earth(self, x, y):
        """Projection (x, y) to earth (lat, lon in degrees) coordinates."""
        return self._convert(("MAP_untran_array",), x, y)

    def proj_to_grid(self, x, y):
        """Projection (x, y) to grid (gx, gy) coordinates."""
        return self._convert(("MAP_grid_untran_array",), x, y)

    def grid_to_proj(self, gx, gy):
        """Grid (gx, gy) to projection (x, y) coordinates."""
        return self._convert(("MAP_grid_tran_array",), gx, gy)

    def earth_to_grid(self, lat, lon):
        """Earth (lat, lon in degrees) to grid (gx, gy) coordinates. A point
        the projection cannot show is NaN."""
        return self._convert(("MAP_tran_array", "MAP_grid_untran_array"), lat, lon)

    def grid_to_earth(self, gx, gy):
        """Grid (gx, gy) to earth (lat, lon in degrees) coordinates. A grid
        point that gives no projection point is NaN."""
        return self._convert(("MAP_grid_tran_array", "MAP_untran_array"), gx, gy)


_PF = ctypes.POINTER(ctypes.c_float)
_SCRATCH = []


def _ptr(arr):
    return arr.ctypes.data_as(_PF)


def _scratch(n):
    """Six float32 buffers of n values, kept between calls (under the lock)."""
    if not _SCRATCH or _SCRATCH[0].size < n:
        _SCRATCH[:] = [np.empty(max(n, 1024), dtype=np.float32) for _ in range(6)]
    return [buf[:n] for buf in _SCRATCH]
