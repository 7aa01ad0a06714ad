"""Stations of the location database (the package's ``sao.cty``, or the
station file given or set by ``qmx.read_defaults``)."""

from dataclasses import dataclass
from typing import Optional, Union

from . import _qmx, _settings

_MISSING = float(_qmx.QMX_MISSING)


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


def _text(raw: bytes) -> str:
    return raw.decode("latin-1").strip()


def station(key: Union[str, int], *, station_file: Optional[str] = None) -> Station:
    """The first station whose identifier, else name, else five-digit WMO
    number equals `key` (letter case ignored; an int is taken as a WMO
    number). Raises ``KeyError`` when no station matches."""
    if isinstance(key, int) and not isinstance(key, bool):
        key = f"{key:05d}"
    if not isinstance(key, str) or not key or "\0" in key:
        raise KeyError(key)
    try:
        raw = key.encode("latin-1")
    except UnicodeEncodeError:
        raise KeyError(key) from None
    found = _qmx.station(_settings.station_path(station_file=station_file), raw.decode("latin-1"))
    if found is None:
        raise KeyError(key)
    sid, name, state, country, prior, lat, lon, elev, wmo = found
    return Station(
        id=_text(sid),
        name=_text(name),
        state=_text(state),
        country=_text(country),
        lat=lat,
        lon=lon,
        elevation=None if elev == _MISSING else elev,
        wmo=None if wmo in (_qmx.QMX_MISSING, 0) else wmo,
        priority=prior,
    )
