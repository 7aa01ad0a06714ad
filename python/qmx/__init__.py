"""qmx: map domains, projections, stations and meteorological formulas of
the libqmx library, from Python.

    >>> import qmx
    >>> d = qmx.Domain("ps,40,-100,25,17,1.2,1.2")
    >>> gx, gy = d.earth_to_grid(39.77, -104.87)

Conversions take scalars, sequences or NumPy arrays and give back the same
kind; missing results are NaN. See ``qmx.Domain``, ``qmx.station`` and
``qmx.formulas``.
"""

from ._lib import MISSING
from .domain import Domain
from .stations import Station, station
from . import formulas
from .formulas import *  # noqa: F401,F403

__version__ = "1.0.0"
__all__ = ["Domain", "Station", "station", "formulas", "MISSING"] + formulas.__all__
