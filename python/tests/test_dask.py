"""Dask arrays through the conversions and formulas: lazy, block by block,
and on a cluster of worker processes equal bit for bit to the local
computation."""

import pytest

import qmx

np = pytest.importorskip("numpy")
da = pytest.importorskip("dask.array")
dask = pytest.importorskip("dask")

D = "lc,40,-95,50,40,0.8,0.8"


class Refused:
    """A scheduler that fails any compute: proves nothing ran."""

    def __call__(self, *args, **kwargs):
        raise AssertionError("computed before it was asked")


def test_conversions_and_formulas_are_lazy_and_blockwise():
    d = qmx.Domain(D)
    rng = np.random.default_rng(3)
    lat = rng.uniform(20, 60, (400, 30)).astype(np.float32)
    lon = rng.uniform(-130, -60, 30).astype(np.float32)  # broadcast along rows
    dlat = da.from_array(lat, chunks=(128, 30))
    with dask.config.set(scheduler=Refused()):
        x, y = d.earth_to_proj(dlat, da.from_array(lon, chunks=30))
        gx, gy = d.proj_to_grid(x, y)
        theta = qmx.potential_temperature(850.0, dlat + 250)
        p_lcl, t_lcl = qmx.lcl(900.0, dlat + 250, dlat + 245)
    for a in (x, y, gx, gy, theta, p_lcl, t_lcl):
        assert isinstance(a, da.Array) and a.dtype == np.float32 and a.shape == lat.shape
        assert a.numblocks == dlat.numblocks
    ex, ey = d.earth_to_proj(lat, lon)
    np.testing.assert_array_equal(x.compute(), ex)
    np.testing.assert_array_equal(gy.compute(), d.proj_to_grid(ex, ey)[1])
    np.testing.assert_array_equal(theta.compute(), qmx.potential_temperature(850.0, lat + 250))
    np.testing.assert_array_equal(t_lcl.compute(), qmx.lcl(900.0, lat + 250, lat + 245)[1])
    # float64 blocks stay float64; NaN where the library has no value.
    x64, _ = d.earth_to_proj(da.from_array(lat.astype(np.float64), chunks=100), -95.0)
    assert x64.dtype == np.float64
    bad = qmx.potential_temperature(da.from_array(np.array([850.0, -1.0]), chunks=1), 280.0).compute()
    assert np.isnan(bad[1]) and not np.isnan(bad[0])


def test_domain_on_a_local_cluster_of_two_processes_equals_local_bit_for_bit():
    distributed = pytest.importorskip("distributed")
    d = qmx.Domain(D)
    n, chunk = 20_000_000, 2_500_000
    # The points are made on the workers (nothing of that size is shipped),
    # from a seed per block, and the same blocks are made here.
    def lats(block_id=None):
        r = np.random.default_rng(block_id[0])
        return r.uniform(15.0, 65.0, chunk).astype(np.float32)

    def lons(block_id=None):
        r = np.random.default_rng(1000 + block_id[0])
        return r.uniform(-140.0, -50.0, chunk).astype(np.float32)

    lat = da.map_blocks(lats, chunks=((chunk,) * (n // chunk),), dtype=np.float32)
    lon = da.map_blocks(lons, chunks=((chunk,) * (n // chunk),), dtype=np.float32)
    gx, gy = d.earth_to_grid(lat, lon)
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1, host="127.0.0.1",
                                  dashboard_address=None, memory_limit="4GiB") as cluster, \
            distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        remote_gx, remote_gy = client.compute([gx, gy], sync=True)
    assert remote_gx.shape == (n,)
    for i in range(n // chunk):
        s = slice(i * chunk, (i + 1) * chunk)
        lgx, lgy = d.earth_to_grid(lats(block_id=(i,)), lons(block_id=(i,)))
        assert lgx.tobytes() == remote_gx[s].tobytes()
        assert lgy.tobytes() == remote_gy[s].tobytes()
