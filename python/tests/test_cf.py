"""Domains as PROJ strings, pyproj CRSs and CF grid mappings, and back:
every map projection against PROJ, and model grids written as CF
attributes (as a netCDF file of model output carries them) read into
domains."""

import math
import pickle

import pytest

import qmx
import qmx.cf

np = pytest.importorskip("numpy")

# One domain per map projection (the southern and own-latitude variants
# where the projection has them).
MAPS = [
    "ps,40,-100,25,17,1.2,1.2",
    "ps:-60:140:-71,-70,140,25,17,1.2,1.2",
    "ps:-60:30:45,-70,30,25,17,1.2,1.2",  # true latitude in the other hemisphere
    "ll,0,20,73,37,5,5",
    "me,10,-60,25,17,2,2",
    "lc,40,-95,50,40,0.8,0.8",
    "lc:40:-100:33:45,40,-100,25,17,1,1",
    "or,40,-100,25,17,2,2",
    "gn,40,-100,25,17,1,1",
    "mo,0,-100,25,17,5,5",
    "la,40,-100,25,17,1,1",
    "sat:0:-75:421.61:1,30,-85,25,17,5,5",
]


def earth_points(d, n=300):
    rng = np.random.default_rng(5)
    gx = rng.uniform(0, d.nx - 1, n)
    gy = rng.uniform(0, d.ny - 1, n)
    lat, lon = d.grid_to_earth(gx, gy)
    keep = np.isfinite(lat) & (np.abs(lat) < 89.0)
    return lat[keep], lon[keep]


def cf_xy(d, lat, lon):
    """The domain's projection coordinates of earth points, in CF units."""
    x, y = d.earth_to_proj(lat, lon)
    s = qmx.cf.axis_scale(d)
    if d.proj == qmx.cf.LL:
        return (x + d.plon + 180.0) % 360.0 - 180.0, y
    return x * s, y * s


@pytest.mark.parametrize("text", MAPS)
def test_crs_from_cf_converts_like_the_domain(text):
    pyproj = pytest.importorskip("pyproj")
    d = qmx.Domain(text)
    lat, lon = earth_points(d)
    assert lat.size > 100
    x, y = cf_xy(d, lat, lon)
    for crs in (pyproj.CRS.from_cf(d.to_cf()), d.crs, pyproj.CRS(d.proj4)):
        t = pyproj.Transformer.from_crs(crs.geodetic_crs, crs, always_xy=True)
        px, py = t.transform(lon, lat)
        if d.proj == qmx.cf.SAT:  # CF geostationary: scan angles in radians
            h = d.to_cf()["perspective_point_height"]
            px, py = px / h, py / h
        if d.proj == qmx.cf.LL:
            px = (np.asarray(px) + (d.plon if crs.is_projected else 0.0) + 180.0) % 360.0 - 180.0
        size = max(abs(np.ptp(x)), abs(np.ptp(y)))
        np.testing.assert_allclose(px, x, rtol=0, atol=3e-6 * size + 1e-9)
        np.testing.assert_allclose(py, y, rtol=0, atol=3e-6 * size + 1e-9)


@pytest.mark.parametrize("text", MAPS)
def test_a_domain_comes_back_from_its_cf_form_and_its_crs(text):
    d = qmx.Domain(text)
    x, y = d.grid_coordinates()
    assert x.shape == (d.nx,) and y.shape == (d.ny,)
    back = [qmx.Domain.from_cf(d.to_cf(), x, y) if d.proj not in (qmx.cf.GN, qmx.cf.MO) else None]
    if qmx._optional.available("pyproj") is not None:
        back.append(qmx.Domain.from_crs(d.crs, x, y))
    for e in filter(None, back):
        # Domain(e.text) is e; it converts like d to a thousandth of a grid length.
        again = qmx.Domain(e.text)
        assert again == e
        lat, lon = earth_points(d)
        gx, gy = d.earth_to_grid(lat, lon)
        ex, ey = again.earth_to_grid(lat, lon)
        np.testing.assert_allclose(ex, gx, atol=1e-3)
        np.testing.assert_allclose(ey, gy, atol=1e-3)
        ex2, ey2 = e.grid_coordinates()
        np.testing.assert_allclose(ex2, x, rtol=1e-6, atol=1e-6 * np.ptp(x))
        np.testing.assert_allclose(ey2, y, rtol=1e-6, atol=1e-6 * np.ptp(y))


# Model grids as their files describe them (values of the published grids,
# on the library's sphere where the model's own earth differs by metres).
CONUS_LCC = {  # a 3 km Lambert conformal CONUS grid (1799 x 1059)
    "grid_mapping_name": "lambert_conformal_conic", "standard_parallel": 38.5,
    "longitude_of_central_meridian": 262.5, "latitude_of_projection_origin": 38.5,
    "false_easting": 0.0, "false_northing": 0.0, "earth_radius": 6371229.0,
}
CONUS_X = -2699020.1 + 3000.0 * np.arange(1799)
CONUS_Y = -1588806.2 + 3000.0 * np.arange(1059)

ARCTIC_PS = {  # a 25 km polar stereographic Arctic grid, true at 70 N, x and y in metres
    "grid_mapping_name": "polar_stereographic", "latitude_of_projection_origin": 90.0,
    "straight_vertical_longitude_from_pole": -45.0, "standard_parallel": 70.0,
    "false_easting": 0.0, "false_northing": 0.0, "semi_major_axis": 6371220.0,
    "inverse_flattening": 0.0,
}
ARCTIC_X = -3850000.0 + 12500.0 + 25000.0 * np.arange(304)
ARCTIC_Y = 5850000.0 - 12500.0 - 25000.0 * np.arange(448)

TROPICAL_MERC = {  # a 20 km Mercator grid over the tropical Atlantic, false origin at its corner
    "grid_mapping_name": "mercator", "longitude_of_projection_origin": -40.0, "standard_parallel": 0.0,
    "false_easting": 3000000.0, "false_northing": 1500000.0, "earth_radius": 6371220.0,
}
TROPICAL_X = 20000.0 * np.arange(301)
TROPICAL_Y = 20000.0 * np.arange(151)

GEOS_DISK = {  # a full disk of a satellite over 0 E scanning with sweep axis y, 3 km at nadir
    "grid_mapping_name": "geostationary", "latitude_of_projection_origin": 0.0,
    "longitude_of_projection_origin": 0.0, "perspective_point_height": 35785831.0,
    "sweep_angle_axis": "y", "earth_radius": 6371220.0,
}
GEOS_STEP = 3000.4 / 35785831.0
GEOS_X = GEOS_STEP * (np.arange(3712) - 1855.5)
GEOS_Y = GEOS_STEP * (1855.5 - np.arange(3712))


def truth(attrs, x, y, units=None):
    """Earth points of some grid points, by PROJ from the CF attributes."""
    pyproj = pytest.importorskip("pyproj")
    a = dict(attrs)
    a.setdefault("straight_vertical_longitude_from_pole", a.get("longitude_of_projection_origin", 0.0))
    crs = pyproj.CRS.from_cf(a)
    ix = np.array([len(x) // 5, len(x) // 3, len(x) // 2, 4 * len(x) // 5])
    iy = np.array([len(y) // 5, len(y) // 2, 2 * len(y) // 3, 4 * len(y) // 5])
    px, py = x[ix], y[iy]
    if a["grid_mapping_name"] == "geostationary":
        px, py = px * a["perspective_point_height"], py * a["perspective_point_height"]
    lon, lat = pyproj.Transformer.from_crs(crs, crs.geodetic_crs, always_xy=True).transform(px, py)
    return ix, iy, lat, lon


@pytest.mark.parametrize("attrs,x,y,kwargs", [
    (CONUS_LCC, CONUS_X, CONUS_Y, {"radius_tolerance": 10.0}),
    (ARCTIC_PS, ARCTIC_X, ARCTIC_Y, {}),
    (TROPICAL_MERC, TROPICAL_X, TROPICAL_Y, {}),
    (GEOS_DISK, GEOS_X, GEOS_Y, {}),
], ids=["lcc-conus", "ps-arctic", "merc-tropics", "geos-disk"])
def test_model_grids_become_domains(attrs, x, y, kwargs):
    d = qmx.Domain.from_cf(attrs, x, y, **kwargs)
    assert (d.nx, d.ny) == (len(x), len(y))
    assert qmx.Domain(d.text) == d
    ix, iy, lat, lon = truth(attrs, x, y)
    gx, gy = d.earth_to_grid(lat, lon)
    # The domain's grid counts rows from the top: y ascending in the file
    # means row j is gy = ny - 1 - j.
    rows = iy if y[0] > y[-1] else len(y) - 1 - iy
    tol = 0.02 if kwargs else 2e-3  # another sphere by 9 m: some metres over a continent
    np.testing.assert_allclose(gx, ix, atol=tol)
    np.testing.assert_allclose(gy, rows, atol=tol)


@pytest.mark.parametrize("attrs,x,y,kwargs,message", [
    (CONUS_LCC, CONUS_X, CONUS_Y, {}, "sphere of radius 6371229"),
    ({**GEOS_DISK, "earth_radius": None, "semi_major_axis": 6378169.0, "semi_minor_axis": 6356583.8},
     GEOS_X, GEOS_Y, {}, "ellipsoid a = 6378169"),
    ({**ARCTIC_PS, "semi_major_axis": 6378137.0, "inverse_flattening": 298.257223563}, ARCTIC_X, ARCTIC_Y, {},
     "ellipsoid"),
    ({**TROPICAL_MERC, "false_easting": 3e7}, TROPICAL_X, TROPICAL_Y, {}, "false easting/northing do not fit"),
    ({**TROPICAL_MERC, "standard_parallel": 20.0}, TROPICAL_X, TROPICAL_Y, {}, "true at latitude 20"),
    ({"grid_mapping_name": "rotated_latitude_longitude", "grid_north_pole_latitude": 40.0,
      "grid_north_pole_longitude": -170.0, "earth_radius": 6371220.0},
     np.arange(10.0), np.arange(10.0), {}, "rotated pole"),
    (ARCTIC_PS, np.r_[ARCTIC_X[:10], ARCTIC_X[10] + 7000.0], ARCTIC_Y, {}, "irregular grid"),
    (ARCTIC_PS, np.zeros((3, 3)), ARCTIC_Y, {}, "1-D"),
    ({**GEOS_DISK, "sweep_angle_axis": "x"}, GEOS_X, GEOS_Y, {}, "sweep_angle_axis 'x'"),
    ({"grid_mapping_name": "sinusoidal", "earth_radius": 6371220.0}, CONUS_X, CONUS_Y, {}, "sinusoidal"),
    ({k: v for k, v in ARCTIC_PS.items() if k not in ("semi_major_axis", "inverse_flattening")},
     ARCTIC_X, ARCTIC_Y, {}, "no figure of the earth"),
], ids=["other-sphere", "msg-ellipsoid", "wgs84-ps", "false-easting", "merc-lat-ts", "rotated", "irregular",
        "2-d", "goes-sweep", "sinusoidal", "no-earth"])
def test_what_the_library_cannot_express_is_named(attrs, x, y, kwargs, message):
    with pytest.raises(ValueError, match=message):
        qmx.Domain.from_cf(attrs, x, y, **kwargs)


def test_from_crs_reads_pyproj_crs_and_rotated_poles_are_refused():
    pyproj = pytest.importorskip("pyproj")
    d = qmx.Domain.from_crs("+proj=stere +lat_0=90 +lat_ts=70 +lon_0=-45 +R=6371220 +units=m",
                            ARCTIC_X, ARCTIC_Y)
    assert d == qmx.Domain.from_cf(ARCTIC_PS, ARCTIC_X, ARCTIC_Y)
    rotated = pyproj.CRS("+proj=ob_tran +o_proj=longlat +o_lat_p=40 +o_lon_p=-170 +R=6371220")
    with pytest.raises(ValueError, match="rotated pole"):
        qmx.Domain.from_crs(rotated, np.arange(5.0), np.arange(5.0))
    with pytest.raises(ValueError, match="ellipsoid WGS84"):
        qmx.Domain.from_crs("EPSG:3413", ARCTIC_X, ARCTIC_Y)


def test_domains_pickle_by_text_and_record_and_unpickle_equal():
    for text in MAPS + ["us", "skewt,-40,1050,10,10,80,-950"]:
        d = qmx.Domain(text)
        e = pickle.loads(pickle.dumps(d))
        assert e == d and e.text == d.text and hash(e) == hash(d)
    assert qmx.Domain("us") == qmx.Domain("ps,39,-97,25,17,2.3,2.3")
    assert qmx.Domain("us") != qmx.Domain("ne")
    # A text that no longer decodes here comes back from the record.
    d = qmx.Domain("ps,40,-100,25,17,1.2,1.2")
    e = qmx.domain._unpickle("no-such-region-here", tuple(d.fields[k] for k in qmx.domain.FIELDS))
    assert e == d


def test_diagrams_and_what_proj_lacks_have_no_crs():
    with pytest.raises(ValueError, match="no map projection"):
        qmx.Domain("skewt,-40,1050,10,10,80,-950").proj4
    with pytest.raises(ValueError, match="tangents of the scan angles"):
        qmx.Domain("sat,30,-85,25,17,5,5").to_cf()
    with pytest.raises(ValueError, match="ellipsoid option"):
        qmx.Domain("sat:e:0:-75:421.61:1,30,-85,25,17,5,5").proj4


def test_crs_names_pyproj_when_it_is_missing(monkeypatch):
    import builtins

    real = builtins.__import__

    def no_pyproj(name, *args, **kwargs):
        if name == "pyproj" or name.startswith("pyproj."):
            raise ImportError("No module named 'pyproj'")
        return real(name, *args, **kwargs)

    monkeypatch.setattr(builtins, "__import__", no_pyproj)
    monkeypatch.delitem(__import__("sys").modules, "pyproj", raising=False)
    with pytest.raises(ImportError, match="python3-pyproj"):
        qmx.Domain("ps,40,-100,25,17,1.2,1.2").crs
    # Everything else of CF works without it.
    assert qmx.Domain("ps,40,-100,25,17,1.2,1.2").to_cf()["grid_mapping_name"] == "polar_stereographic"
    assert not math.isnan(qmx.Domain.from_cf(ARCTIC_PS, ARCTIC_X, ARCTIC_Y).clat)
