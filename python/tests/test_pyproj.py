"""Agreement with PROJ (through pyproj) for every map projection, each with
its equivalent PROJ string: the projection plane in units of 100 km on a
sphere of radius 6371.22 km."""

import math

import pytest

import qmx

np = pytest.importorskip("numpy")
pyproj = pytest.importorskip("pyproj")

R_M = 6371220.0
SAT_RAD = 421.61  # default satellite distance from the earth's centre, 100 km

# (domain text, PROJ string, scale of PROJ's output to this library's units)
CASES = [
    ("ps,40,-100,25,17,1.2,1.2", "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-100 +R=6371220", 1e-5),
    ("ps,-60,30,30,30,1,1", "+proj=stere +lat_0=-90 +lat_ts=-60 +lon_0=30 +R=6371220", 1e-5),
    # x and y in degrees: an equidistant cylinder on a sphere of radius 180/pi.
    ("ll,45,10,37,25,1,1", f"+proj=eqc +lon_0=10 +R={180 / math.pi!r}", 1.0),
    ("me,20,-60,40,30,1,1", "+proj=merc +lon_0=-60 +R=6371220", 1e-5),
    ("lc,40,-95,50,40,0.8,0.8", "+proj=lcc +lat_1=30 +lat_2=60 +lat_0=90 +lon_0=-95 +R=6371220", 1e-5),
    ("or,45,10,40,40,1,1", "+proj=ortho +lat_0=45 +lon_0=10 +R=6371220", 1e-5),
    ("gn,45,10,40,40,0.5,0.5", "+proj=gnom +lat_0=45 +lon_0=10 +R=6371220", 1e-5),
    # The library's Mollweide is the usual one scaled by 1/sqrt 2.
    ("mo,0,0,60,30,3,3", f"+proj=moll +lon_0=0 +R={R_M / math.sqrt(2)!r}", 1e-5),
    ("la,60,20,40,40,1,1", "+proj=laea +lat_0=60 +lon_0=20 +R=6371220", 1e-5),
]


def points(d, n=400):
    """Earth points spread over the domain's grid."""
    rng = np.random.default_rng(11)
    gx = rng.uniform(0, d.nx - 1, n)
    gy = rng.uniform(0, d.ny - 1, n)
    lat, lon = d.grid_to_earth(gx, gy)
    keep = ~np.isnan(lat) & (np.abs(lat) < 89.0)
    return lat[keep], lon[keep]


@pytest.mark.parametrize("text,proj,scale", CASES)
def test_forward_and_inverse_agree_with_proj(text, proj, scale):
    d = qmx.Domain(text)
    lat, lon = points(d)
    assert lat.size > 50
    p = pyproj.Proj(proj + " +units=m +no_defs")
    px, py = p(lon, lat)
    x, y = d.earth_to_proj(lat, lon)
    size = max(d.nx * d.dx, d.ny * d.dy)
    tol = 2e-6 * size + 1e-4 * (1 if scale == 1.0 else 0)
    np.testing.assert_allclose(x, px * scale, rtol=2e-5, atol=tol)
    np.testing.assert_allclose(y, py * scale, rtol=2e-5, atol=tol)
    blat, blon = d.proj_to_earth(x, y)
    ilon, ilat = p(x / scale, y / scale, inverse=True)
    np.testing.assert_allclose(blat, ilat, atol=2e-3)
    np.testing.assert_allclose(blon, ilon, atol=2e-3)


def test_satellite_scan_angles_agree_with_proj_geos():
    # The library gives tangents of the two scan angles times the distance
    # from the earth's centre; PROJ's geostationary view gives the angles
    # times the height above the surface, east-west scan first (sweep y).
    d = qmx.Domain("sat,0,-75,40,40,10,10")
    h = SAT_RAD * 1e5 - R_M
    p = pyproj.Proj(f"+proj=geos +h={h!r} +lon_0=-75 +sweep=y +R=6371220 +units=m +no_defs")
    lat = np.array([0.0, 30.0, -40.0, 10.0, 55.0])
    lon = np.array([-75.0, -60.0, -100.0, -20.0, -75.0])
    px, py = p(lon, lat)
    x, y = d.earth_to_proj(lat, lon)
    np.testing.assert_allclose(x, np.tan(px / h) * SAT_RAD, rtol=2e-5, atol=1e-3)
    np.testing.assert_allclose(y, np.tan(py / h) * SAT_RAD, rtol=2e-5, atol=1e-3)
