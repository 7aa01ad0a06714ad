import math

import pytest

import qmx


@pytest.mark.parametrize("key", ["DEN", "den", "Denver", 72565, "72565"])
def test_station_by_identifier_name_or_wmo(key):
    s = qmx.station(key)
    assert (s.id, s.state, s.country, s.wmo) == ("DEN", "CO", "US", 72565)
    assert s.lat == pytest.approx(39.85, abs=0.5) and s.lon == pytest.approx(-104.66, abs=0.5)


@pytest.mark.parametrize("key", ["NOWHERE", "", "D\0EN", None, 99999])
def test_unknown_station_raises_key_error(key):
    with pytest.raises(KeyError):
        qmx.station(key)


def test_station_list_to_grid_points():
    d = qmx.Domain("us")
    stations = [qmx.station(k) for k in ("DEN", "ATL", "BOS", "ORD")]
    gx, gy = d.earth_to_grid([s.lat for s in stations], [s.lon for s in stations])
    for x, y in zip(gx, gy):
        assert 0 <= x <= d.nx - 1 and 0 <= y <= d.ny - 1
    # Atlanta lies east of and below Denver on the grid.
    assert gx[1] > gx[0] and gy[1] > gy[0]


# Values from the usual textbook formulas (Bolton 1980 and kin), to their
# precision: the library's own constants differ in the last digits. The
# arguments in MetPy's order: pressure first, then temperature, then dew
# point; relative humidity in percent.
KNOWN = [
    (qmx.potential_temperature, (850.0, 300.0), 314.26, 0.1),
    (qmx.potential_temperature, (1000.0, 273.15), 273.15, 0.01),
    (qmx.saturation_mixing_ratio, (1000.0, 283.15), 7.7, 0.1),
    (qmx.dewpoint_from_relative_humidity, (293.15, 100.0), 293.15, 0.05),
    (qmx.dewpoint_from_relative_humidity, (293.15, 50.0), 282.4, 0.3),
    (qmx.relative_humidity_from_dewpoint, (293.15, 293.15), 100.0, 0.01),
    (qmx.equivalent_potential_temperature, (1000.0, 303.15, 293.15), 348.0, 3.0),
    (lambda p, t, td: qmx.lcl(p, t, td)[0], (1000.0, 303.15, 293.15), 875.0, 10.0),
    (qmx.wet_bulb_temperature, (1000.0, 303.15, 293.15), 295.3, 1.0),
    (qmx.heat_index_from_dewpoint, (305.37, 299.82), 316.0, 4.0),
    (qmx.windchill, (263.15, 10.0), 252.85, 0.2),
    (qmx.windchill, (290.0, 1.0), 290.0, 0.01),
    (qmx.great_circle_distance, (0.0, 0.0, 0.0, 90.0), 6371.3 * math.pi / 2, 0.5),
]


@pytest.mark.parametrize("fn,args,value,tol", KNOWN)
def test_formulas_give_known_values(fn, args, value, tol):
    assert fn(*args) == pytest.approx(value, abs=tol)


def test_formulas_over_sequences_and_arrays():
    np = pytest.importorskip("numpy")
    t = np.array([[280.0, 290.0], [300.0, 310.0]])
    theta = qmx.potential_temperature(850.0, t)
    assert theta.shape == (2, 2)
    assert theta[1, 0] == qmx.potential_temperature(850.0, 300.0)
    assert qmx.potential_temperature(850.0, [280.0, 300.0]) == [theta[0, 0], theta[1, 0]]
    # Outside a formula's domain and for NaN inputs the result is NaN.
    bad = qmx.potential_temperature(850.0, np.array([-5.0, np.nan, 300.0]))
    assert math.isnan(bad[0]) and math.isnan(bad[1]) and not math.isnan(bad[2])
    with pytest.raises(ValueError):
        qmx.mixing_ratio([1.0, 2.0, 3.0], [1.0, 2.0])
    with pytest.raises(TypeError):
        qmx.dewpoint_from_relative_humidity(300.0)


def test_docstrings_state_units():
    for name in qmx.formulas.__all__:
        doc = getattr(qmx, name).__doc__
        assert "(K)" in doc or "(km)" in doc or "(hPa)" in doc or "(g/kg)" in doc or "(percent" in doc \
            or "(m)" in doc or "(W/m^2)" in doc or "Fahrenheit" in doc
