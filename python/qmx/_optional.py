"""Optional packages: imported when a feature first needs them, with an
ImportError that names the package to install when one is missing."""

import importlib
from typing import Any

# module -> (Debian package, pip package)
_PACKAGES = {
    "pyproj": ("python3-pyproj", "pyproj"),
    "xarray": ("python3-xarray", "xarray"),
    "dask": ("python3-dask", "dask"),
    "dask.array": ("python3-dask", "dask[array]"),
    "distributed": ("python3-distributed", "distributed"),
    "matplotlib": ("python3-matplotlib", "matplotlib"),
    "matplotlib.pyplot": ("python3-matplotlib", "matplotlib"),
    "cartopy": ("python3-cartopy", "cartopy"),
    "cartopy.crs": ("python3-cartopy", "cartopy"),
}


def require(module: str, feature: str) -> Any:
    """Imports `module` for `feature`, or raises ImportError naming the
    package that provides it."""
    try:
        return importlib.import_module(module)
    except ImportError as err:
        debian, pip = _PACKAGES.get(module, (module, module))
        raise ImportError(f"{feature} needs {module.split('.')[0]}: install the Debian package "
                          f"{debian} (or pip install {pip})") from err


def available(module: str) -> Any:
    """The module when it imports, else None."""
    try:
        return importlib.import_module(module)
    except ImportError:
        return None
