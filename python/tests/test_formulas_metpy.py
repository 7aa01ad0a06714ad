"""The formulas against the examples of MetPy's documentation (values as
the documentation prints them, not computed by MetPy, which is not
installed here), with plain numbers and with pint quantities; their
domains (NaN outside, never -9999 or 0.0).

Sources, https://unidata.github.io/MetPy/<version>/api/generated/metpy.calc.<name>.html:
v1.3 potential_temperature; v1.4 saturation_mixing_ratio,
relative_humidity_from_dewpoint, equivalent_potential_temperature,
wet_bulb_temperature; v1.5 saturation_vapor_pressure, lcl; mixing_ratio
(all versions); latest dewpoint, dewpoint_from_relative_humidity,
heat_index.

MetPy uses Bolton's (1980) saturation vapour pressure, R/cp = 2/7 and
epsilon = 0.62196; the library uses Goff-Gratch, R/cp = 0.286 and 622
g/kg. Each tolerance covers that difference (stated per row), not more.
"""

import math

import numpy as np
import pytest

import qmx

C = 273.15  # kelvin of 0 degrees Celsius

# (why, function, arguments in MetPy's order as (value, unit), plain-number
#  arguments, expected plain results, tolerances, result units)
DOCS = [
    ("potential_temperature(800 mbar, 273 K) = 290.972015 K; R/cp 0.286 is +0.02 K",
     qmx.potential_temperature, [(800, "mbar"), (273, "kelvin")], (800.0, 273.0),
     (290.972015,), (0.05,), ("kelvin",)),
    ("saturation_vapor_pressure(25 degC) = 31.6742944 hPa (Bolton); Goff-Gratch within 0.1",
     qmx.saturation_vapor_pressure, [(25, "degC")], (25 + C,), (31.6742944,), (0.1,), ("hPa",)),
    ("saturation_mixing_ratio(983 hPa, 25 degC) = 20.7079932 g/kg",
     qmx.saturation_mixing_ratio, [(983, "hPa"), (25, "degC")], (983.0, 25 + C),
     (20.7079932,), (0.05,), ("g/kg",)),
    ("mixing_ratio(25 hPa, 1000 hPa) = 15.9476131 g/kg; 622 against 621.96",
     qmx.mixing_ratio, [(25, "hPa"), (1000, "hPa")], (25.0, 1000.0), (15.9476131,), (0.005,), ("g/kg",)),
    ("dewpoint(22 hPa) = 19.0291018 degC",
     qmx.dewpoint, [(22, "hPa")], (22.0,), (19.0291018 + C,), (0.05,), ("kelvin",)),
    ("dewpoint_from_relative_humidity(10 degC, 50 %) = 0.047900916 degC",
     qmx.dewpoint_from_relative_humidity, [(10, "degC"), (50, "percent")], (10 + C, 50.0),
     (0.047900916 + C,), (0.02,), ("kelvin",)),
    ("relative_humidity_from_dewpoint(25 degC, 12 degC) = 44.2484765 %",
     qmx.relative_humidity_from_dewpoint, [(25, "degC"), (12, "degC")], (25 + C, 12 + C),
     (44.2484765,), (0.05,), ("percent",)),
    ("equivalent_potential_temperature(850 hPa, 20 degC, 18 degC) = 353.937994 K; "
     "lifted by the library's LCL and theta-e formula, within 0.5 K",
     qmx.equivalent_potential_temperature, [(850, "hPa"), (20, "degC"), (18, "degC")],
     (850.0, 20 + C, 18 + C), (353.937994,), (0.5,), ("kelvin",)),
    ("lcl(943 hPa, 33 degC, 28 degC) = (877.563323 hPa, 26.7734921 degC); "
     "the library's iteration stops within 1 hPa",
     qmx.lcl, [(943, "hPa"), (33, "degC"), (28, "degC")], (943.0, 33 + C, 28 + C),
     (877.563323, 26.7734921 + C), (1.0, 0.1), ("hPa", "kelvin")),
    ("wet_bulb_temperature(993 hPa, 32 degC, 15 degC) = 20.3770228 degC; "
     "the saturated adiabat searched in 12 halvings",
     qmx.wet_bulb_temperature, [(993, "hPa"), (32, "degC"), (15, "degC")], (993.0, 32 + C, 15 + C),
     (20.3770228 + C,), (0.2,), ("kelvin",)),
    # MetPy's heat index is Rothfusz's 9-term regression with the NWS
    # adjustments; the library's is the 16-term fit with a constant of 16.0
    # (the published fit has 16.923, 0.5 K more). The two fits part most in
    # hot, humid air: 1.2 K at 30 C and 90 %, 2.2 K at 90 F and 90 %.
    ("heat_index(30 degC, 90 %) = 40.774647 degC",
     qmx.heat_index, [(30, "degC"), (90, "percent")], (30 + C, 90.0), (40.774647 + C,), (1.5,), ("kelvin",)),
    ("heat_index(90 degF, 90 %) = 121.901204 degF",
     qmx.heat_index, [(90, "degF"), (90, "percent")], ((90 - 32) * 5 / 9 + C, 90.0),
     ((121.901204 - 32) * 5 / 9 + C,), (2.5,), ("kelvin",)),
]
IDS = [row[0].split(" = ")[0] for row in DOCS]


def as_tuple(res):
    return res if isinstance(res, tuple) else (res,)


@pytest.mark.parametrize("why,fn,quantities,plain,want,tol,units", DOCS, ids=IDS)
def test_documented_examples_with_plain_numbers(why, fn, quantities, plain, want, tol, units):
    got = as_tuple(fn(*plain))
    for g, w, t in zip(got, want, tol):
        assert g == pytest.approx(w, abs=t), why


@pytest.mark.parametrize("why,fn,quantities,plain,want,tol,units", DOCS, ids=IDS)
def test_documented_examples_with_pint(why, fn, quantities, plain, want, tol, units):
    pint = pytest.importorskip("pint")
    ureg = pint.UnitRegistry()
    # As MetPy's registry: a percent unit for relative humidity.
    ureg.define("percent = 0.01 = %")
    args = [ureg.Quantity(v, u) for v, u in quantities]
    got = as_tuple(fn(*args))
    for g, w, t, u in zip(got, want, tol, units):
        assert isinstance(g, ureg.Quantity), why
        assert g.to(u).magnitude == pytest.approx(w, abs=t), why
    # Arrays of quantities: the same values, element by element.
    arrays = [ureg.Quantity(np.full(3, float(v)), u) for v, u in quantities]
    for g, single in zip(as_tuple(fn(*arrays)), got):
        assert g.shape == (3,)
        assert np.all(g.to(single.units).magnitude == single.magnitude)


def test_pint_units_convert_and_mixed_arguments_are_refused():
    pint = pytest.importorskip("pint")
    ureg = pint.UnitRegistry()
    Q = ureg.Quantity
    # Any compatible unit: Pa and degF give what hPa and K give.
    a = qmx.potential_temperature(Q(85000.0, "Pa"), Q(44.33, "degF"))
    b = qmx.potential_temperature(Q(850.0, "hPa"), Q((44.33 - 32) * 5 / 9 + C, "K"))
    assert a.to("K").magnitude == pytest.approx(b.to("K").magnitude, abs=1e-4)
    # Relative humidity is a fraction, as in MetPy.
    rh = qmx.relative_humidity_from_dewpoint(Q(20.0, "degC"), Q(20.0, "degC"))
    assert rh.to("dimensionless").magnitude == pytest.approx(1.0, abs=1e-4)
    # The heat index and the wind chill keep the temperature's unit.
    assert qmx.windchill(Q(-10.0, "degC"), Q(10.0, "m/s")).units == ureg.degC
    # A plain number among quantities has no unit to convert: refused.
    with pytest.raises(TypeError):
        qmx.potential_temperature(Q(850.0, "hPa"), 280.0)
    # A quantity of the wrong dimension is pint's error (a TypeError).
    with pytest.raises(TypeError):
        qmx.potential_temperature(Q(850.0, "m"), Q(280.0, "K"))


# Outside the domains: NaN, where the library's values were -9999 or 0.0.
DOMAIN = [
    ("pressure 0 on a dry adiabat (the library's 0.0)",
     lambda: qmx.temperature_from_potential_temperature(0.0, 300.0)),
    ("LCL of a parcel above 1100 hPa", lambda: qmx.lcl(1200.0, 300.0, 290.0)[0]),
    ("LCL temperature of that parcel (the library's 0.0)", lambda: qmx.lcl(1200.0, 300.0, 290.0)[1]),
    ("wet bulb with a dew point of 0 (the library's 0.0)", lambda: qmx.wet_bulb_temperature(1000.0, 300.0, 0.0)),
    ("dew point above the temperature (RH 184 %)", lambda: qmx.relative_humidity_from_dewpoint(293.15, 303.15)),
    ("relative humidity above 100 %", lambda: qmx.dewpoint_from_relative_humidity(300.0, 150.0)),
    ("negative relative humidity", lambda: qmx.dewpoint_from_relative_humidity(300.0, -5.0)),
    ("vapour pressure not below the pressure", lambda: qmx.mixing_ratio(50.0, 40.0)),
    ("a vapour pressure above 100 hPa (taken as a temperature by the library)",
     lambda: qmx.mixing_ratio(283.15, 1000.0)),
    ("saturation vapour pressure above the pressure", lambda: qmx.saturation_mixing_ratio(50.0, 320.0)),
    ("a temperature at or below 100 K", lambda: qmx.potential_temperature(850.0, 50.0)),
    ("negative wind speed", lambda: qmx.windchill(263.15, -1.0)),
    ("vapour pressure 0 has no dew point (the library's 0.0)", lambda: qmx.dewpoint(0.0)),
    ("heat index with the dew point above the temperature",
     lambda: qmx.heat_index_from_dewpoint(300.0, 305.0)),
]


@pytest.mark.parametrize("why,call", DOMAIN, ids=[r[0] for r in DOMAIN])
def test_out_of_domain_is_nan(why, call):
    assert math.isnan(call()), why


def test_edges_inside_the_domains_keep_their_values():
    # Saturated air: RH 100 and the dew point is the temperature.
    assert qmx.relative_humidity_from_dewpoint(293.15, 293.15) == pytest.approx(100.0, abs=1e-3)
    # No vapour: a mixing ratio of 0, not NaN.
    assert qmx.mixing_ratio(0.0, 1000.0) == 0.0
    # At 1000 hPa the potential temperature is the temperature.
    assert qmx.potential_temperature(1000.0, 288.15) == pytest.approx(288.15, abs=1e-4)
    # The heat index at saturation (the dew point's fitted inverse lands
    # just above the temperature; it counts as the temperature).
    assert not math.isnan(qmx.heat_index(308.15, 100.0))
    # Calm air: the wind chill is the temperature.
    assert qmx.windchill(263.15, 0.0) == pytest.approx(263.15, abs=1e-4)


def test_arrays_give_the_scalar_values_bit_for_bit():
    rng = np.random.default_rng(5)
    p = rng.uniform(300, 1050, 2000).astype(np.float32)
    t = rng.uniform(230, 315, 2000).astype(np.float32)
    td = t - rng.uniform(0, 30, 2000).astype(np.float32)
    for fn, args in [(qmx.equivalent_potential_temperature, (p, t, td)), (qmx.wet_bulb_temperature, (p, t, td)),
                     (qmx.potential_temperature, (p, t)), (qmx.relative_humidity_from_dewpoint, (t, td))]:
        arr = fn(*args)
        assert arr.dtype == np.float32
        for i in range(0, 2000, 97):
            one = fn(*(float(a[i]) for a in args))
            assert (math.isnan(one) and math.isnan(arr[i])) or arr[i] == np.float32(one)
