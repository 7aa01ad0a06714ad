"""Meteorological formulas of the library, named and ordered as MetPy's
``metpy.calc`` where MetPy has the quantity.

Plain numbers are in the units each docstring states: temperatures in
kelvin, pressures in hPa, relative humidity in percent, mixing ratio and
specific humidity in g/kg, wind speed in m/s. With pint, quantities of any
registry (MetPy's ``units`` included) are accepted in any compatible unit
and the results are quantities; relative humidity is then a dimensionless
fraction (``0.5`` or ``50 * units.percent``), as in MetPy. Either all
arguments of a call are quantities or none.

Arguments broadcast as NumPy broadcasts (see ``qmx`` for the rules of
shape, dtype, masks and scalars). A result is NaN outside the formula's
domain: a temperature at or below 100 K, a pressure at or below 0, a dew
point above the temperature, a relative humidity outside 2 to 100 percent,
a vapour pressure or mixing ratio outside 0 to 100; and wherever the
library gives no value.

The library computes in double precision from 32-bit inputs and rounds each
result to 32 bits; its constants (R/cp = 0.286, Goff-Gratch saturation
vapour pressure) differ from MetPy's in the last digits, by up to about
0.1 K for temperatures.
"""

from typing import Any, Tuple

from numpy.typing import ArrayLike

import functools

from . import _dask, _qmx
from ._numpy import prepare
from ._units import (DEGREE, FAHRENHEIT, G_PER_KG, HPA, KELVIN, KM, METRE, M_PER_S, PERCENT,
                     W_PER_M2, magnitudes, quantity)

Result = Any  # float, NumPy scalar, ndarray, masked array, list or pint quantity


def _run(func, kernel, names, values, units, order, out_units, keep_unit_of=None):
    """Calls `kernel` of the compiled core. `order` lists the kernel's
    inputs as indices into the arguments or as constants."""
    if _dask.is_lazy(*values):
        fixed = dict(func=func, kernel=kernel, names=names, units=units, order=order, out_units=out_units,
                     keep_unit_of=keep_unit_of)
        return _dask.lazy(functools.partial(_dask.packed, _run, fixed), values, len(out_units))
    plain, registry = magnitudes(func, names, values, units)
    args = [plain[i] if isinstance(i, int) else i for i in order]
    arg_names = [names[i] if isinstance(i, int) else "constant" for i in order]
    prep = prepare(func, arg_names, args)
    outs = prep.outputs(len(out_units))
    _qmx.formula(kernel, tuple(prep.arrays), outs)
    results = [prep.result(o) for o in outs]
    if registry is not None:
        results = [quantity(registry, r, u) for r, u in zip(results, out_units)]
        if keep_unit_of is not None:
            # As MetPy: the result in the unit of the temperature given.
            results = [r.to(values[keep_unit_of].units) for r in results]
    return results[0] if len(results) == 1 else tuple(results)


# ---- Dry and potential temperature ------------------------------------------

def potential_temperature(pressure: ArrayLike, temperature: ArrayLike) -> Result:
    """Potential temperature (K) of air at `pressure` (hPa) and
    `temperature` (K), referred to 1000 hPa: T (1000 / p)^0.286."""
    return _run("potential_temperature", "pot_temp", ("pressure", "temperature"),
                (pressure, temperature), (HPA, KELVIN), (1, 0), (KELVIN,))


def temperature_from_potential_temperature(pressure: ArrayLike, potential_temperature: ArrayLike) -> Result:
    """Temperature (K) at `pressure` (hPa) on the dry adiabat of
    `potential_temperature` (K)."""
    return _run("temperature_from_potential_temperature", "temp_on_dryad",
                ("pressure", "potential_temperature"), (pressure, potential_temperature),
                (HPA, KELVIN), (1, 0), (KELVIN,))


def virtual_temperature(temperature: ArrayLike, mixing_ratio: ArrayLike) -> Result:
    """Virtual temperature (K) of air at `temperature` (K) with
    `mixing_ratio` (g/kg): T (1 + 0.609 w / 1000)."""
    return _run("virtual_temperature", "virt_temp", ("temperature", "mixing_ratio"),
                (temperature, mixing_ratio), (KELVIN, G_PER_KG), (0, 1, 1000.0), (KELVIN,))


def virtual_potential_temperature(pressure: ArrayLike, temperature: ArrayLike,
                                  mixing_ratio: ArrayLike) -> Result:
    """Virtual potential temperature (K) of air at `pressure` (hPa),
    `temperature` (K) with `mixing_ratio` (g/kg)."""
    return _run("virtual_potential_temperature", "virt_pot_temp",
                ("pressure", "temperature", "mixing_ratio"), (pressure, temperature, mixing_ratio),
                (HPA, KELVIN, G_PER_KG), (1, 2, 0), (KELVIN,))


# ---- Moisture ---------------------------------------------------------------

def saturation_vapor_pressure(temperature: ArrayLike) -> Result:
    """Saturation vapour pressure over water (hPa) at `temperature` (K)
    (Goff and Gratch 1946)."""
    return _run("saturation_vapor_pressure", "vapor_pr", ("temperature",), (temperature,),
                (KELVIN,), (0,), (HPA,))


def dewpoint(vapor_pressure: ArrayLike) -> Result:
    """Dew point (K) of air with `vapor_pressure` (hPa): the temperature at
    which it is saturated (a fitted inverse of the saturation vapour
    pressure, to about 0.02 K)."""
    return _run("dewpoint", "temp_vapor_pr", ("vapor_pressure",), (vapor_pressure,), (HPA,), (0,),
                (KELVIN,))


def dewpoint_from_relative_humidity(temperature: ArrayLike, relative_humidity: ArrayLike) -> Result:
    """Dew point (K) from `temperature` (K) and `relative_humidity`
    (percent, 2 to 100; a fraction when a quantity)."""
    return _run("dewpoint_from_relative_humidity", "dew_temp", ("temperature", "relative_humidity"),
                (temperature, relative_humidity), (KELVIN, PERCENT), (0, 1), (KELVIN,))


def relative_humidity_from_dewpoint(temperature: ArrayLike, dewpoint: ArrayLike) -> Result:
    """Relative humidity (percent; a dimensionless fraction when a
    quantity) from `temperature` and `dewpoint` (both K): e(Td) / e_s(T).
    A dew point above the temperature is NaN."""
    return _run("relative_humidity_from_dewpoint", "rel_hum", ("temperature", "dewpoint"),
                (temperature, dewpoint), (KELVIN, KELVIN), (0, 1), (PERCENT,))


def mixing_ratio(partial_press: ArrayLike, total_press: ArrayLike) -> Result:
    """Mixing ratio (g/kg) of water vapour with partial pressure
    `partial_press` (hPa, 0 to 100) in air at `total_press` (hPa):
    622 e / (p - e)."""
    return _run("mixing_ratio", "mix_ratio_e", ("partial_press", "total_press"),
                (partial_press, total_press), (HPA, HPA), (0, 1), (G_PER_KG,))


def saturation_mixing_ratio(total_press: ArrayLike, temperature: ArrayLike) -> Result:
    """Saturation mixing ratio (g/kg) at `total_press` (hPa) and
    `temperature` (K); NaN where the saturation vapour pressure reaches the
    pressure."""
    return _run("saturation_mixing_ratio", "mix_ratio_sat", ("total_press", "temperature"),
                (total_press, temperature), (HPA, KELVIN), (1, 0), (G_PER_KG,))


def specific_humidity_from_dewpoint(pressure: ArrayLike, dewpoint: ArrayLike) -> Result:
    """Specific humidity (g/kg) at `pressure` (hPa) with `dewpoint` (K):
    622 e / p."""
    return _run("specific_humidity_from_dewpoint", "spec_hum", ("pressure", "dewpoint"),
                (pressure, dewpoint), (HPA, KELVIN), (1, 0), (G_PER_KG,))


def mixing_ratio_line_temperature(pressure: ArrayLike, mixing_ratio: ArrayLike) -> Result:
    """Temperature (K) at `pressure` (hPa) on the saturation mixing-ratio
    line `mixing_ratio` (g/kg)."""
    return _run("mixing_ratio_line_temperature", "temp_on_mixrat", ("pressure", "mixing_ratio"),
                (pressure, mixing_ratio), (HPA, G_PER_KG), (1, 0), (KELVIN,))


# ---- Saturated parcels ------------------------------------------------------

def equivalent_potential_temperature(pressure: ArrayLike, temperature: ArrayLike,
                                     dewpoint: ArrayLike) -> Result:
    """Equivalent potential temperature (K) of a parcel at `pressure`
    (hPa), `temperature` and `dewpoint` (K): lifted dry to its condensation
    level, then theta exp(L w / (cp T)) there."""
    return _run("equivalent_potential_temperature", "eq_pot_temp",
                ("pressure", "temperature", "dewpoint"), (pressure, temperature, dewpoint),
                (HPA, KELVIN, KELVIN), (1, 2, 0), (KELVIN,))


def saturation_equivalent_potential_temperature(pressure: ArrayLike, temperature: ArrayLike) -> Result:
    """Equivalent potential temperature (K) of saturated air at `pressure`
    (hPa) and `temperature` (K)."""
    return _run("saturation_equivalent_potential_temperature", "thetae_on_satad",
                ("pressure", "temperature"), (pressure, temperature), (HPA, KELVIN), (1, 0), (KELVIN,))


def moist_adiabat_temperature(pressure: ArrayLike, equivalent_potential_temperature: ArrayLike) -> Result:
    """Temperature (K) at `pressure` (hPa, up to 2000) on the saturated
    adiabat of `equivalent_potential_temperature` (K), found by a halving
    search of 12 steps (to about 0.03 K)."""
    return _run("moist_adiabat_temperature", "temp_on_satad",
                ("pressure", "equivalent_potential_temperature"),
                (pressure, equivalent_potential_temperature), (HPA, KELVIN), (1, 0), (KELVIN,))


def lcl(pressure: ArrayLike, temperature: ArrayLike, dewpoint: ArrayLike) -> Tuple[Result, Result]:
    """Lifting condensation level of a parcel at `pressure` (hPa, up to
    1100), `temperature` and `dewpoint` (K): its pressure (hPa) and
    temperature (K), as a tuple."""
    return _run("lcl", "lcl", ("pressure", "temperature", "dewpoint"),
                (pressure, temperature, dewpoint), (HPA, KELVIN, KELVIN), (1, 2, 0), (HPA, KELVIN))


def wet_bulb_temperature(pressure: ArrayLike, temperature: ArrayLike, dewpoint: ArrayLike) -> Result:
    """Wet-bulb temperature (K) of air at `pressure` (hPa), `temperature`
    and `dewpoint` (K): lifted to its condensation level and brought back
    down the saturated adiabat (Normand's rule)."""
    return _run("wet_bulb_temperature", "wet_bulb", ("pressure", "temperature", "dewpoint"),
                (pressure, temperature, dewpoint), (HPA, KELVIN, KELVIN), (1, 2, 0), (KELVIN,))


def wet_bulb_potential_temperature(pressure: ArrayLike, temperature: ArrayLike,
                                   dewpoint: ArrayLike) -> Result:
    """Wet-bulb potential temperature (K): as ``wet_bulb_temperature``, the
    saturated adiabat followed to 1000 hPa."""
    return _run("wet_bulb_potential_temperature", "wet_bulb_pot_temp",
                ("pressure", "temperature", "dewpoint"), (pressure, temperature, dewpoint),
                (HPA, KELVIN, KELVIN), (1, 2, 0), (KELVIN,))


def convective_temperature(pressure: ArrayLike, mixing_ratio: ArrayLike, ccl_pressure: ArrayLike) -> Result:
    """Temperature (K) at `pressure` (hPa) of the dry adiabat through the
    point where the saturation mixing-ratio line `mixing_ratio` (g/kg)
    reaches `ccl_pressure` (hPa): the convective temperature when
    `ccl_pressure` is the convective condensation level."""
    return _run("convective_temperature", "conv_temp", ("pressure", "mixing_ratio", "ccl_pressure"),
                (pressure, mixing_ratio, ccl_pressure), (HPA, G_PER_KG, HPA), (1, 2, 0), (KELVIN,))


def log_pressure_interpolated_temperature(pressure: ArrayLike, pressure1: ArrayLike, temperature1: ArrayLike,
                                          pressure2: ArrayLike, temperature2: ArrayLike) -> Result:
    """Temperature (K) at `pressure` (hPa) interpolated linearly in ln p
    between (`pressure1`, `temperature1`) and (`pressure2`,
    `temperature2`) (hPa, K)."""
    return _run("log_pressure_interpolated_temperature", "interp_temp",
                ("pressure", "pressure1", "temperature1", "pressure2", "temperature2"),
                (pressure, pressure1, temperature1, pressure2, temperature2),
                (HPA, HPA, KELVIN, HPA, KELVIN), (2, 4, 1, 3, 0), (KELVIN,))


# ---- Comfort indices ----------------------------------------------------------

def heat_index(temperature: ArrayLike, relative_humidity: ArrayLike) -> Result:
    """Heat index (K) of air at `temperature` (K) with `relative_humidity`
    (percent, 2 to 100; a fraction when a quantity): the 16-term regression
    on Steadman's apparent temperature in degrees Fahrenheit, the simple
    estimate 60.8 + 1.2 (T - 68) + 0.0936 RH where that is below 77 F.
    Defined at every temperature (MetPy masks below 80 F). A quantity
    result has the unit of `temperature`."""
    return _run("heat_index", "heat_index_rh", ("temperature", "relative_humidity"),
                (temperature, relative_humidity), (KELVIN, PERCENT), (0, 1), (KELVIN,), keep_unit_of=0)


def heat_index_from_dewpoint(temperature: ArrayLike, dewpoint: ArrayLike) -> Result:
    """Heat index (K) from `temperature` and `dewpoint` (K); see
    ``heat_index``."""
    return _run("heat_index_from_dewpoint", "heat_index", ("temperature", "dewpoint"),
                (temperature, dewpoint), (KELVIN, KELVIN), (0, 1), (KELVIN,), keep_unit_of=0)


def windchill(temperature: ArrayLike, speed: ArrayLike) -> Result:
    """Wind-chill temperature (K) at `temperature` (K) and wind `speed`
    (m/s, 10 m): the 2001 wind-chill temperature index, never above the
    temperature (MetPy masks above 10 C and below 3 mph instead). A
    quantity result has the unit of `temperature`."""
    return _run("windchill", "wind_chill_temp2", ("temperature", "speed"), (temperature, speed),
                (KELVIN, M_PER_S), (0, 1), (KELVIN,), keep_unit_of=0)


def windchill_siple(temperature: ArrayLike, speed: ArrayLike) -> Result:
    """Wind-chill temperature (K) by the Siple-Passel index at
    `temperature` (K) and wind `speed` (m/s): the temperature of equal
    cooling in calm air; the temperature itself below 2 m/s or above 33 C."""
    return _run("windchill_siple", "wind_chill_temp", ("temperature", "speed"), (temperature, speed),
                (KELVIN, M_PER_S), (0, 1), (KELVIN,), keep_unit_of=0)


def wind_chill_heat_loss(temperature: ArrayLike, speed: ArrayLike) -> Result:
    """Siple-Passel wind-chill heat loss (W/m^2) at `temperature` (K) and
    wind `speed` (m/s, counted from 2 to 26); 0 at or above the 33 C skin
    temperature."""
    return _run("wind_chill_heat_loss", "wind_chill", ("temperature", "speed"), (temperature, speed),
                (KELVIN, M_PER_S), (0, 1), (W_PER_M2,))


def humiture(temperature: ArrayLike, dewpoint: ArrayLike) -> Result:
    """Humiture (K) from `temperature` and `dewpoint` (K): the temperature
    plus (e - 21 hPa) 5/9 K where the vapour pressure e of the dew point
    exceeds 21 hPa, the temperature otherwise."""
    return _run("humiture", "humiture", ("temperature", "dewpoint"), (temperature, dewpoint),
                (KELVIN, KELVIN), (0, 1), (KELVIN,), keep_unit_of=0)


def temperature_humidity_index(temperature: ArrayLike, dewpoint: ArrayLike) -> Result:
    """Temperature-humidity index (degrees Fahrenheit) from `temperature`
    and `dewpoint` in degrees Fahrenheit (0 or above): 0.55 T + 0.2 Td +
    17.5."""
    return _run("temperature_humidity_index", "temp_hum_index", ("temperature", "dewpoint"),
                (temperature, dewpoint), (FAHRENHEIT, FAHRENHEIT), (0, 1), (FAHRENHEIT,))


# ---- Pressure, height and distance ----------------------------------------------

def altimeter_to_station_pressure(altimeter_value: ArrayLike, height: ArrayLike) -> Result:
    """Station pressure (hPa) from the altimeter setting `altimeter_value`
    (hPa) at station elevation `height` (m), in the standard atmosphere."""
    return _run("altimeter_to_station_pressure", "sfc_pr_alt", ("altimeter_value", "height"),
                (altimeter_value, height), (HPA, METRE), (0, 1), (HPA,))


def pressure_to_height_std(pressure: ArrayLike) -> Result:
    """Height (m) of `pressure` (hPa) in the standard atmosphere (the
    pressure altitude): 6.5 K/km up to 11 km, isothermal above."""
    return _run("pressure_to_height_std", "pres_alt", ("pressure",), (pressure,), (HPA,), (0,),
                (METRE,))


def great_circle_distance(lat1: ArrayLike, lon1: ArrayLike, lat2: ArrayLike, lon2: ArrayLike) -> Result:
    """Great-circle distance (km) between two earth points (degrees) on a
    sphere of radius 6371.3 km."""
    return _run("great_circle_distance", "calc_earth_dist", ("lat1", "lon1", "lat2", "lon2"),
                (lat1, lon1, lat2, lon2), (DEGREE, DEGREE, DEGREE, DEGREE), (0, 1, 2, 3), (KM,))


__all__ = [
    "potential_temperature", "temperature_from_potential_temperature", "virtual_temperature",
    "virtual_potential_temperature", "saturation_vapor_pressure", "dewpoint",
    "dewpoint_from_relative_humidity", "relative_humidity_from_dewpoint", "mixing_ratio",
    "saturation_mixing_ratio", "specific_humidity_from_dewpoint", "mixing_ratio_line_temperature",
    "equivalent_potential_temperature", "saturation_equivalent_potential_temperature",
    "moist_adiabat_temperature", "lcl", "wet_bulb_temperature", "wet_bulb_potential_temperature",
    "convective_temperature", "log_pressure_interpolated_temperature", "heat_index",
    "heat_index_from_dewpoint", "windchill", "windchill_siple", "wind_chill_heat_loss", "humiture",
    "temperature_humidity_index", "altimeter_to_station_pressure", "pressure_to_height_std",
    "great_circle_distance",
]
