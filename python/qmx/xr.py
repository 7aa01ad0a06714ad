"""Domains as xarray Datasets with CF grid mappings, and back (needs
xarray: Debian python3-xarray).

    >>> ds = qmx.Domain("lc,40,-95,50,40,0.8,0.8").to_xarray(t2m=field)
    >>> ds.to_netcdf("grid.nc")                      # CF: x, y, lat, lon, crs
    >>> d = qmx.Domain.from_xarray(xr.open_dataset("grid.nc", decode_coords="all"))
"""

from typing import Any, Optional, Tuple

import numpy as np

from . import cf
from ._optional import require

GRID_MAPPING = "crs"


def to_xarray(d: Any, **fields: Any) -> Any:
    """The domain's grid as a Dataset: 1-D ``x`` and ``y`` in CF units, 2-D
    ``lat`` and ``lon`` (by the library's grid-to-earth conversion, NaN off
    the earth), the grid-mapping variable ``crs``, and each of `fields` (an
    array of shape (ny, nx), rows from the top) as a data variable linked to
    them by ``grid_mapping`` and ``coordinates``."""
    xr = require("xarray", "qmx.Domain.to_xarray")
    x, y = cf.grid_coordinates(d)
    xattrs, yattrs = cf.axis_attrs(d)
    gx, gy = np.meshgrid(np.arange(d.nx, dtype=np.float64), np.arange(d.ny, dtype=np.float64))
    lat, lon = d.grid_to_earth(gx, gy)
    coords = {
        "x": ("x", x, xattrs),
        "y": ("y", y, yattrs),
        "lat": (("y", "x"), np.asarray(lat, dtype=np.float64),
                {"standard_name": "latitude", "units": "degrees_north"}),
        "lon": (("y", "x"), np.asarray(lon, dtype=np.float64),
                {"standard_name": "longitude", "units": "degrees_east"}),
    }
    data = {GRID_MAPPING: ((), np.int32(0), cf.to_cf(d))}
    for name, values in fields.items():
        arr = values if hasattr(values, "dims") else (("y", "x"), values)
        var = xr.Variable(*arr) if not hasattr(values, "dims") else values.variable
        if var.shape != (d.ny, d.nx):
            raise ValueError(f"qmx.Domain.to_xarray: {name} has shape {var.shape}, the grid ({d.ny}, {d.nx})")
        var = var.copy(deep=False)
        var.attrs = {**var.attrs, "grid_mapping": GRID_MAPPING}
        var.encoding = {**var.encoding, "coordinates": "lat lon"}
        data[name] = var
    ds = xr.Dataset(data, coords=coords, attrs={"Conventions": "CF-1.9", "qmx_domain": d.text})
    return ds


def _axis(obj: Any, axis: str) -> Tuple[Any, Optional[str]]:
    """The 1-D coordinate of `axis` ("X" or "Y") and its units."""
    names = {"X": ("projection_x_coordinate", "projection_x_angular_coordinate", "longitude", "grid_longitude"),
             "Y": ("projection_y_coordinate", "projection_y_angular_coordinate", "latitude", "grid_latitude")}
    found = None
    for name, c in obj.coords.items():
        if c.ndim != 1:
            continue
        if c.attrs.get("axis") == axis or c.attrs.get("standard_name") in names[axis]:
            found = c
            break
    if found is None:
        plain = {"X": ("x", "lon", "longitude"), "Y": ("y", "lat", "latitude")}[axis]
        for name in plain:
            if name in obj.coords and obj.coords[name].ndim == 1:
                found = obj.coords[name]
                break
    if found is None:
        raise ValueError(f"qmx.Domain.from_xarray: no 1-D {axis.lower()} coordinate (standard_name "
                         f"{names[axis][0]} or axis {axis}); the library's grids are regular")
    return found.values, found.attrs.get("units")


def from_xarray(cls: Any, obj: Any) -> Any:
    """The domain of a Dataset or DataArray with a CF grid mapping: the
    variable named by a ``grid_mapping`` attribute (a data variable, or a
    coordinate as ``decode_coords="all"`` leaves it), or any variable with a
    ``grid_mapping_name``."""
    require("xarray", "qmx.Domain.from_xarray")
    candidates = [obj] if not hasattr(obj, "data_vars") else list(obj.data_vars.values())
    mapping = None
    for var in candidates:
        name = var.attrs.get("grid_mapping") or var.encoding.get("grid_mapping")
        if name:
            name = str(name).split(":")[0].strip()
            if name in obj.coords:
                mapping = obj.coords[name].attrs
            elif hasattr(obj, "data_vars") and name in obj.data_vars:
                mapping = obj[name].attrs
            else:
                raise ValueError(f"qmx.Domain.from_xarray: the grid mapping variable {name!r} is missing "
                                 "(open the file with decode_coords='all' to keep it with a DataArray)")
            break
    if mapping is None:
        for var in list(getattr(obj, "variables", {}).values()) + list(obj.coords.values()):
            if "grid_mapping_name" in var.attrs or "crs_wkt" in var.attrs:
                mapping = var.attrs
                break
    if mapping is None:
        raise ValueError("qmx.Domain.from_xarray: no CF grid mapping (no grid_mapping attribute, no variable "
                         "with grid_mapping_name)")
    x, xunits = _axis(obj, "X")
    y, _ = _axis(obj, "Y")
    if xunits in ("degrees_east", "degree_east", "degrees_E", "degreesE", "degree"):
        xunits = "degrees"
    return cls.from_cf(dict(mapping), x, y, units=xunits)
