"""Benchmark: 1,000,000 points from NumPy float64 arrays, every map
projection: earth to projection coordinates with this package, with
pyproj's Transformer.transform on the same arrays, and with the library's
array form called from C on float32 copies of them (no iterator, no NaN
handling: the floor the package's overhead is measured against; it gets
fresh result arrays each call, as every caller of the package and of pyproj
does: on a virtual machine the first touch of new pages is a large part of
a call). The package is timed on the float64 arrays (float64 results, twice
the fresh pages of the C call's float32 ones) and on the float32 copies
(float32 results: the C call's own work plus the package's). Then two
Python threads on one domain against one thread, with the library's own
threads as QMX_THREADS leaves them (a single large call already uses every
core) and with QMX_THREADS=1 (the threads of Python alone). Best of
interleaved repetitions (as timeit: the least disturbed run on a shared
machine); the ratios are what count.

    python3 setup.py build_ext --inplace && python3 bench_transform.py
    (or QMX_PYTHON_SITE=<pip --target directory> python3 bench_transform.py)
"""

import os
import sys
import threading
import time

import numpy as np
import pyproj

sys.path.insert(0, os.environ.get("QMX_PYTHON_SITE") or os.path.dirname(os.path.abspath(__file__)))
import qmx  # noqa: E402

R = "+R=6371220 +units=m +no_defs"
CASES = [
    ("ps,40,-100,25,17,1.2,1.2", f"+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-100 {R}", (20, 60, -130, -60)),
    # x, y in degrees here, metres there: the same work, timed only.
    ("ll,45,10,37,25,1,1", f"+proj=eqc +lon_0=10 {R}", (20, 60, -10, 30)),
    ("me,20,-60,40,30,1,1", f"+proj=merc +lon_0=-60 {R}", (0, 40, -80, -40)),
    ("lc,40,-95,50,40,0.8,0.8", f"+proj=lcc +lat_1=30 +lat_2=60 +lat_0=90 +lon_0=-95 {R}", (20, 60, -130, -60)),
    ("or,45,10,40,40,1,1", f"+proj=ortho +lat_0=45 +lon_0=10 {R}", (20, 70, -20, 40)),
    ("gn,45,10,40,40,0.5,0.5", f"+proj=gnom +lat_0=45 +lon_0=10 {R}", (30, 60, -10, 30)),
    ("mo,0,0,60,30,3,3", f"+proj=moll +lon_0=0 {R}", (-60, 60, -150, 150)),
    ("la,60,20,40,40,1,1", f"+proj=laea +lat_0=60 +lon_0=20 {R}", (40, 80, -10, 50)),
    ("sat,0,-75,40,40,10,10", "+proj=geos +h=35789980.0 +lon_0=-75 +sweep=y +R=6371220 +units=m +no_defs",
     (-50, 50, -120, -30)),
]
N = 1_000_000
REPEAT = int(os.environ.get("REPEAT", "7"))


def best_ms(samples):
    return min(samples) * 1e3


def main():
    rng = np.random.default_rng(1)
    print(f"{'domain':24} {'qmx ms':>8} {'pyproj ms':>10} {'C ms':>7} {'pyproj/qmx':>11} {'qmx/C':>7}"
          f" {'qmx32 ms':>9} {'qmx32/C':>8}")
    for text, proj, (la0, la1, lo0, lo1) in CASES:
        lat = rng.uniform(la0, la1, N)
        lon = rng.uniform(lo0, lo1, N)
        lat32, lon32 = lat.astype(np.float32), lon.astype(np.float32)
        d = qmx.Domain(text)
        t = pyproj.Transformer.from_crs("+proj=longlat +R=6371220 +no_defs", proj, always_xy=True)
        ours, theirs, floor, narrow = [], [], [], []
        for _ in range(REPEAT):
            t0 = time.perf_counter()
            d.earth_to_proj(lat, lon)
            t1 = time.perf_counter()
            t.transform(lon, lat)
            t2 = time.perf_counter()
            x32, y32 = np.empty(N, np.float32), np.empty(N, np.float32)
            d._core.raw_convert("earth_to_proj", lat32, lon32, x32, y32)
            t3 = time.perf_counter()
            d.earth_to_proj(lat32, lon32)
            t4 = time.perf_counter()
            ours.append(t1 - t0)
            theirs.append(t2 - t1)
            floor.append(t3 - t2)
            narrow.append(t4 - t3)
        a, b, c, e = best_ms(ours), best_ms(theirs), best_ms(floor), best_ms(narrow)
        print(f"{text:24} {a:8.1f} {b:10.1f} {c:7.1f} {b / a:11.2f} {a / c:7.2f} {e:9.1f} {e / c:8.2f}")

    # Threads: the same total work (4 calls of 1,000,000 points) on one
    # thread and on two, one shared domain.
    d = qmx.Domain("lc,40,-95,50,40,0.8,0.8")
    lat = rng.uniform(20, 60, N)
    lon = rng.uniform(-130, -60, N)

    def calls(k):
        for _ in range(k):
            d.earth_to_proj(lat, lon)

    library = os.environ.get("QMX_THREADS")
    for setting in dict.fromkeys((library, "1")):
        if setting is None:
            os.environ.pop("QMX_THREADS", None)
        else:
            os.environ["QMX_THREADS"] = setting
        one, two = [], []
        for _ in range(REPEAT):
            t0 = time.perf_counter()
            calls(4)
            t1 = time.perf_counter()
            threads = [threading.Thread(target=calls, args=(2,)) for _ in range(2)]
            for th in threads:
                th.start()
            for th in threads:
                th.join()
            t2 = time.perf_counter()
            one.append(t1 - t0)
            two.append(t2 - t1)
        a, b = best_ms(one), best_ms(two)
        print(f"4 x {N} points, lc, QMX_THREADS={setting or 'unset'}: one thread {a:.1f} ms, two threads {b:.1f} ms,"
              f" speed-up {a / b:.2f} ({os.cpu_count()} CPUs)")


if __name__ == "__main__":
    main()
