"""qmx: map domains, projections, stations and meteorological formulas of
the libqmx library, compiled for NumPy.

    >>> import qmx
    >>> d = qmx.Domain("ps,40,-100,25,17,1.2,1.2")
    >>> gx, gy = d.earth_to_grid(39.77, -104.87)
    >>> theta = qmx.potential_temperature(850.0, 300.0)    # hPa, K

Conversions and formulas follow NumPy: inputs broadcast, the result has the
broadcast shape, float32 inputs give float32 and other real inputs float64,
scalars give NumPy scalars and sequences lists, masked arrays give masked
results, non-real inputs raise TypeError, and missing results are NaN. See
``qmx.Domain``, ``qmx.station`` and ``qmx.formulas``.

Importing qmx reads nothing but its own data: no defaults file, no
environment variable, no console. ``qmx.read_defaults()`` reads the
library's defaults files when a program asks for them.
"""

from . import _qmx, formulas
from ._settings import DATA_DIR, read_defaults, reset_defaults
from .domain import Domain
from .formulas import *  # noqa: F401,F403
from .stations import Station, station

__version__ = "2.0.0"

# The library's missing value. The package never returns it: missing
# results are NaN.
MISSING = float(_qmx.QMX_MISSING)

__all__ = ["Domain", "Station", "station", "formulas", "read_defaults", "reset_defaults",
           "DATA_DIR", "MISSING"] + formulas.__all__
