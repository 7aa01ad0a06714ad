"""Optional pint support: quantities in, quantities out.

pint is never imported here; a quantity is recognised by its registry, so
any registry works (MetPy's ``metpy.units.units`` included) and a program
without pint pays nothing.
"""

from typing import Any, Sequence, Tuple

import numpy as np

# A unit as the package's plain numbers use it: (pint unit, factor from the
# pint magnitude to the plain number). Relative humidity is a percentage
# for plain numbers and, as in MetPy, a dimensionless fraction as a
# quantity.
Unit = Tuple[str, float]

KELVIN: Unit = ("kelvin", 1.0)
HPA: Unit = ("hPa", 1.0)
PERCENT: Unit = ("dimensionless", 100.0)
G_PER_KG: Unit = ("g/kg", 1.0)
M_PER_S: Unit = ("m/s", 1.0)
METRE: Unit = ("m", 1.0)
KM: Unit = ("km", 1.0)
DEGREE: Unit = ("degree", 1.0)
FAHRENHEIT: Unit = ("degF", 1.0)
W_PER_M2: Unit = ("W/m**2", 1.0)


def is_quantity(value: Any) -> bool:
    return hasattr(value, "_REGISTRY") and hasattr(value, "m_as")


def magnitudes(func: str, names: Sequence[str], values: Sequence[Any], units: Sequence[Unit]):
    """The plain numbers of the arguments, and the registry of the first
    quantity (None when no argument is a quantity)."""
    registry = None
    for value in values:
        if is_quantity(value):
            registry = value._REGISTRY
            break
    if registry is None:
        return list(values), None
    plain = []
    for name, value, (unit, factor) in zip(names, values, units):
        if not is_quantity(value):
            raise TypeError(f"{func}: {name} is a plain number among quantities; give it units ({unit})")
        m = value.m_as(unit)
        plain.append(m * factor if factor != 1.0 else m)
    return plain, registry


def quantity(registry: Any, value: Any, unit: Unit) -> Any:
    name, factor = unit
    if isinstance(value, list):
        value = np.asarray(value)
    return registry.Quantity(value / factor if factor != 1.0 else value, name)
