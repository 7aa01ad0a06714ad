"""Domains as PROJ strings, CF grid mappings and pyproj CRSs, both ways.

The library's map projections work on a sphere of radius 6371220 m, with
projection coordinates in units of 100 km measured from the projection's
own origin (no false easting or northing): the pole for the polar
stereographic and Lambert conformal projections, the equator at the
central meridian for Mercator, Mollweide and the satellite view, the
centre of projection for the azimuthal ones. Outward, each domain has one
PROJ string (metres on that sphere) and, where CF has the mapping, CF
grid-mapping attributes; gnomonic and Mollweide have no CF grid mapping and
are written as ``crs_wkt`` alone (which needs pyproj).

Axis units of ``grid_coordinates`` are those CF expects: metres on the
projection plane; radians of scan angle for the satellite view
(geostationary, CF 1.9 ``projection_x_angular_coordinate``); longitude and
latitude in degrees for the latitude-longitude projection.

Inward, ``domain_text`` turns CF attributes or a PROJ parameter set with
1-D regular x and y into a domain text; whatever the library cannot
express raises ValueError saying what.
"""

import math
import warnings
from typing import Any, Dict, Mapping, Optional, Sequence, Tuple

import numpy as np

from . import _qmx
from ._optional import require

EARTH_RADIUS_M = 6371220.0
UNIT_M = 1e5  # metres per projection unit
SAT_RADIUS_DEFAULT = 421.61  # satellite distance from the earth's centre, 100 km

# The map projections' codes, by the library's own names.
PS, LL, ME, LC, OR, GN, MO, LA, SAT = (_qmx.DOM_PROJ_PS, _qmx.DOM_PROJ_LATLON, _qmx.DOM_PROJ_MERCATOR,
                                       _qmx.DOM_PROJ_LAMBERT, _qmx.DOM_PROJ_ORTHOGRAPHIC,
                                       _qmx.DOM_PROJ_GNOMONIC, _qmx.DOM_PROJ_MOLLWEIDE,
                                       _qmx.DOM_PROJ_LAMBERT_AZIMUTHAL, _qmx.DOM_PROJ_SATELLITE)
_KEYWORD = {PS: "ps", LL: "ll", ME: "me", LC: "lc", OR: "or", GN: "gn", MO: "mo", LA: "la", SAT: "sat"}
_NAME = {PS: "polar stereographic", LL: "latitude-longitude", ME: "Mercator",
         LC: "Lambert conformal", OR: "orthographic", GN: "gnomonic", MO: "Mollweide",
         LA: "Lambert azimuthal equal-area", SAT: "satellite view"}


def f32(value: float) -> str:
    """The shortest text that reads back as the same 32-bit float (the
    library keeps every domain field as one)."""
    text = repr(float(np.float32(value)))
    shortest = str(np.float32(value))
    return shortest if float(np.float32(shortest)) == float(np.float32(value)) else text


def _num(value: float) -> str:
    text = f32(value)
    return text[:-2] if text.endswith(".0") else text


def _map_projection(d: Any) -> int:
    if d.proj not in _KEYWORD:
        raise ValueError(f"{d!r} is no map projection (code {d.proj}): it has no CRS")
    return d.proj


def _hemisphere(d: Any) -> float:
    return -1.0 if d.plat < 0 else 1.0


def _lambert_parallels(d: Any) -> Tuple[float, float]:
    if d.param1 is None:
        return 30.0, 60.0
    if d.param2 is None:
        raise ValueError(f"{d!r}: a Lambert conformal domain with one standard latitude and no second "
                         "has no defined cone")
    return d.param1, d.param2


def _ps_true_latitude(d: Any) -> float:
    return d.param1 if d.param1 is not None else 60.0 * _hemisphere(d)


def _sat_radius(d: Any) -> float:
    return d.param1 if d.param1 is not None else SAT_RADIUS_DEFAULT


def _sat_height_m(d: Any) -> float:
    return float(np.float32(_sat_radius(d))) * UNIT_M - EARTH_RADIUS_M


def _check_satellite(d: Any) -> None:
    if d.ellipsoid:
        # Its geocentric-latitude approximation differs from PROJ's
        # ellipsoidal view by some 1e-4 of the scan angle.
        raise ValueError(f"{d!r}: the satellite view's ellipsoid option has no exact PROJ or CF form")
    if d.param2 != 1.0:
        raise ValueError(f"{d!r}: the satellite view gives tangents of the scan angles (param2 is not 1); "
                         "only its scan-angle form (sat:plat:plon:radius:1) has a PROJ and CF form")
    if d.plat != 0.0:
        raise ValueError(f"{d!r}: a satellite above latitude {d.plat} is not geostationary; "
                         "PROJ and CF know the view from the equator only")


def axis_scale(d: Any) -> float:
    """CF axis units per projection unit: metres per 100 km unit (times
    sqrt 2 for the library's scaled Mollweide), radians per unit for the
    satellite view, 1 (degrees) for latitude-longitude."""
    code = _map_projection(d)
    if code == LL:
        return 1.0
    if code == MO:
        return UNIT_M * math.sqrt(2.0)
    if code == SAT:
        _check_satellite(d)
        return 1.0 / float(np.float32(_sat_radius(d)))
    return UNIT_M


def _earth(d: Any) -> str:
    return f"+R={EARTH_RADIUS_M:.0f}"


def proj4(d: Any) -> str:
    """The domain's PROJ string in metres (degrees for latitude-longitude:
    an equidistant cylinder of radius 180/pi)."""
    code = _map_projection(d)
    lon0 = _num(d.plon)
    if code == PS:
        pole = "90" if _hemisphere(d) > 0 else "-90"
        ts = _ps_true_latitude(d)
        if ts * _hemisphere(d) < 0:
            # A true latitude in the other hemisphere: the scale at the pole
            # is (1 - sin|ts|) / 2, which PROJ takes as a scale factor.
            k0 = (1.0 + _hemisphere(d) * math.sin(math.radians(float(np.float32(ts))))) / 2.0
            return f"+proj=stere +lat_0={pole} +k_0={k0!r} +lon_0={lon0} {_earth(d)}"
        return f"+proj=stere +lat_0={pole} +lat_ts={_num(ts)} +lon_0={lon0} {_earth(d)}"
    if code == LL:
        return f"+proj=eqc +lon_0={lon0} +R={180.0 / math.pi!r}"
    if code == ME:
        return f"+proj=merc +lon_0={lon0} {_earth(d)}"
    if code == LC:
        p1, p2 = _lambert_parallels(d)
        pole = "90" if _hemisphere(d) > 0 else "-90"
        return f"+proj=lcc +lat_0={pole} +lat_1={_num(p1)} +lat_2={_num(p2)} +lon_0={lon0} {_earth(d)}"
    if code in (OR, GN, LA):
        name = {OR: "ortho", GN: "gnom", LA: "laea"}[code]
        return f"+proj={name} +lat_0={_num(d.plat)} +lon_0={lon0} {_earth(d)}"
    if code == MO:
        return f"+proj=moll +lon_0={lon0} {_earth(d)}"
    _check_satellite(d)
    return f"+proj=geos +h={_sat_height_m(d)!r} +lon_0={lon0} {_earth(d)}"


def crs(d: Any) -> Any:
    """The domain's pyproj CRS (geographic on the sphere for
    latitude-longitude)."""
    pyproj = require("pyproj", "qmx.Domain.crs")
    if _map_projection(d) == LL:
        return pyproj.CRS.from_proj4(f"+proj=longlat +R={EARTH_RADIUS_M:.0f} +no_defs +type=crs")
    return pyproj.CRS.from_proj4(proj4(d) + " +units=m +no_defs +type=crs")


def to_cf(d: Any) -> Dict[str, Any]:
    """CF grid-mapping attributes of the domain's projection."""
    code = _map_projection(d)
    lon0 = float(np.float32(d.plon))
    if code == SAT:
        _check_satellite(d)
    earth: Dict[str, Any] = {"earth_radius": EARTH_RADIUS_M}
    if code in (GN, MO):
        pyproj = require("pyproj", f"the CF form of the {_NAME[code]} projection (crs_wkt)")
        wkt = pyproj.CRS.from_proj4(proj4(d) + " +units=m +no_defs +type=crs").to_wkt()
        return {"crs_wkt": wkt, **earth}
    if code == LL:
        return {"grid_mapping_name": "latitude_longitude", **earth}
    if code == PS:
        hemi = _hemisphere(d)
        ts = float(np.float32(_ps_true_latitude(d)))
        attrs: Dict[str, Any] = {"grid_mapping_name": "polar_stereographic",
                                 "latitude_of_projection_origin": 90.0 * hemi,
                                 # Both names of the central meridian: the older
                                 # is the one most readers (pyproj among them) know.
                                 "straight_vertical_longitude_from_pole": lon0,
                                 "longitude_of_projection_origin": lon0}
        if ts * hemi < 0:
            attrs["scale_factor_at_projection_origin"] = (1.0 + hemi * math.sin(math.radians(ts))) / 2.0
        else:
            attrs["standard_parallel"] = ts
    elif code == ME:
        attrs = {"grid_mapping_name": "mercator", "longitude_of_projection_origin": lon0,
                 "standard_parallel": 0.0}
    elif code == LC:
        p1, p2 = _lambert_parallels(d)
        attrs = {"grid_mapping_name": "lambert_conformal_conic",
                 "standard_parallel": [float(np.float32(p1)), float(np.float32(p2))],
                 "longitude_of_central_meridian": lon0,
                 "latitude_of_projection_origin": 90.0 * _hemisphere(d)}
    elif code in (OR, LA):
        attrs = {"grid_mapping_name": "orthographic" if code == OR else "lambert_azimuthal_equal_area",
                 "latitude_of_projection_origin": float(np.float32(d.plat)),
                 "longitude_of_projection_origin": lon0}
    else:
        _check_satellite(d)
        attrs = {"grid_mapping_name": "geostationary", "latitude_of_projection_origin": 0.0,
                 "longitude_of_projection_origin": lon0, "perspective_point_height": _sat_height_m(d),
                 "sweep_angle_axis": "y"}
    attrs.update(false_easting=0.0, false_northing=0.0)
    attrs.update(earth)
    return attrs


def grid_coordinates(d: Any) -> Tuple[np.ndarray, np.ndarray]:
    """1-D x (nx) and y (ny) of the grid's columns and rows, in CF units
    (see the module), in grid order: y from the top row (gy = 0) down."""
    code = _map_projection(d)
    scale = axis_scale(d)
    gx = np.arange(d.nx, dtype=np.float64)
    gy = np.arange(d.ny, dtype=np.float64)
    x, _ = d.grid_to_proj(gx, np.zeros_like(gx))
    _, y = d.grid_to_proj(np.zeros_like(gy), gy)
    x = np.asarray(x, dtype=np.float64) * scale
    y = np.asarray(y, dtype=np.float64) * scale
    if code == LL:
        x = x + float(np.float32(d.plon))
    return x, y


def axis_attrs(d: Any) -> Tuple[Dict[str, str], Dict[str, str]]:
    """CF attributes of the x and y coordinate variables."""
    code = _map_projection(d)
    if code == LL:
        return ({"standard_name": "longitude", "units": "degrees_east", "axis": "X"},
                {"standard_name": "latitude", "units": "degrees_north", "axis": "Y"})
    if code == SAT:
        return ({"standard_name": "projection_x_angular_coordinate", "units": "radian", "axis": "X"},
                {"standard_name": "projection_y_angular_coordinate", "units": "radian", "axis": "Y"})
    return ({"standard_name": "projection_x_coordinate", "units": "m", "axis": "X"},
            {"standard_name": "projection_y_coordinate", "units": "m", "axis": "Y"})


# ---- Inward: CF attributes and PROJ parameters to a domain text -------------

class _Spec:
    """A projection as the library would hold it, with the false origin and
    the grid's offset of the CF/PROJ coordinates from the library's."""

    def __init__(self, code: int, plat: float = 0.0, plon: float = 0.0,
                 params: Sequence[Optional[float]] = (), ellipsoid: bool = False,
                 false_easting: float = 0.0, false_northing: float = 0.0,
                 origin_lat: Optional[float] = None) -> None:
        self.code = code
        self.plat = plat
        self.plon = (plon + 180.0) % 360.0 - 180.0 if abs(plon) > 180.0 else plon
        self.params = list(params)
        self.ellipsoid = ellipsoid
        self.fe = false_easting
        self.fn = false_northing
        self.origin_lat = origin_lat  # Lambert: the latitude the CF y counts from

    def keyword(self) -> str:
        parts = [_KEYWORD[self.code]] + (["e"] if self.ellipsoid else [])
        parts += [_num(self.plat), _num(self.plon)]
        parts += ["" if p is None else _num(p) for p in self.params]
        while parts[-1] == "":
            parts.pop()
        return ":".join(parts)


def _get(attrs: Mapping[str, Any], *names: str, default: Any = None) -> Any:
    for name in names:
        if name in attrs and attrs[name] is not None:
            value = attrs[name]
            if isinstance(value, np.ndarray) and value.size == 1:
                value = value.reshape(()).item()
            return value
    return default


def _finite(name: str, value: Any) -> float:
    try:
        v = float(value)
    except (TypeError, ValueError):
        raise ValueError(f"{name} = {value!r} is not a number") from None
    if not math.isfinite(v):
        raise ValueError(f"{name} = {value!r} is not a finite number")
    return v


def _check_earth(a: Optional[float], b: Optional[float], rf: Optional[float], code: int,
                 tolerance: float) -> bool:
    """False for the library's sphere (no ellipsoid option); ValueError for
    any other figure of the earth."""
    if a is None:
        raise ValueError("no figure of the earth (earth_radius or semi_major_axis): the library's earth "
                         f"is a sphere of radius {EARTH_RADIUS_M:.0f} m, and a missing one would be "
                         "taken as WGS 84 by other readers")
    if b is None and rf not in (None, 0.0):
        b = a - a / rf
    if b is None or abs(a - b) <= 1e-3:
        if abs(a - EARTH_RADIUS_M) <= tolerance:
            return False
        raise ValueError(f"a sphere of radius {a!r} m: the library's earth is a sphere of radius "
                         f"{EARTH_RADIUS_M:.0f} m (radius_tolerance={tolerance} m)")
    raise ValueError(f"the ellipsoid a = {a!r} m, b = {b!r} m: the library's earth is a sphere "
                     f"of radius {EARTH_RADIUS_M:.0f} m")


def spec_from_cf(attrs: Mapping[str, Any], radius_tolerance: float = 0.5) -> _Spec:
    """The library's projection for CF grid-mapping attributes."""
    name = _get(attrs, "grid_mapping_name")
    if name is None:
        if _get(attrs, "crs_wkt", "spatial_ref") is not None:
            pyproj = require("pyproj", "reading a CF grid mapping given as crs_wkt alone")
            return spec_from_proj(pyproj.CRS.from_wkt(_get(attrs, "crs_wkt", "spatial_ref")).to_dict(),
                                  radius_tolerance)
        raise ValueError("the CF attributes have no grid_mapping_name (and no crs_wkt)")
    name = str(name)
    if name == "rotated_latitude_longitude":
        raise ValueError("a rotated pole (rotated_latitude_longitude): the library's latitude-longitude "
                         "projection has its pole at the earth's pole")
    codes = {"polar_stereographic": PS, "latitude_longitude": LL, "mercator": ME,
             "lambert_conformal_conic": LC, "orthographic": OR, "lambert_azimuthal_equal_area": LA,
             "geostationary": SAT}
    if name not in codes:
        raise ValueError(f"the CF grid mapping {name!r} is none of the library's projections")
    code = codes[name]
    a = _get(attrs, "earth_radius", "semi_major_axis")
    b = _get(attrs, "semi_minor_axis")
    rf = _get(attrs, "inverse_flattening")
    ellipsoid = _check_earth(None if a is None else _finite("semi_major_axis", a),
                             None if b is None else _finite("semi_minor_axis", b),
                             None if rf is None else _finite("inverse_flattening", rf), code,
                             radius_tolerance)
    pm = _get(attrs, "longitude_of_prime_meridian", default=0.0)
    if _finite("longitude_of_prime_meridian", pm) != 0.0:
        raise ValueError(f"the prime meridian at {pm} degrees: the library counts longitude from Greenwich")
    fe = _finite("false_easting", _get(attrs, "false_easting", default=0.0))
    fn = _finite("false_northing", _get(attrs, "false_northing", default=0.0))
    lat0 = _finite("latitude_of_projection_origin", _get(attrs, "latitude_of_projection_origin", default=0.0))
    lon0 = _finite("longitude_of_projection_origin",
                   _get(attrs, "longitude_of_projection_origin", "straight_vertical_longitude_from_pole",
                        "longitude_of_central_meridian", default=0.0))
    k0 = _get(attrs, "scale_factor_at_projection_origin")
    sp = _get(attrs, "standard_parallel")
    sps = [] if sp is None else [_finite("standard_parallel", v) for v in np.atleast_1d(sp)]
    if code == LL:
        return _Spec(LL)
    if code == PS:
        if abs(lat0) != 90.0:
            raise ValueError(f"polar stereographic with latitude_of_projection_origin {lat0}: only a pole (+-90)")
        lon0 = _finite("straight_vertical_longitude_from_pole",
                       _get(attrs, "straight_vertical_longitude_from_pole", "longitude_of_projection_origin",
                            default=0.0))
        return _Spec(PS, lat0, lon0, [_ps_param(lat0, sps[0] if sps else None, k0)], False, fe, fn)
    if code == ME:
        _unit_scale("Mercator", sps, k0)
        return _Spec(ME, 0.0, lon0, [], False, fe, fn)
    if code == LC:
        lon0 = _finite("longitude_of_central_meridian",
                       _get(attrs, "longitude_of_central_meridian", "longitude_of_projection_origin", default=0.0))
        if not sps:
            raise ValueError("lambert_conformal_conic without standard_parallel")
        if k0 is not None and _finite("scale_factor_at_projection_origin", k0) != 1.0:
            raise ValueError(f"a Lambert conformal scale factor of {k0}: the library's cone is true at "
                             "its standard latitudes")
        p1, p2 = (sps[0], sps[0]) if len(sps) == 1 else (sps[0], sps[1])
        pole = -90.0 if (p1 + p2) < 0 else 90.0
        return _Spec(LC, pole, lon0, [p1, p2], False, fe, fn, origin_lat=lat0)
    if code in (OR, LA):
        return _Spec(code, lat0, lon0, [], False, fe, fn)
    # geostationary
    h = _finite("perspective_point_height", _get(attrs, "perspective_point_height"))
    sweep = _get(attrs, "sweep_angle_axis")
    fixed = _get(attrs, "fixed_angle_axis")
    if sweep is None and fixed is not None:
        sweep = "y" if str(fixed).lower() == "x" else "x"
    if sweep is not None and str(sweep).lower() != "y":
        raise ValueError(f"a geostationary view with sweep_angle_axis {sweep!r}: the library's satellite "
                         "view scans with sweep axis y (as Meteosat), not x (as GOES)")
    if lat0 != 0.0:
        raise ValueError(f"a geostationary view with latitude_of_projection_origin {lat0}: only 0")
    return _Spec(SAT, 0.0, lon0, [(h + EARTH_RADIUS_M) / UNIT_M, 1.0], ellipsoid, fe, fn)


def _ps_param(lat0: float, ts: Optional[float], k0: Any) -> float:
    hemi = 1.0 if lat0 > 0 else -1.0
    if ts is not None:
        return ts
    if k0 is None:
        return 90.0 * hemi
    k = _finite("scale_factor_at_projection_origin", k0)
    if not 0.0 <= k <= 1.0:
        raise ValueError(f"a polar stereographic scale factor of {k}: the library's true latitude gives "
                         "scale factors at the pole from 0 to 1")
    # The library's scale at the pole is (1 - s sin ts) / 2 with s = -1 in
    # the north: sin ts = hemi (2 k - 1).
    return math.degrees(math.asin(hemi * (2.0 * k - 1.0)))


def _unit_scale(what: str, sps: Sequence[float], k0: Any) -> None:
    if sps and sps[0] != 0.0:
        raise ValueError(f"a {what} projection true at latitude {sps[0]}: the library's is true at the equator")
    if k0 is not None and _finite("scale_factor_at_projection_origin", k0) != 1.0:
        raise ValueError(f"a {what} scale factor of {k0}: the library's is 1 at the equator")


def spec_from_proj(params: Mapping[str, Any], radius_tolerance: float = 0.5) -> _Spec:
    """The library's projection for PROJ parameters (pyproj CRS.to_dict())."""
    proj = params.get("proj")
    if proj in ("ob_tran",) or "o_lat_p" in params:
        raise ValueError("a rotated pole (ob_tran): the library's latitude-longitude projection has its pole "
                         "at the earth's pole")
    codes = {"stere": PS, "longlat": LL, "latlong": LL, "lonlat": LL, "latlon": LL, "merc": ME, "lcc": LC,
             "ortho": OR, "gnom": GN, "moll": MO, "laea": LA, "geos": SAT}
    if proj not in codes:
        raise ValueError(f"the PROJ projection {proj!r} is none of the library's projections")
    code = codes[proj]
    a = params.get("R", params.get("a"))
    b = params.get("b")
    rf = params.get("rf")
    if a is None and ("ellps" in params or "datum" in params):
        raise ValueError(f"the ellipsoid {params.get('ellps', params.get('datum'))}: the library has a sphere "
                         f"of radius {EARTH_RADIUS_M:.0f} m")
    ellipsoid = _check_earth(None if a is None else float(a), None if b is None else float(b),
                             None if rf is None else float(rf), code, radius_tolerance)
    if float(params.get("pm", 0.0) or 0.0) != 0.0:
        raise ValueError(f"the prime meridian at {params['pm']}: the library counts longitude from Greenwich")
    units = params.get("units", "m")
    if code != LL and (units != "m" or float(params.get("to_meter", 1.0)) != 1.0):
        raise ValueError(f"projection units {units!r}: give the CRS in metres")
    fe = float(params.get("x_0", 0.0))
    fn = float(params.get("y_0", 0.0))
    lat0 = float(params.get("lat_0", 0.0))
    lon0 = float(params.get("lon_0", 0.0))
    k0 = params.get("k_0", params.get("k"))
    if code == LL:
        return _Spec(LL)
    if code == PS:
        if abs(lat0) != 90.0:
            raise ValueError(f"a stereographic projection centred at latitude {lat0}: only the polar one")
        ts = params.get("lat_ts")
        return _Spec(PS, lat0, lon0, [_ps_param(lat0, None if ts is None else float(ts), k0)], False, fe, fn)
    if code == ME:
        ts = params.get("lat_ts")
        _unit_scale("Mercator", [] if ts is None else [float(ts)], k0)
        return _Spec(ME, 0.0, lon0, [], False, fe, fn)
    if code == LC:
        p1 = float(params.get("lat_1", lat0))
        p2 = float(params.get("lat_2", p1))
        if k0 is not None and float(k0) != 1.0:
            raise ValueError(f"a Lambert conformal scale factor of {k0}: the library's cone is true at "
                             "its standard latitudes")
        pole = -90.0 if (p1 + p2) < 0 else 90.0
        return _Spec(LC, pole, lon0, [p1, p2], False, fe, fn, origin_lat=lat0)
    if code in (OR, GN, LA, MO):
        return _Spec(code, 0.0 if code == MO else lat0, lon0, [], False, fe, fn)
    if params.get("sweep", "y") != "y":
        raise ValueError(f"a geostationary view with sweep {params.get('sweep')!r}: the library's satellite "
                         "view scans with sweep axis y (as Meteosat), not x (as GOES)")
    if lat0 != 0.0:
        raise ValueError(f"a geostationary view centred at latitude {lat0}: only 0")
    h = float(params["h"])
    return _Spec(SAT, 0.0, lon0, [(h + EARTH_RADIUS_M) / UNIT_M, 1.0], ellipsoid, fe, fn)


def _regular(name: str, values: Any) -> Tuple[float, float, int]:
    """First value, spacing and count of a regular 1-D axis."""
    v = np.asarray(values, dtype=np.float64)
    if v.ndim != 1 or v.size == 0:
        raise ValueError(f"{name} must be a 1-D coordinate with at least one value, not of shape {v.shape}: "
                         "the library's grids are regular")
    if not np.all(np.isfinite(v)):
        raise ValueError(f"{name} holds values that are not finite numbers")
    if v.size == 1:
        return float(v[0]), 0.0, 1
    steps = np.diff(v)
    step = (v[-1] - v[0]) / (v.size - 1)
    if step == 0.0:
        raise ValueError(f"{name} does not change: no grid spacing")
    # Coordinates written as 32-bit floats are regular to a few of their
    # units in the last place.
    tol = 1e-4 * abs(step) + 8 * np.finfo(np.float32).eps * float(np.max(np.abs(v)))
    worst = float(np.max(np.abs(steps - step)))
    if worst > tol:
        raise ValueError(f"an irregular grid: the spacing of {name} varies by {worst:.6g} about {step:.6g}; "
                         "the library's grids are regular")
    return float(v[0]), float(step), int(v.size)


def domain_text(spec: _Spec, x: Any, y: Any, make: Any, units: Optional[str] = None) -> str:
    """The domain text of the grid x, y (CF units, see the module; `units`
    names another: "m", "km", "radian", "degrees") on `spec`'s projection.
    `make` builds a domain from a text (qmx.Domain)."""
    x0, sx, nx = _regular("x", x)
    y0, sy, ny = _regular("y", y)
    code = spec.code
    keyword = spec.keyword()
    # Library units per CF unit.
    if code == LL:
        per = 1.0
        if units not in (None, "degrees", "degrees_east", "degrees_north", "degree"):
            raise ValueError(f"latitude-longitude coordinates in {units!r}: give degrees")
    else:
        metres = {None: 1.0, "m": 1.0, "metre": 1.0, "meter": 1.0, "metres": 1.0, "meters": 1.0,
                  "km": 1000.0}
        if code == SAT:
            radius = float(np.float32(spec.params[0]))
            h = radius * UNIT_M - EARTH_RADIUS_M
            if units in (None, "radian", "radians", "rad"):
                per = radius
            elif units in metres:
                per = metres[units] / h * radius  # PROJ's geos metres: angle times h
            else:
                raise ValueError(f"geostationary coordinates in {units!r}: give radians or metres")
        else:
            if units not in metres:
                raise ValueError(f"projection coordinates in {units!r}: give metres or km")
            per = metres[units] / (UNIT_M * (math.sqrt(2.0) if code == MO else 1.0))
    fe, fn = spec.fe * (1.0 if units != "km" else 1e-3), spec.fn * (1.0 if units != "km" else 1e-3)
    xs = [(x0 - fe) * per, (x0 + (nx - 1) * sx - fe) * per]
    ys = [(y0 - fn) * per, (y0 + (ny - 1) * sy - fn) * per]
    if code == LL:
        # The grid's own central meridian, so that it never crosses the
        # projection's date line.
        spec.plon = float(np.float32((xs[0] + xs[1]) / 2.0))
        keyword = spec.keyword()
        xs = [v - spec.plon for v in xs]
    probe = make(f"{keyword},{_num(spec.plat if code in (PS, LC, OR, LA, GN) else 0.0)},{_num(spec.plon)},1,1,1,1")
    if code == LC and spec.origin_lat is not None:
        # CF's y counts from the origin latitude; the library's from the pole.
        _, yorig = probe.earth_to_proj(spec.origin_lat, spec.plon)
        if not math.isfinite(yorig):
            raise ValueError(f"the Lambert origin latitude {spec.origin_lat} is not on the cone")
        ys = [v + float(yorig) for v in ys]
    xc = (xs[0] + xs[1]) / 2.0
    yc = (ys[0] + ys[1]) / 2.0
    clat, clon = probe.proj_to_earth(xc, yc)
    if not (math.isfinite(clat) and math.isfinite(clon)):
        raise ValueError(f"the grid's centre ({xc * UNIT_M:.6g} m, {yc * UNIT_M:.6g} m from the projection's "
                         f"origin, false easting {spec.fe} and northing {spec.fn} removed) is not on the earth: "
                         "the false easting/northing do not fit the grid")
    dx = abs(sx * per) if nx > 1 else 1.0
    dy = abs(sy * per) if ny > 1 else 1.0
    text = f"{keyword},{_num(clat)},{_num(clon)},{nx},{ny},{_num(dx)},{_num(dy)}"
    d = make(text)
    # The library places the grid around the converted centre: check that
    # its corner lands where the coordinates say, within a hundredth of a
    # grid length (the centre goes through 32-bit latitude and longitude).
    left, top = min(xs), max(ys)
    cx, cy = d.grid_to_proj(0.0, 0.0)
    off = max(abs(float(cx) - left) / dx, abs(float(cy) - top) / dy)
    if not off < 0.01:
        raise ValueError(f"the grid cannot be placed: its upper-left point comes {off:.3g} grid lengths from "
                         f"where x and y put it (the false easting/northing do not fit)")
    return text


# Keywords of the diagram frames, for texts made from records.
_FRAME_KEYWORD = {20: "xy", 22: "xlogy", 23: "hodo", 24: "cat", 25: "xp", 40: "skewt", 41: "stuve",
                  42: "ema", 43: "teph", 44: "rteph", 50: "zoom", 99: "pix"}


def record_text(fields: Mapping[str, Any]) -> Optional[str]:
    """A field-form text that decodes into exactly this record (every real
    written as the shortest text of its 32-bit value), or None when no text
    gives it (a param5, a missing centre or grid)."""
    code = fields["proj"]
    keyword = _KEYWORD.get(code) or _FRAME_KEYWORD.get(code)
    if keyword is None or fields.get("param5") is not None:
        return None
    if any(fields[k] is None for k in ("clat", "clon", "nx", "ny", "dx", "dy")):
        return None
    parts = [keyword] + (["e"] if fields["ellipsoid"] else [])
    parts += ["" if fields[k] is None else _num(fields[k])
              for k in ("plat", "plon", "param1", "param2", "param3", "param4")]
    while parts[-1] == "":
        parts.pop()
    if parts[-1] == "e":  # "ps:e" would read as plon 0
        return None
    return (":".join(parts) + "," + ",".join(
        [_num(fields["clat"]), _num(fields["clon"]), str(fields["nx"]), str(fields["ny"]),
         _num(fields["dx"]), _num(fields["dy"])]))
