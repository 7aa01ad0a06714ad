"""The package as a host program meets it: imported from an unrelated
directory with a clean environment, it reads nothing from the working
directory, the environment or the console; invalid texts and texts that
would need the console raise ValueError; defaults files are read only on
request; threads share domains and get the serial results."""

import os
import subprocess
import sys
import tempfile
import textwrap
import threading

import numpy as np
import pytest

import qmx

from conftest import WORKDIR

PACKAGE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(qmx.__file__)))


def run_clean(code, cwd, env_extra=None, timeout=120):
    """Runs `code` with the package in a clean environment, from `cwd`,
    with a standard input that blocks forever (a pipe nobody writes to):
    a read of it would end in the timeout."""
    env = {"PATH": "/usr/bin:/bin", "PYTHONPATH": PACKAGE_DIR, "LC_ALL": "C"}
    env.update(env_extra or {})
    read_end, write_end = os.pipe()
    try:
        return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], cwd=cwd, env=env, stdin=read_end,
                              capture_output=True, text=True, timeout=timeout)
    finally:
        os.close(read_end)
        os.close(write_end)


def test_import_reads_nothing_of_the_working_directory_and_never_the_console():
    # WORKDIR holds a qmx.cfg that would move DEN to 10,-10 (conftest).
    res = run_clean("""
        import qmx
        assert qmx.DATA_DIR.startswith(qmx.__path__[0]), qmx.DATA_DIR
        den = qmx.station("DEN")
        assert (den.lat, den.lon) == (39.849998474121094, -104.66000366210938), den
        d = qmx.Domain("id:DEN")
        assert abs(d.clat - 39.85) < 1e-4, d.fields
        assert d.earth_to_proj(39.85, -104.66) == d.earth_to_proj(d.clat, d.clon)
        for text in ("var", "-:ne", "std:ne", "stdn:ne", "nope", "ps,95,0,10,10,1,1"):
            try:
                qmx.Domain(text)
            except ValueError as err:
                assert str(err), text
            else:
                raise AssertionError(text)
        print("ok")
    """, cwd=WORKDIR, env_extra={"qmxdefault": WORKDIR, "qmxfile": WORKDIR, "qmxcity": "moved.cty"})
    assert res.returncode == 0, res.stderr
    assert res.stdout.strip() == "ok"


def test_read_defaults_reads_only_when_asked():
    res = run_clean("""
        import qmx
        assert qmx.station("DEN").lat > 39
        found = qmx.read_defaults()
        assert found["city_file"] == "moved.cty", found
        assert qmx.station("DEN").lat == 10.0
        assert qmx.Domain("id:DEN").clat == 10.0
        qmx.reset_defaults()
        assert qmx.station("DEN").lat > 39
        print("ok")
    """, cwd=WORKDIR)
    assert res.returncode == 0, res.stderr
    assert res.stdout.strip() == "ok"


def test_invalid_domain_raises_with_the_decoders_message():
    with pytest.raises(ValueError) as err:
        qmx.Domain("ps,95,-100,25,17,1.2,1.2")
    assert "95" in str(err.value) or "lat" in str(err.value).lower()
    with pytest.raises(ValueError):
        qmx.Domain("var")


def test_explicit_data_directory():
    with tempfile.TemporaryDirectory() as tmp:
        with pytest.raises(ValueError):
            qmx.Domain("id:DEN", data_dir=tmp)  # no station database there
    assert qmx.Domain("id:DEN", data_dir=qmx.DATA_DIR).clat == pytest.approx(39.85, abs=1e-4)
    assert qmx.station("DEN", station_file=os.path.join(WORKDIR, "moved.cty")).lat == 10.0


def test_threads_share_domains_and_get_the_serial_results():
    texts = ["ps,40,-100,25,17,1.2,1.2", "lc,40,-95,50,40,0.8,0.8", "mo,0,0,60,30,3,3", "or,45,10,40,40,1,1"]
    domains = [qmx.Domain(t) for t in texts]
    rng = np.random.default_rng(9)
    lat = rng.uniform(-80, 80, 40_000)
    lon = rng.uniform(-180, 180, 40_000)
    want = [d.earth_to_grid(lat, lon) for d in domains]
    theta = qmx.potential_temperature(lat + 900.0, lon + 300.0)
    failures = []

    def work(k):
        d = domains[k % len(domains)]
        for _ in range(5):
            got = d.earth_to_grid(lat, lon)
            same = all(np.array_equal(g, w, equal_nan=True) for g, w in zip(got, want[k % len(domains)]))
            same = same and np.array_equal(qmx.potential_temperature(lat + 900.0, lon + 300.0), theta, equal_nan=True)
            if not same:
                failures.append(k)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not failures
