"""Domains as CF Datasets in xarray, through netCDF and back."""

import pytest

import qmx

np = pytest.importorskip("numpy")
xr = pytest.importorskip("xarray")

TEXTS = ["lc,40,-95,50,40,0.8,0.8", "ps,40,-100,25,17,1.2,1.2", "ll,0,20,73,37,5,5",
         "sat:0:-75:421.61:1,30,-85,25,17,5,5"]


@pytest.mark.parametrize("text", TEXTS)
def test_to_xarray_is_cf_and_comes_back(text, tmp_path):
    d = qmx.Domain(text)
    field = np.arange(d.ny * d.nx, dtype=np.float32).reshape(d.ny, d.nx)
    ds = d.to_xarray(t2m=field)
    x, y = d.grid_coordinates()
    np.testing.assert_array_equal(ds.x.values, x)
    np.testing.assert_array_equal(ds.y.values, y)
    assert ds.lat.dims == ("y", "x") and ds.lon.dims == ("y", "x")
    # lat, lon at each grid point as the library puts it.
    lat, lon = d.grid_to_earth(12.0, 8.0)
    assert ds.lat.values[8, 12] == pytest.approx(lat) and ds.lon.values[8, 12] == pytest.approx(lon)
    assert ds.t2m.attrs["grid_mapping"] == "crs"
    assert ds.crs.attrs == d.to_cf()
    assert ds.x.attrs["units"] == {2: "degrees_east", 9: "radian"}.get(d.proj, "m")
    assert qmx.Domain.from_xarray(ds) == qmx.Domain.from_cf(d.to_cf(), x, y)
    assert qmx.Domain.from_xarray(ds.t2m.assign_coords(crs=ds.crs)) == qmx.Domain.from_xarray(ds)
    if qmx._optional.available("netCDF4") is not None:
        path = tmp_path / "grid.nc"
        ds.to_netcdf(path)
        with xr.open_dataset(path, decode_coords="all") as back:
            assert back.t2m.encoding["coordinates"] or "lat" in back.t2m.coords
            assert qmx.Domain.from_xarray(back.t2m) == qmx.Domain.from_xarray(ds)
            assert "crs" in back.t2m.coords  # linked by grid_mapping in the file


def test_metpy_style_readers_find_the_crs():
    pyproj = pytest.importorskip("pyproj")
    d = qmx.Domain("lc,40,-95,50,40,0.8,0.8")
    ds = d.to_xarray(t=np.zeros((d.ny, d.nx)))
    crs = pyproj.CRS.from_cf(ds[ds.t.attrs["grid_mapping"]].attrs)
    x, y = np.meshgrid(ds.x.values, ds.y.values)
    lon, lat = pyproj.Transformer.from_crs(crs, crs.geodetic_crs, always_xy=True).transform(x, y)
    np.testing.assert_allclose(lat, ds.lat.values, atol=1e-4)
    np.testing.assert_allclose(lon, ds.lon.values, atol=1e-4)


def test_from_xarray_without_a_grid_mapping_says_so():
    ds = xr.Dataset({"t": (("y", "x"), np.zeros((3, 4)))}, coords={"x": np.arange(4.0), "y": np.arange(3.0)})
    with pytest.raises(ValueError, match="no CF grid mapping"):
        qmx.Domain.from_xarray(ds)
    with pytest.raises(ValueError, match="shape"):
        qmx.Domain("ps,40,-100,25,17,1.2,1.2").to_xarray(t=np.zeros((3, 4)))
