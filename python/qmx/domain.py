"""Map domains and the six conversions between earth, projection and grid
coordinates.

Earth coordinates are latitude and longitude in degrees (north and east
positive); projection coordinates are x, y in units of 100 km on the
projection plane (degrees for the latitude-longitude projection); grid
coordinates count grid lengths from the upper-left grid point, gx to the
right and gy downwards.
"""

import warnings
from typing import Any, Dict, List, Optional, Tuple

from numpy.typing import ArrayLike

from . import _qmx, _settings
from . import _dask, cf
from ._numpy import prepare

FIELDS = ("proj", "plat", "plon", "param1", "param2", "param3", "param4", "param5", "clat", "clon",
          "dx", "dy", "nx", "ny", "ellipsoid")
_INT_FIELDS = {"proj", "nx", "ny", "ellipsoid"}
_MISSING = float(_qmx.QMX_MISSING)


class Domain:
    """A map domain decoded from one domain text: a full specification such
    as ``"ps,40,-100,25,17,1.2,1.2"``, a region name such as ``"ne"`` from
    the region database, or a place such as ``"id:DEN"``.

    Regions and places are looked up in the package's own databases, or in
    `data_dir`, `region_file` and `station_file` when given (or after
    ``qmx.read_defaults()``). An invalid text, and a text that would need the
    console (the region ``var``, a file named ``-``), raises ``ValueError``
    with the decoder's message. Fields missing in the text are ``None``.

    `view` is the plot rectangle (left, right, bottom, top) of a diagram
    frame: the skew-T and tephigram frames derive their factors from it
    (their points are NaN without one); see ``qmx.plot``.

    A domain never changes: any number of domains may be used from any
    number of threads at once, without a lock; array conversions release the
    GIL.
    """

    def __init__(self, text: str, *, data_dir: Optional[str] = None,
                 region_file: Optional[str] = None, station_file: Optional[str] = None,
                 view: Optional[Tuple[float, float, float, float]] = None) -> None:
        if not isinstance(text, str):
            raise TypeError("qmx.Domain: the domain text must be a str")
        lookup = _settings.lookup(data_dir, region_file, station_file)
        try:
            if view is None:
                self._core = _qmx.Domain(text, **lookup)
            else:
                self._core = _qmx.Domain(text, view=tuple(float(v) for v in view), **lookup)
        except ValueError as err:
            raise ValueError(f"qmx.Domain({text!r}): {err}") from None
        self.text = text
        self.view = None if view is None else tuple(float(v) for v in view)
        record = self._core.record()
        self._fields: Dict[str, Any] = {}
        for name, value in zip(FIELDS, record):
            if value == _MISSING:
                value = None
            self._fields[name] = value
        self._limits = self._core.limits()

    def __getattr__(self, name: str) -> Any:
        fields = self.__dict__.get("_fields")
        if fields is not None and name in fields:
            return fields[name]
        raise AttributeError(name)

    @property
    def fields(self) -> Dict[str, Any]:
        """Every field of the domain record as a dict (missing as None)."""
        return dict(self._fields)

    @property
    def limits(self) -> Tuple[float, float, float, float]:
        """The domain rectangle in projection coordinates (xmin, xmax, ymin, ymax)."""
        return self._limits

    @property
    def corners(self) -> Optional[List[Tuple[float, float]]]:
        """Earth coordinates (lat, lon) of the four corner grid points, as
        ``corners2earth`` gives them: upper left (0, 0), upper right
        (nx - 1, 0), lower left (0, ny - 1), lower right (nx - 1, ny - 1);
        NaN for a corner off the earth. None when the domain has no grid."""
        if self.nx is None or self.ny is None:
            return None
        return [tuple(c) for c in self._core.corners(False)]

    @property
    def proj_corners(self) -> Optional[List[Tuple[float, float]]]:
        """Projection coordinates (x, y) of the four corners, in the order of
        ``corners``. None when the domain has no grid."""
        if self.nx is None or self.ny is None:
            return None
        return [tuple(c) for c in self._core.corners(True)]

    def direction_to_grid(self, direction: float, x: float, y: float) -> float:
        """A direction (degrees clockwise from true north) at projection
        point (x, y), given relative to grid north; NaN where undefined."""
        return self._core.dir_adj(direction, x, y, False)

    def direction_to_true(self, direction: float, x: float, y: float) -> float:
        """A direction relative to grid north at (x, y), given relative to
        true north."""
        return self._core.dir_adj(direction, x, y, True)

    def __repr__(self) -> str:
        return f"qmx.Domain({self.text!r})"

    def _convert(self, name: str, a: ArrayLike, b: ArrayLike, names: Tuple[str, str]) -> Tuple[Any, Any]:
        if _dask.is_lazy(a, b):
            return _dask.convert(self, name, a, b)
        prep = prepare(f"qmx.Domain.{name}", names, (a, b))
        x, y = prep.outputs(2)
        self._core.convert(name, tuple(prep.arrays), (x, y))
        return prep.result(x), prep.result(y)

    def earth_to_proj(self, lat: ArrayLike, lon: ArrayLike) -> Tuple[Any, Any]:
        """Earth (lat, lon in degrees) to projection (x, y) coordinates. A
        point the projection cannot show is NaN."""
        return self._convert("earth_to_proj", lat, lon, ("lat", "lon"))

    def proj_to_earth(self, x: ArrayLike, y: ArrayLike) -> Tuple[Any, Any]:
        """Projection (x, y) to earth (lat, lon in degrees) coordinates."""
        return self._convert("proj_to_earth", x, y, ("x", "y"))

    def proj_to_grid(self, x: ArrayLike, y: ArrayLike) -> Tuple[Any, Any]:
        """Projection (x, y) to grid (gx, gy) coordinates."""
        return self._convert("proj_to_grid", x, y, ("x", "y"))

    def grid_to_proj(self, gx: ArrayLike, gy: ArrayLike) -> Tuple[Any, Any]:
        """Grid (gx, gy) to projection (x, y) coordinates."""
        return self._convert("grid_to_proj", gx, gy, ("gx", "gy"))

    def earth_to_grid(self, lat: ArrayLike, lon: ArrayLike) -> Tuple[Any, Any]:
        """Earth (lat, lon in degrees) to grid (gx, gy) coordinates. A point
        the projection cannot show is NaN."""
        return self._convert("earth_to_grid", lat, lon, ("lat", "lon"))

    def grid_to_earth(self, gx: ArrayLike, gy: ArrayLike) -> Tuple[Any, Any]:
        """Grid (gx, gy) to earth (lat, lon in degrees) coordinates. A grid
        point that gives no projection point is NaN."""
        return self._convert("grid_to_earth", gx, gy, ("gx", "gy"))

    # ---- Equality and pickling: by the record; pickled as text and record ----

    def __eq__(self, other: object) -> bool:
        """Domains are equal when their records are: they convert alike,
        whatever text gave them."""
        if not isinstance(other, Domain):
            return NotImplemented
        return self._fields == other._fields and self.view == other.view

    def __hash__(self) -> int:
        return hash((tuple(self._fields[k] for k in FIELDS), self.view))

    def __reduce__(self) -> Any:
        return (_unpickle, (self.text, tuple(self._fields[k] for k in FIELDS), self.view))

    # ---- CRS and CF (qmx.cf), xarray (qmx.xr) ----

    @property
    def proj4(self) -> str:
        """The PROJ string of the projection, in metres on the library's
        sphere (degrees for latitude-longitude)."""
        return cf.proj4(self)

    @property
    def crs(self) -> Any:
        """The projection as a ``pyproj.CRS`` (needs pyproj)."""
        return cf.crs(self)

    def to_cf(self) -> Dict[str, Any]:
        """CF grid-mapping attributes (``grid_mapping_name``, the mapping's
        parameters, the sphere's ``earth_radius``)."""
        return cf.to_cf(self)

    def grid_coordinates(self) -> Tuple[Any, Any]:
        """1-D x (nx) and y (ny) of the grid as CF expects them: metres
        (radians of scan angle for the satellite view, degrees of longitude
        and latitude for latitude-longitude); y from the top row down."""
        return cf.grid_coordinates(self)

    @classmethod
    def from_cf(cls, attrs: Any, x: ArrayLike, y: ArrayLike, *, units: Optional[str] = None,
                radius_tolerance: float = 0.5) -> "Domain":
        """The domain of a regular grid x, y (1-D, CF units or `units`) on the
        CF grid mapping `attrs`. The domain's grid counts from its upper-left
        point: y descending, as ``grid_coordinates`` gives it. ValueError
        says what the library cannot express."""
        spec = cf.spec_from_cf(attrs, radius_tolerance)
        return cls(cf.domain_text(spec, x, y, cls, units))

    @classmethod
    def from_crs(cls, crs: Any, x: ArrayLike, y: ArrayLike, *, units: Optional[str] = None,
                 radius_tolerance: float = 0.5) -> "Domain":
        """As ``from_cf``, from a pyproj CRS (or anything ``pyproj.CRS``
        takes: a PROJ string, WKT)."""
        pyproj = cf.require("pyproj", "qmx.Domain.from_crs")
        with warnings.catch_warnings():
            # The PROJ parameters are all this reads: no loss to warn of.
            warnings.simplefilter("ignore", UserWarning)
            params = pyproj.CRS(crs).to_dict()
        spec = cf.spec_from_proj(params, radius_tolerance)
        return cls(cf.domain_text(spec, x, y, cls, units))

    def to_xarray(self, **fields: Any) -> Any:
        """An xarray Dataset of the grid: x, y, 2-D lat and lon, the grid
        mapping variable ``crs``, and `fields` (arrays of shape (ny, nx)) as
        data variables linked to it by ``grid_mapping`` (needs xarray)."""
        from . import xr
        return xr.to_xarray(self, **fields)

    @classmethod
    def from_xarray(cls, obj: Any) -> "Domain":
        """The domain of an xarray Dataset or DataArray with a CF grid
        mapping and 1-D x, y coordinates."""
        from . import xr
        return xr.from_xarray(cls, obj)


def _unpickle(text: str, record: Tuple[Any, ...], view: Optional[Tuple[float, ...]] = None) -> Domain:
    """A pickled domain: its text, as long as the text still gives the same
    record here (a region database may differ), else the record itself."""
    fields = dict(zip(FIELDS, record))
    try:
        d = Domain(text, view=view)
        if d._fields == fields:
            return d
    except ValueError:
        pass
    again = cf.record_text(fields)
    if again is None:
        raise ValueError(f"qmx.Domain: the pickled domain {text!r} does not decode here and has no field form")
    d = Domain(again, view=view)
    if d._fields != fields:
        raise ValueError(f"qmx.Domain: the pickled domain {text!r} does not decode to its record here")
    return d
