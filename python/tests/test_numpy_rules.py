"""The NumPy rules of the conversions and the formulas, as one table each:
broadcasting, the result's kind, shape and dtype, masks, and the inputs
that are refused."""

import math

import numpy as np
import pytest

import qmx

DOMAIN = qmx.Domain("ps,40,-100,25,17,1.2,1.2")


def convert(a, b):
    """A conversion: earth (lat, lon) to projection x (y dropped)."""
    return DOMAIN.earth_to_proj(a, b)[0]


def formula(a, b):
    """A formula: potential temperature of (pressure, temperature)."""
    return qmx.potential_temperature(a, b)


# Each call with its base values: (lat, lon) and (pressure, temperature).
CALLS = [pytest.param(convert, 40.0, -100.0, id="conversion"),
         pytest.param(formula, 850.0, 280.0, id="formula")]

f32, f64 = np.float32, np.float64

# (why, inputs from the base values a and b, result type, shape, dtype)
RULES = [
    ("(3,1) with (1,3) broadcasts to 9 points, not 3 paired by index",
     lambda a, b: (np.full((3, 1), a), np.full((1, 3), b)), np.ndarray, (3, 3), f64),
    ("float32 arrays give float32", lambda a, b: (np.full(4, a, f32), np.full(4, b, f32)), np.ndarray, (4,), f32),
    ("a Python float leaves float32 arrays float32", lambda a, b: (np.full(4, a, f32), b), np.ndarray, (4,), f32),
    ("float32 with float64 gives float64", lambda a, b: (np.full(4, a, f32), np.full(4, b)), np.ndarray, (4,), f64),
    ("integer arrays give float64", lambda a, b: (np.full(2, int(a)), np.full(2, int(b), np.int16)),
     np.ndarray, (2,), f64),
    ("float16 gives float64", lambda a, b: (np.full(2, a, np.float16), np.full(2, b, np.float16)),
     np.ndarray, (2,), f64),
    ("NumPy float32 scalars give a float32 scalar", lambda a, b: (f32(a), f32(b)), f32, (), f32),
    ("a NumPy float32 scalar with a Python float gives float32", lambda a, b: (f32(a), b), f32, (), f32),
    ("0-d arrays give a scalar", lambda a, b: (np.array(a), np.array(b)), f64, (), f64),
    ("Python numbers give a float", lambda a, b: (int(a), b), float, (), f64),
    ("lists give a list", lambda a, b: ([a, a], [b, b]), list, (2,), None),
    ("a list with a scalar gives a list", lambda a, b: ([a, a, a], b), list, (3,), None),
    ("a list with an array gives an array", lambda a, b: ([a, a], np.full(2, b)), np.ndarray, (2,), f64),
    ("empty arrays give an empty result", lambda a, b: (np.zeros(0), np.zeros(0)), np.ndarray, (0,), f64),
    ("strided and reversed views read correctly", lambda a, b: (np.full(10, a)[::-3], np.full((2, 4), b)[:, ::-1][:, :1]),
     np.ndarray, (2, 4), f64),
    ("Fortran-ordered arrays", lambda a, b: (np.asfortranarray(np.full((3, 2), a)), b), np.ndarray, (3, 2), f64),
]


@pytest.mark.parametrize("call,a,b", CALLS)
@pytest.mark.parametrize("why,make,kind,shape,dtype", RULES, ids=[r[0] for r in RULES])
def test_result_kind_shape_and_dtype(call, a, b, why, make, kind, shape, dtype):
    res = call(*make(a, b))
    assert isinstance(res, kind), why
    assert np.shape(res) == shape
    if dtype is not None:
        assert np.asarray(res).dtype == dtype
    # Every value is the one of the plain scalar call (in the result's dtype).
    want = call(a, b)
    flat = np.asarray(res).reshape(-1)
    assert np.all(flat == np.asarray(want, dtype=flat.dtype))


def test_bad_shape_raises_value_error():
    with pytest.raises(ValueError):
        convert(np.zeros(3), np.zeros(2))
    with pytest.raises(ValueError):
        formula(np.zeros((2, 3)), np.zeros((3, 2)))


# Inputs that are not real numbers: TypeError, never a silent cast.
NOT_REAL = [
    ("a bool array", np.array([True, False])),
    ("a Python bool", True),
    ("a NumPy bool", np.bool_(True)),
    ("a complex array", np.array([1 + 2j])),
    ("a Python complex", 1 + 2j),
    ("datetime64", np.array(["2024-01-01"], dtype="datetime64[D]")),
    ("timedelta64", np.array([3], dtype="timedelta64[s]")),
    ("an object array", np.array([1.0, None], dtype=object)),
    ("a str", "40"),
    ("bytes", b"40"),
    ("a list of str", ["40", "41"]),
]


@pytest.mark.parametrize("call,a,b", CALLS)
@pytest.mark.parametrize("why,value", NOT_REAL, ids=[r[0] for r in NOT_REAL])
def test_non_real_inputs_raise_type_error(call, a, b, why, value):
    with pytest.raises(TypeError):
        call(value, b)
    with pytest.raises(TypeError):
        call(a, value)


@pytest.mark.parametrize("call,a,b", CALLS)
def test_masks_are_carried_and_masked_points_not_converted(call, a, b):
    lat = np.ma.masked_array(np.full(4, a), mask=[False, True, False, False])
    lon = np.ma.masked_array(np.full(4, b), mask=[False, False, False, True])
    res = call(lat, lon)
    assert isinstance(res, np.ma.MaskedArray)
    assert res.mask.tolist() == [False, True, False, True]
    assert np.isnan(res.data[1]) and np.isnan(res.data[3])
    assert res[0] == call(a, b)
    # A mask broadcasts with its array.
    col = np.ma.masked_array(np.full((2, 1), a), mask=[[True], [False]])
    res = call(col, np.full((1, 3), b))
    assert res.shape == (2, 3) and res.mask.tolist() == [[True] * 3, [False] * 3]
    # The caller's arrays are left as they were.
    assert lat.data[1] == a and not np.isnan(lon.data[3])
    # A masked array without masked points gives a masked result too.
    res = call(np.ma.masked_array([a, a]), b)
    assert isinstance(res, np.ma.MaskedArray) and not res.mask.any()


@pytest.mark.parametrize("call,a,b", CALLS)
def test_nan_in_gives_nan_out_and_no_input_is_written(call, a, b):
    first = np.array([np.nan, a, a], dtype=np.float32)
    second = np.array([b, np.nan, b], dtype=np.float32)
    res = call(first, second)
    assert np.isnan(res[0]) and np.isnan(res[1]) and not np.isnan(res[2])
    assert np.isnan(first[0]) and first[1] == np.float32(a)


def test_missing_is_nan_never_the_library_value():
    # The far side of an orthographic globe has no image.
    x, y = qmx.Domain("or,45,10,40,40,1,1").earth_to_proj(np.array([-45.0]), np.array([-170.0]))
    assert math.isnan(x[0]) and math.isnan(y[0])
    assert not np.any(np.asarray(formula(np.array([-1.0, 0.0]), 280.0)) == -9999.0)


def test_large_call_matches_chunks():
    # More values than one buffer of the iterator, with a cast on the way:
    # the chunked run gives what a small call gives.
    rng = np.random.default_rng(3)
    lat = rng.uniform(20, 60, 50_001)
    lon = rng.uniform(-130, -70, 50_001)
    x, _ = DOMAIN.earth_to_proj(lat, lon)
    for i in (0, 8191, 8192, 30_000, 50_000):
        assert x[i] == DOMAIN.earth_to_proj(lat[i], lon[i])[0]
