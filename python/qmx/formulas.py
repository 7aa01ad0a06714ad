"""Meteorological formulas of the library over scalars, sequences and NumPy
arrays.

Units: temperatures in kelvin, pressures in hPa, mixing ratio in g/kg,
relative humidity in percent, wind speed in m/s, distances in km, angles in
degrees. Arguments broadcast against each other (NumPy rules when an
argument is an array; a sequence pairs element by element with other
sequences of its length and with scalars). A result is NaN where the
library gives its missing value (an input outside the formula's domain);
the formulas that give 0.0 for some inputs say so in their docstrings.
"""

import ctypes
import math

from . import _lib
from ._arrays import np

_MISSING = _lib.MISSING


def _bind(cname, nargs):
    fn = getattr(_lib.lib, cname)
    fn.restype = ctypes.c_float
    fn.argtypes = [ctypes.c_float] * nargs
    return fn


def _scalar(fn, args):
    if any(math.isnan(a) for a in args):
        return math.nan
    r = float(fn(*args))
    return math.nan if r == _MISSING else r


def _apply(fn, *args):
    if np is not None and any(isinstance(a, np.ndarray) for a in args):
        arrays = np.broadcast_arrays(*[np.asarray(a, dtype=np.float64) for a in args])
        out = np.empty(arrays[0].shape, dtype=np.float64)
        flat = [a.reshape(-1) for a in arrays]
        res = out.reshape(-1)
        for i in range(res.size):
            res[i] = _scalar(fn, [float(a[i]) for a in flat])
        return out
    if all(isinstance(a, (int, float)) for a in args):
        return _scalar(fn, [float(a) for a in args])
    seqs = [a for a in args if not isinstance(a, (int, float))]
    n = len(seqs[0])
    if any(len(s) != n for s in seqs):
        raise ValueError("qmx: sequence arguments differ in length")
    cols = [list(a) if not isinstance(a, (int, float)) else [a] * n for a in args]
    return [_scalar(fn, [float(c[i]) for c in cols]) for i in range(n)]


def _formula(cname, nargs, pyname, doc):
    fn = _bind(cname, nargs)

    def formula(*args):
        if len(args) != nargs:
            raise TypeError(f"{pyname}() takes {nargs} arguments ({len(args)} given)")
        return _apply(fn, *args)

    formula.__name__ = pyname
    formula.__qualname__ = pyname
    formula.__doc__ = doc
    return formula


potential_temperature = _formula(
    "pot_temp", 2, "potential_temperature",
    "potential_temperature(t, p): potential temperature (K) of air at temperature t (K) "
    "and pressure p (hPa), referred to 1000 hPa.")
mixing_ratio = _formula(
    "mix_ratio", 2, "mixing_ratio",
    "mixing_ratio(x, p): water-vapour mixing ratio (g/kg) from a dew point x (K, above 100) "
    "or a vapour pressure x (hPa, 100 or less) at pressure p (hPa); 0.0 for x <= 0 or p <= 0.")
dewpoint = _formula(
    "dew_temp", 2, "dewpoint",
    "dewpoint(t, rh): dew point (K) from temperature t (K) and relative humidity rh "
    "(percent, clamped to 2..100).")
relative_humidity = _formula(
    "rel_hum", 2, "relative_humidity",
    "relative_humidity(t, td): relative humidity (percent) from temperature t and dew point "
    "td (both K).")
equivalent_potential_temperature = _formula(
    "eq_pot_temp", 3, "equivalent_potential_temperature",
    "equivalent_potential_temperature(t, td, p): equivalent potential temperature (K) of a "
    "parcel at temperature t (K), dew point td (K) and pressure p (hPa).")
lcl_pressure = _formula(
    "lcl_pres", 3, "lcl_pressure",
    "lcl_pressure(t, td, p): pressure (hPa) of the lifting condensation level of a parcel at "
    "temperature t (K), dew point td (K) and pressure p (hPa).")
lcl_temperature = _formula(
    "lcl_temp", 3, "lcl_temperature",
    "lcl_temperature(t, p, plcl): temperature (K) at the lifting condensation level pressure "
    "plcl (hPa) of a parcel starting at t (K), p (hPa); 0.0 when out of range.")
wet_bulb = _formula(
    "wet_bulb", 3, "wet_bulb",
    "wet_bulb(t, td, p): wet-bulb temperature (K) from temperature t (K), dew point td (K) "
    "and pressure p (hPa); 0.0 when td is 0.")
heat_index = _formula(
    "heat_index", 2, "heat_index",
    "heat_index(t, td): heat index (K) from temperature t and dew point td (both K).")
wind_chill = _formula(
    "wind_chill_temp2", 2, "wind_chill",
    "wind_chill(t, v): wind-chill temperature (K) from temperature t (K) and wind speed v "
    "(m/s) by the power-law (2001) wind-chill formula; never above t.")
great_circle_distance = _formula(
    "calc_earth_dist", 4, "great_circle_distance",
    "great_circle_distance(lat1, lon1, lat2, lon2): great-circle distance (km) between two "
    "earth points (degrees) on a sphere of radius 6371.3 km.")

__all__ = [
    "potential_temperature", "mixing_ratio", "dewpoint", "relative_humidity",
    "equivalent_potential_temperature", "lcl_pressure", "lcl_temperature", "wet_bulb",
    "heat_index", "wind_chill", "great_circle_distance",
]
