import math
import os
import subprocess
import threading

import pytest

import qmx

from conftest import COMMAND_DIR, COMMAND_ENV

np = pytest.importorskip("numpy")

# One domain of every projection family, as domain texts.
DOMAINS = [
    "ps,40,-100,25,17,1.2,1.2",
    "ps,-60,0,30,30,1,1",
    "lc,40,-95,50,40,0.8,0.8",
    "me,20,-60,40,30,1,1",
    "ll,45,10,37,25,1,1",
    "or,45,10,40,40,1,1",
    "gn,45,10,40,40,0.5,0.5",
    "mo,0,0,60,30,3,3",
    "la,60,20,40,40,1,1",
    "ne",
    "id:DEN",
]

POINTS = [(40.0, -100.0), (39.85, -104.66), (45.5, 12.25), (-33.9, 151.2), (61.2, -149.9), (0.0, 0.0)]


def dezevir(domain, conversion, a, b):
    exe = os.environ.get("QMX_DEZEVIR")
    if not exe:
        pytest.skip("QMX_DEZEVIR not set")
    out = subprocess.run([exe, "-pd", domain, conversion, f"{a!r},{b!r}"], capture_output=True, text=True,
                         check=True, cwd=COMMAND_DIR, env=COMMAND_ENV).stdout.split()
    return [float(v) for v in out[-1].split(",")]


def same(value, expected):
    if expected == -9999.0:
        return math.isnan(value)
    return value == pytest.approx(expected, abs=1e-4, rel=1e-5)


@pytest.mark.parametrize("text", DOMAINS)
def test_agrees_with_the_command(text):
    d = qmx.Domain(text)
    for lat, lon in POINTS:
        x, y = d.earth_to_proj(lat, lon)
        assert same(x, dezevir(text, "earth2proj", lat, lon)[0])
        gx, gy = d.earth_to_grid(lat, lon)
        ex = dezevir(text, "earth2grid", lat, lon)
        assert same(gx, ex[0]) and same(gy, ex[1])
        if not math.isnan(x):
            back = dezevir(text, "proj2earth", x, y)
            got = d.proj_to_earth(x, y)
            assert same(got[0], back[0]) and same(got[1], back[1])
    for g in [(0.0, 0.0), (3.5, 7.25), (float(d.nx - 1), float(d.ny - 1))]:
        ex = dezevir(text, "grid2earth", *g)
        got = d.grid_to_earth(*g)
        assert same(got[0], ex[0]) and same(got[1], ex[1])


@pytest.mark.parametrize("text", DOMAINS)
def test_arrays_match_scalars_bit_for_bit(text):
    d = qmx.Domain(text)
    rng = np.random.default_rng(7)
    lat = rng.uniform(-89, 89, 200).astype(np.float32)
    lon = rng.uniform(-180, 180, 200).astype(np.float32)
    for name in ("earth_to_proj", "earth_to_grid"):
        ax, ay = getattr(d, name)(lat, lon)
        assert ax.dtype == np.float32 and ax.shape == lat.shape
        wide = getattr(d, name)(lat.astype(np.float64), lon.astype(np.float64))
        assert wide[0].dtype == np.float64
        np.testing.assert_array_equal(wide[0], ax.astype(np.float64))
        lists = getattr(d, name)(lat.tolist(), lon.tolist())
        for i in range(0, 200, 17):
            sx, sy = getattr(d, name)(float(lat[i]), float(lon[i]))
            for got, want in ((ax[i], sx), (ay[i], sy), (lists[0][i], sx)):
                assert (math.isnan(got) and math.isnan(want)) or got == want


def test_shapes_kinds_and_nan():
    d = qmx.Domain("ps,40,-100,25,17,1.2,1.2")
    grid = np.zeros((3, 4))
    x, y = d.grid_to_proj(grid, grid)
    assert x.shape == (3, 4)
    assert isinstance(d.earth_to_proj(40, -100)[0], float)
    assert isinstance(d.earth_to_proj([40], [-100])[0], list)
    # A NaN input is a missing input: its result is NaN, never -9999.
    lat, lon = d.proj_to_earth(np.array([np.nan, 0.0]), np.array([0.0, 0.0]))
    assert math.isnan(lat[0]) and not math.isnan(lat[1])
    # The far side of an orthographic globe has no image: NaN, not -9999.
    x, y = qmx.Domain("or,45,10,40,40,1,1").earth_to_proj([-45.0, 45.0], [-170.0, 10.0])
    assert math.isnan(x[0]) and math.isnan(y[0])
    assert x[1] == pytest.approx(0.0, abs=1e-9) and y[1] == pytest.approx(0.0, abs=1e-9)
    # Inputs broadcast as NumPy's do; shapes that do not broadcast raise.
    with pytest.raises(ValueError):
        d.earth_to_proj([1.0, 2.0, 3.0], [1.0, 2.0])
    with pytest.raises(ValueError):
        d.earth_to_proj(np.zeros(3), np.zeros(2))
    # The caller's array is read, never written, NaN or not.
    lat32 = np.array([np.nan, 40.0], dtype=np.float32)
    d.earth_to_proj(lat32, np.array([-100.0, -100.0], dtype=np.float32))
    assert np.isnan(lat32[0]) and lat32[1] == 40.0


def test_fields_and_corners():
    d = qmx.Domain("ps,40,-100,25,17,1.2,1.2")
    assert (d.nx, d.ny, d.clat, d.clon) == (25, 17, 40.0, -100.0)
    assert d.fields["dx"] == pytest.approx(1.2)
    corners = d.corners
    assert len(corners) == 4
    for (lat, lon), g in zip(corners, [(0, 0), (24, 0), (0, 16), (24, 16)]):
        assert (lat, lon) == d.grid_to_earth(float(g[0]), float(g[1]))


def test_domains_interleave():
    a, b = qmx.Domain("ps,40,-100,25,17,1.2,1.2"), qmx.Domain("lc,40,-95,50,40,0.8,0.8")
    ra, rb = a.earth_to_grid(45.0, -90.0), b.earth_to_grid(45.0, -90.0)
    for _ in range(3):
        assert a.earth_to_grid(45.0, -90.0) == ra
        assert b.earth_to_grid(45.0, -90.0) == rb
    assert ra != rb


def test_threads():
    domains = [qmx.Domain(t) for t in DOMAINS[:5]]
    lat = np.linspace(20, 60, 500)
    lon = np.linspace(-120, -70, 500)
    want = [d.earth_to_grid(lat, lon) for d in domains]
    errors = []

    def work(k):
        for _ in range(20):
            got = domains[k].earth_to_grid(lat, lon)
            if not (np.array_equal(got[0], want[k][0], equal_nan=True)
                    and np.array_equal(got[1], want[k][1], equal_nan=True)):
                errors.append(k)

    threads = [threading.Thread(target=work, args=(k % 5,)) for k in range(10)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors


@pytest.mark.parametrize("text", ["", "nope", "ps,40", "ps,abc,-100,25,17,1,1", "id:NOWHERE", "ps,40\0x", "x" * 5000,
                                  "nope:region"])
def test_bad_domain_texts_raise_value_error(text):
    with pytest.raises(ValueError):
        qmx.Domain(text)


def test_bad_coordinates():
    d = qmx.Domain("ne")
    with pytest.raises(TypeError):
        d.earth_to_proj("a", "b")
    with pytest.raises(TypeError):
        qmx.Domain(42)
