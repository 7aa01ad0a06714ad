"""Pictures with matplotlib (Debian python3-matplotlib): a map of a domain,
and the thermodynamic diagrams of the library's frames.

Everything is placed by the library: map lines and stations by the
domain's earth-to-projection conversion, diagram lines by the frame's
transform of (temperature in degrees Celsius, pressure in hPa), with the
adiabats and mixing-ratio lines from the library's formulas.

    >>> ax = qmx.plot.domain_map(qmx.Domain("us"), stations=["DEN", "ORD"])
    >>> diagram = qmx.plot.thermo_diagram("skewt")
    >>> diagram.plot_sounding(p, t, td)             # hPa, degrees Celsius
    >>> diagram.ax.figure.savefig("skewt.png")

Map axes are in CF units of the domain (metres on the projection plane,
see ``Domain.grid_coordinates``); with cartopy installed (python3-cartopy)
the map is drawn on a cartopy axes in the domain's CRS and coastlines are
added when cartopy's Natural Earth data are on the machine (cartopy would
otherwise try to download them).
"""

import os
from typing import Any, Dict, Iterable, List, Optional, Sequence, Tuple

import numpy as np

from . import cf, formulas
from ._optional import available, require
from .domain import Domain
from .stations import station as _station

ZERO_C = 273.15


# ---- Maps ---------------------------------------------------------------------

def map_xy(domain: Domain, lat: Any, lon: Any) -> Tuple[np.ndarray, np.ndarray]:
    """Axes coordinates of earth points on a domain map (NaN where the
    projection cannot show them)."""
    x, y = domain.earth_to_proj(np.asarray(lat, dtype=np.float64), np.asarray(lon, dtype=np.float64))
    s = cf.axis_scale(domain)
    x = np.asarray(x, dtype=np.float64) * s
    y = np.asarray(y, dtype=np.float64) * s
    if domain.proj == cf.LL:
        x = x + float(np.float32(domain.plon))
    return x, y


def _outline(domain: Domain, per_side: int = 50) -> Tuple[np.ndarray, np.ndarray]:
    """The grid's boundary, upper left round to itself, in axes units."""
    nx, ny = domain.nx - 1, domain.ny - 1
    t = np.linspace(0.0, 1.0, per_side)
    gx = np.concatenate([t * nx, np.full(per_side, nx), (1 - t) * nx, np.zeros(per_side)])
    gy = np.concatenate([np.zeros(per_side), t * ny, np.full(per_side, ny), (1 - t) * ny])
    x, y = domain.grid_to_proj(gx, gy)
    s = cf.axis_scale(domain)
    x = np.asarray(x, dtype=np.float64) * s
    y = np.asarray(y, dtype=np.float64) * s
    if domain.proj == cf.LL:
        x = x + float(np.float32(domain.plon))
    return x, y


def _stations(items: Iterable[Any]) -> List[Tuple[str, float, float]]:
    out = []
    for item in items:
        if isinstance(item, str):
            s = _station(item)
            out.append((item, s.lat, s.lon))
        elif isinstance(item, tuple) and len(item) == 3:
            out.append((str(item[0]), float(item[1]), float(item[2])))
        else:  # a qmx.Station
            out.append((getattr(item, "id", None) or item.name, item.lat, item.lon))
    return out


def coastline_data_present() -> bool:
    """True when cartopy and its 110 m Natural Earth coastlines are on the
    machine (nothing is downloaded)."""
    cartopy = available("cartopy")
    if cartopy is None:
        return False
    tail = os.path.join("shapefiles", "natural_earth", "physical", "ne_110m_coastline.shp")
    dirs = [cartopy.config.get("pre_existing_data_dir") or "", cartopy.config.get("data_dir") or ""]
    return any(d and os.path.isfile(os.path.join(d, tail)) for d in dirs)


def _cartopy_projection(domain: Domain) -> Any:
    """The domain's CRS as a cartopy projection bounded by the grid (with a
    margin), or None without cartopy or when it cannot take the CRS."""
    ccrs = available("cartopy.crs")
    if ccrs is None or available("pyproj") is None:
        return None
    if domain.proj == cf.LL:
        return ccrs.PlateCarree(central_longitude=float(domain.plon))
    ox, oy = _outline(domain)
    wx, wy = np.nanmax(ox) - np.nanmin(ox), np.nanmax(oy) - np.nanmin(oy)
    bounds = (np.nanmin(ox) - wx, np.nanmax(ox) + wx, np.nanmin(oy) - wy, np.nanmax(oy) + wy)

    class _DomainProjection(ccrs.Projection):  # type: ignore[misc, valid-type]
        @property
        def boundary(self) -> Any:
            sgeom = require("shapely.geometry", "cartopy maps")
            x0, x1, y0, y1 = self.bounds
            return sgeom.LinearRing([(x0, y0), (x0, y1), (x1, y1), (x1, y0), (x0, y0)])

        @property
        def x_limits(self) -> Tuple[float, float]:
            return self.bounds[0], self.bounds[1]

        @property
        def y_limits(self) -> Tuple[float, float]:
            return self.bounds[2], self.bounds[3]

        @property
        def threshold(self) -> float:
            return min(wx, wy) / 200.0

    try:
        projection = _DomainProjection(domain.crs)
        projection.bounds = bounds
        return projection
    except Exception:  # a CRS cartopy cannot take: draw on a plain axes
        return None


def domain_map(domain: Domain, stations: Iterable[Any] = (), ax: Any = None, *, graticule: float = 10.0,
               coastlines: Optional[bool] = None, title: Optional[str] = None) -> Any:
    """Draws the domain's outline, a graticule every `graticule` degrees and
    `stations` (identifiers for ``qmx.station``, ``qmx.Station`` objects or
    (label, lat, lon) tuples) with their labels; returns the axes. The
    artists are named for look-up: "outline", "graticule", "stations".

    Coastlines (cartopy's) are drawn when `coastlines` is true, or, when it
    is None, whenever the axes is cartopy's and the data are present."""
    plt = require("matplotlib.pyplot", "qmx.plot.domain_map")
    if domain.proj not in range(1, 10):
        raise ValueError(f"qmx.plot.domain_map: {domain!r} is no map projection")
    if ax is None:
        # cartopy's axes only for coastlines: without its data it adds
        # nothing but would try to download them.
        want = coastlines or (coastlines is None and coastline_data_present())
        projection = _cartopy_projection(domain) if want else None
        fig = plt.figure(figsize=(7, 7 * (domain.ny - 1) * domain.dy / max((domain.nx - 1) * domain.dx, 1e-9)))
        ax = fig.add_subplot(1, 1, 1, **({"projection": projection} if projection is not None else {}))
    ox, oy = _outline(domain)
    # Graticule: meridians and parallels as dense polylines through the
    # library's forward transform; NaN (not shown) breaks a line.
    fine = np.arange(-90.0, 90.01, 0.25)
    lon_fine = np.arange(-180.0, 180.01, 0.25)
    for lon in np.arange(-180.0, 180.0, graticule):
        x, y = map_xy(domain, fine, np.full_like(fine, lon))
        ax.plot(x, y, color="0.6", lw=0.5, ls=":", gid="graticule", label=f"meridian {lon:g}")
    for lat in np.arange(-90.0 + graticule, 90.0, graticule):
        x, y = map_xy(domain, np.full_like(lon_fine, lat), lon_fine)
        # No segment across the projection's cut (a jump of half the map).
        jump = np.abs(np.diff(x)) > 0.5 * (np.nanmax(ox) - np.nanmin(ox) + 1e-9) * 2
        x = x.copy()
        x[1:][jump] = np.nan
        ax.plot(x, y, color="0.6", lw=0.5, ls=":", gid="graticule", label=f"parallel {lat:g}")
    ax.plot(ox, oy, color="k", lw=1.2, gid="outline", label="outline")
    places = _stations(stations)
    if places:
        lat = np.array([p[1] for p in places])
        lon = np.array([p[2] for p in places])
        sx, sy = map_xy(domain, lat, lon)
        ax.plot(sx, sy, "o", color="tab:red", ms=4, gid="stations", label="stations")
        for (label, _, _), x, y in zip(places, sx, sy):
            if np.isfinite(x) and np.isfinite(y):
                ax.annotate(label, (x, y), xytext=(3, 3), textcoords="offset points", fontsize=8)
    is_geo = hasattr(ax, "coastlines")
    if coastlines or (coastlines is None and is_geo and coastline_data_present()):
        if not is_geo:
            raise ValueError("qmx.plot.domain_map: coastlines need a cartopy axes (python3-cartopy)")
        ax.coastlines(resolution="110m", lw=0.6, color="tab:blue")
    pad_x = 0.02 * (np.nanmax(ox) - np.nanmin(ox))
    pad_y = 0.02 * (np.nanmax(oy) - np.nanmin(oy))
    if is_geo:
        ax.set_extent((np.nanmin(ox) - pad_x, np.nanmax(ox) + pad_x, np.nanmin(oy) - pad_y,
                       np.nanmax(oy) + pad_y), crs=ax.projection)
    else:
        ax.set_xlim(np.nanmin(ox) - pad_x, np.nanmax(ox) + pad_x)
        ax.set_ylim(np.nanmin(oy) - pad_y, np.nanmax(oy) + pad_y)
        ax.set_aspect("equal")
        ax.set_xticks([])
        ax.set_yticks([])
    ax.set_title(title if title is not None else domain.text)
    return ax


# ---- Thermodynamic diagrams --------------------------------------------------------

KINDS = {"skewt": "skewt", "skew-t": "skewt", "stuve": "stuve", "emagram": "ema", "tephigram": "teph"}

# Lines of a diagram (temperatures in degrees Celsius, pressures in hPa).
ISOBARS = (1000, 900, 850, 800, 700, 600, 500, 400, 300, 250, 200, 150, 100)
ISOTHERMS = tuple(range(-120, 61, 10))
DRY_ADIABATS = tuple(range(230, 481, 10))  # potential temperature, K
MOIST_ADIABATS = tuple(range(-16, 37, 4))  # wet-bulb potential temperature, degrees C
MIXING_RATIOS = (0.4, 1.0, 2.0, 3.0, 5.0, 8.0, 12.0, 16.0, 20.0, 28.0)  # g/kg


class ThermoDiagram:
    """A thermodynamic diagram on matplotlib axes: `frame` is the library's
    diagram frame (a ``qmx.Domain`` with its view), `ax` the axes in frame
    units, `lines` the drawn lines by family ("isobars", "isotherms",
    "dry_adiabats", "moist_adiabats", "mixing_ratios"), each a list of
    (value, Line2D)."""

    def __init__(self, kind: str, ax: Any = None, *, pressure: Tuple[float, float] = (1050.0, 100.0),
                 temperature: Tuple[float, float] = (-40.0, 45.0)) -> None:
        plt = require("matplotlib.pyplot", "qmx.plot.thermo_diagram")
        key = kind.lower()
        if key not in KINDS:
            raise ValueError(f"qmx.plot.thermo_diagram: no diagram {kind!r} (one of {', '.join(KINDS)})")
        self.kind = KINDS[key]
        pmax, pmin = float(pressure[0]), float(pressure[1])
        tmin, tmax = float(temperature[0]), float(temperature[1])
        self.pressure = (pmax, pmin)
        # The plot rectangle: a square, so that the skew-T isotherms run at
        # 45 degrees and the tephigram's isotherms and dry adiabats cross
        # at right angles on the page.
        view = (0.0, 1.0, 0.0, 1.0)
        if self.kind == "teph":
            # Temperature by potential temperature, turned by 45 degrees:
            # the corner is the coldest temperature with the lowest theta
            # on the chart, the ranges wide enough to hold the pressures.
            th_lo = float(formulas.potential_temperature(pmax, tmin + ZERO_C)) - 10.0
            th_hi = float(formulas.potential_temperature(pmin, tmax + ZERO_C))
            text = f"teph,{tmin:g},{th_lo:g},10,10,{(tmax - tmin) * 1.6:g},{th_hi - th_lo:g}"
        else:
            text = f"{self.kind},{tmin:g},{pmax:g},10,10,{tmax - tmin:g},{pmin - pmax:g}"
        self.frame = Domain(text, view=view)
        if ax is None:
            ax = plt.figure(figsize=(7, 7)).add_subplot(1, 1, 1)
        self.ax = ax
        xmin, xmax, ymin, ymax = self.frame.limits
        if self.kind == "teph":
            # The rotated frame: show the square between the corners of
            # the pressure range at the temperature range's ends.
            cx, cy = self.xy(np.array([tmin, tmax, tmin, tmax]), np.array([pmax, pmax, pmin, pmin]))
            xmin, xmax, ymin, ymax = cx.min(), cx.max(), cy.min(), cy.max()
            side = max((xmax - xmin) / (self.frame.limits[1] - self.frame.limits[0]),
                       (ymax - ymin) / (self.frame.limits[3] - self.frame.limits[2]))
            xmax = xmin + side * (self.frame.limits[1] - self.frame.limits[0])
            ymax = ymin + side * (self.frame.limits[3] - self.frame.limits[2])
        ax.set_xlim(xmin, xmax)
        ax.set_ylim(ymin, ymax)
        ax.set_box_aspect((view[3] - view[2]) / (view[1] - view[0]))
        self.lines: Dict[str, List[Tuple[float, Any]]] = {}
        self._draw()

    def xy(self, temperature: Any, pressure: Any) -> Tuple[np.ndarray, np.ndarray]:
        """Frame coordinates of (temperature in degrees Celsius, pressure in
        hPa): the library's forward transform of the diagram."""
        x, y = self.frame.earth_to_proj(np.asarray(temperature, dtype=np.float64),
                                        np.asarray(pressure, dtype=np.float64))
        return np.asarray(x, dtype=np.float64), np.asarray(y, dtype=np.float64)

    def _line(self, family: str, value: float, t: Any, p: Any, **style: Any) -> None:
        x, y = self.xy(t, p)
        (line,) = self.ax.plot(x, y, gid=family, **style)
        self.lines.setdefault(family, []).append((value, line))

    def _draw(self) -> None:
        pmax, pmin = self.pressure
        p = np.geomspace(max(pmax, 1050.0), min(pmin, 100.0), 120)
        t_all = np.linspace(-160.0, 80.0, 241)
        for level in ISOBARS:
            self._line("isobars", level, t_all, np.full_like(t_all, level), color="0.35", lw=0.8)
        for t in ISOTHERMS:
            self._line("isotherms", t, np.full_like(p, t), p, color="0.35", lw=0.8)
        for theta in DRY_ADIABATS:
            t = formulas.temperature_from_potential_temperature(p, float(theta)) - ZERO_C
            self._line("dry_adiabats", theta, t, p, color="tab:orange", lw=0.7)
        for tw in MOIST_ADIABATS:
            theta_e = float(formulas.saturation_equivalent_potential_temperature(1000.0, tw + ZERO_C))
            t = formulas.moist_adiabat_temperature(p, theta_e) - ZERO_C
            self._line("moist_adiabats", tw, t, p, color="tab:green", lw=0.7, ls="--")
        pw = p[p >= 400.0]
        for w in MIXING_RATIOS:
            t = formulas.mixing_ratio_line_temperature(pw, w) - ZERO_C
            self._line("mixing_ratios", w, t, pw, color="tab:purple", lw=0.6, ls=":")
        # Labels: isobars at the left edge, isotherms along the bottom.
        xmin, xmax = self.ax.get_xlim()
        ymin, ymax = self.ax.get_ylim()
        for level in ISOBARS:
            if level <= pmax and level >= pmin:
                _, y = self.xy(np.array([0.0]), np.array([float(level)]))
                if ymin <= y[0] <= ymax:
                    self.ax.annotate(f"{level}", (xmin, y[0]), xytext=(-3, 0), textcoords="offset points",
                                     ha="right", va="center", fontsize=7, annotation_clip=False)
        self.ax.set_xticks([])
        self.ax.set_yticks([])
        names = {"skewt": "Skew-T log-p", "stuve": "Stuve", "ema": "Emagram", "teph": "Tephigram"}
        self.ax.set_title(names[self.kind])

    def plot_sounding(self, pressure: Sequence[float], temperature: Sequence[float],
                      dewpoint: Optional[Sequence[float]] = None) -> List[Any]:
        """Draws a sounding (pressure in hPa, temperature and dew point in
        degrees Celsius) on the diagram; returns its lines."""
        p = np.asarray(pressure, dtype=np.float64)
        out = []
        x, y = self.xy(temperature, p)
        out += self.ax.plot(x, y, color="tab:red", lw=2.0, gid="temperature")
        if dewpoint is not None:
            x, y = self.xy(dewpoint, p)
            out += self.ax.plot(x, y, color="tab:green", lw=2.0, gid="dewpoint")
        return out


def thermo_diagram(kind: str = "skewt", ax: Any = None, **ranges: Any) -> ThermoDiagram:
    """A thermodynamic diagram: "skewt", "stuve", "emagram" or "tephigram",
    with isobars, isotherms, dry and moist adiabats and mixing-ratio lines
    (see ``ThermoDiagram``). `pressure` (bottom, top in hPa) and
    `temperature` (coldest, warmest at the bottom, degrees Celsius) set the
    ranges."""
    return ThermoDiagram(kind, ax, **ranges)


def plot_sounding(diagram: ThermoDiagram, pressure: Sequence[float], temperature: Sequence[float],
                  dewpoint: Optional[Sequence[float]] = None) -> List[Any]:
    """``diagram.plot_sounding(pressure, temperature, dewpoint)``."""
    return diagram.plot_sounding(pressure, temperature, dewpoint)
