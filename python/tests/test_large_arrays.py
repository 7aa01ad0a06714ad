"""Large calls: one call of 300,000 points is split across threads (as
many as QMX_THREADS allows), each with its own part of the iteration. The
bits must be those of small calls and of the per-point forms whatever the
split, for float32 inputs (handed over without a copy) and float64 inputs
(cast in the iterator's buffers), with NaN inputs and points off the map
scattered through."""

import math

import pytest

import qmx

np = pytest.importorskip("numpy")

N = 300_000
SMALL = 4_999  # the chunk of the small calls: no divisor of N, below any split
STEP = 97  # every so many points compared with the per-point form

# Projection families with block kernels of their own, a region with its
# own grid, and a globe whose far side has no image.
DOMAINS = ["ps,40,-100,25,17,1.2,1.2", "lc,40,-95,50,40,0.8,0.8", "mo,0,0,60,30,3,3",
           "or,45,10,40,40,1,1", "la,60,20,40,40,1,1", "ne"]


def same_bits(a, b):
    a, b = np.asarray(a), np.asarray(b)
    return a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == b.tobytes()


def chunked(fn, *args):
    parts = [fn(*(a[i:i + SMALL] for a in args)) for i in range(0, N, SMALL)]
    if isinstance(parts[0], tuple):
        return tuple(np.concatenate(p) for p in zip(*parts))
    return np.concatenate(parts)


def earth_points(dtype):
    rng = np.random.default_rng(18)
    lat = rng.uniform(-89.9, 89.9, N)
    lon = rng.uniform(-200.0, 200.0, N)
    lat[rng.integers(0, N, 300)] = np.nan
    lon[rng.integers(0, N, 300)] = np.nan
    return lat.astype(dtype), lon.astype(dtype)


@pytest.mark.parametrize("threads", ["1", "4"])
@pytest.mark.parametrize("dtype", [np.float32, np.float64])
@pytest.mark.parametrize("text", DOMAINS)
def test_a_large_conversion_gives_the_bits_of_small_calls_and_of_points(monkeypatch, text, dtype, threads):
    monkeypatch.setenv("QMX_THREADS", threads)
    d = qmx.Domain(text)
    lat, lon = earth_points(dtype)
    x, y = d.earth_to_proj(lat, lon)
    assert x.dtype == dtype and x.shape == (N,)
    sx, sy = chunked(d.earth_to_proj, lat, lon)
    assert same_bits(x, sx) and same_bits(y, sy)
    assert np.isnan(x).any() and not np.isnan(x).all()
    # The way back from the results, NaNs included.
    blat, blon = d.proj_to_earth(x, y)
    clat, clon = chunked(d.proj_to_earth, x, y)
    assert same_bits(blat, clat) and same_bits(blon, clon)
    for i in range(0, N, STEP):
        px, py = d._core.convert_point("earth_to_proj", float(lat[i]), float(lon[i]))
        if math.isnan(lat[i]) or math.isnan(lon[i]):
            px = py = math.nan
        for got, want in ((x[i], px), (y[i], py)):
            assert (math.isnan(got) and math.isnan(want)) or got == dtype(want), (i, lat[i], lon[i])


@pytest.mark.parametrize("threads", ["1", "4"])
@pytest.mark.parametrize("dtype", [np.float32, np.float64])
def test_a_large_formula_call_gives_the_bits_of_small_calls_and_of_values(monkeypatch, dtype, threads):
    monkeypatch.setenv("QMX_THREADS", threads)
    rng = np.random.default_rng(19)
    p = rng.uniform(100.0, 1100.0, N).astype(dtype)
    t = rng.uniform(200.0, 320.0, N).astype(dtype)
    rh = rng.uniform(0.0, 105.0, N).astype(dtype)
    t[rng.integers(0, N, 200)] = np.nan
    cases = [
        (qmx.potential_temperature, (p, t)),
        (qmx.dewpoint_from_relative_humidity, (t, rh)),
        (qmx.equivalent_potential_temperature, (p, t, t - rh / 10)),
    ]
    for fn, args in cases:
        got = fn(*args)
        assert got.dtype == dtype and got.shape == (N,)
        assert same_bits(got, chunked(fn, *args)), fn.__name__
        assert np.isnan(got).any() and not np.isnan(got).all()
        for i in range(0, N, STEP):
            want = fn(*(float(a[i]) for a in args))
            assert (math.isnan(got[i]) and math.isnan(want)) or got[i] == dtype(want), (fn.__name__, i)


def test_a_large_broadcast_call_is_the_call_on_the_full_arrays(monkeypatch):
    # A row against a column, a scalar against an array: the iterator's
    # chunks cross rows; the bits are those of the arrays broadcast in full.
    monkeypatch.setenv("QMX_THREADS", "4")
    d = qmx.Domain("lc,40,-95,50,40,0.8,0.8")
    lat = np.linspace(10.0, 70.0, 600)[:, None]
    lon = np.linspace(-150.0, -40.0, 700)[None, :].astype(np.float32)
    x, y = d.earth_to_grid(lat, lon)
    full = np.broadcast_arrays(lat, lon.astype(np.float64))
    fx, fy = d.earth_to_grid(np.ascontiguousarray(full[0]), np.ascontiguousarray(full[1]))
    assert x.shape == (600, 700) and x.dtype == np.float64
    assert same_bits(x, fx) and same_bits(y, fy)
    theta = qmx.potential_temperature(850.0, np.full((600, 700), 280.0, dtype=np.float32))
    assert theta.dtype == np.float32 and theta.shape == (600, 700)
    assert same_bits(theta, np.full((600, 700), qmx.potential_temperature(850.0, np.float32(280.0))))
