"""Benchmark: 1,000,000 earth points to projection coordinates from NumPy
arrays, this package against pyproj's Transformer.transform on the same
arrays (medians of interleaved repetitions; the ratio is what counts on a
shared machine).

    QMX_LIBRARY=build-shared/libqmx.so python3 python/bench_transform.py
"""

import os
import statistics
import sys
import time

import numpy as np
import pyproj

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qmx  # noqa: E402

CASES = [
    ("ps,40,-100,25,17,1.2,1.2", "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-100 +R=6371220 +units=m +no_defs"),
    ("lc,40,-95,50,40,0.8,0.8", "+proj=lcc +lat_1=30 +lat_2=60 +lat_0=90 +lon_0=-95 +R=6371220 +units=m +no_defs"),
]
N = 1_000_000
REPEAT = int(os.environ.get("REPEAT", "7"))


def main():
    rng = np.random.default_rng(1)
    lat = rng.uniform(20, 60, N)
    lon = rng.uniform(-130, -60, N)
    print(f"{'domain':28} {'qmx ms':>9} {'pyproj ms':>10} {'ratio':>7}")
    for text, proj in CASES:
        d = qmx.Domain(text)
        t = pyproj.Transformer.from_crs("+proj=longlat +R=6371220 +no_defs", proj, always_xy=True)
        ours, theirs = [], []
        for _ in range(REPEAT):
            t0 = time.perf_counter()
            d.earth_to_proj(lat, lon)
            t1 = time.perf_counter()
            t.transform(lon, lat)
            t2 = time.perf_counter()
            ours.append(t1 - t0)
            theirs.append(t2 - t1)
        a, b = statistics.median(ours) * 1e3, statistics.median(theirs) * 1e3
        print(f"{text:28} {a:9.1f} {b:10.1f} {b / a:7.2f}")


if __name__ == "__main__":
    main()
