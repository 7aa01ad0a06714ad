"""Stations of the location database (the ``city_file`` resource, else
``sao.cty`` in the data directory of ``file_path``/``qmxfile``)."""

import ctypes
from dataclasses import dataclass
from typing import Optional

from . import _lib


@dataclass(frozen=True)
class Station:
    """One place of the location database. Latitude and longitude in
    degrees (north and east positive), elevation in metres (None when
    unknown), WMO block-and-station number (None when the place has none)."""

    id: str
    name: str
    state: str
    country: str
    lat: float
    lon: float
    elevation: Optional[float]
    wmo: Optional[int]
    priority: int


def _text(raw):
    return raw.decode("latin-1").strip()


def station(key):
    """The first station whose identifier, else name, else five-digit WMO
    number equals `key` (letter case ignored; an int is taken as a WMO
    number). Raises ``KeyError`` when no station matches."""
    if isinstance(key, int):
        key = f"{key:05d}"
    if not isinstance(key, str) or not key or "\0" in key:
        raise KeyError(key)
    rec = _lib.CtyRecord()
    with _lib.LOCK:
        found = _lib.CTY_get(None, key.encode("latin-1", "replace"), ctypes.byref(rec))
    if found != 1:
        raise KeyError(key)
    return Station(
        id=_text(rec.id),
        name=_text(rec.name),
        state=_text(rec.state),
        country=_text(rec.country),
        lat=float(rec.lat),
        lon=float(rec.lon),
        elevation=None if rec.elev == _lib.QMX_MISSING else float(rec.elev),
        wmo=None if rec.wmo in (_lib.QMX_MISSING, 0) else int(rec.wmo),
        priority=int(rec.prior),
    )
