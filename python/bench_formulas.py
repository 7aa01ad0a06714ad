"""Benchmark: 1,000,000 values from NumPy float64 arrays through three
formulas of this package, against the equivalent plain NumPy expressions:
the same formulas (Goff-Gratch saturation vapour pressure and its fitted
inverse, as the library computes them), and for reference the cheaper
Bolton forms MetPy uses. Best of interleaved repetitions (as timeit: the least disturbed run on a shared machine).

    python3 setup.py build_ext --inplace && python3 bench_formulas.py
    (or QMX_PYTHON_SITE=<pip --target directory> python3 bench_formulas.py)
"""

import os
import sys
import time

import numpy as np

sys.path.insert(0, os.environ.get("QMX_PYTHON_SITE") or os.path.dirname(os.path.abspath(__file__)))
import qmx  # noqa: E402

N = 1_000_000
REPEAT = int(os.environ.get("REPEAT", "7"))


def svp(t):
    """Goff-Gratch in one exponent of ten, as the library's vapor_pr."""
    return 10.0 ** (23.832241 - 5.02808 * np.log10(t) - 1.3816e-07 * 10.0 ** (11.344 - 0.0303998 * t)
                    + 0.008132801 * 10.0 ** (3.49149 - 1302.8844 / t) - 2949.076 / t)


def svp_inverse(e):
    q = e ** 0.0915 - 1.2035
    return 10.0 ** (0.0498646455 * np.log10(e) + 2.4082965) - 7.08475 + 38.9114 * q * q


def bolton(tc):
    return 6.112 * np.exp(17.67 * tc / (tc + 243.5))


def bolton_dewpoint(e):
    v = np.log(e / 6.112)
    return 243.5 * v / (17.67 - v)


def main():
    rng = np.random.default_rng(2)
    p = rng.uniform(300, 1050, N)
    t = rng.uniform(240, 310, N)
    rh = rng.uniform(5, 100, N)
    td = t - rng.uniform(0, 25, N)
    cases = [
        ("potential_temperature", lambda: qmx.potential_temperature(p, t),
         "t * (1000 / p) ** 0.286", lambda: t * (1000.0 / p) ** 0.286, None),
        ("dewpoint_from_relative_humidity", lambda: qmx.dewpoint_from_relative_humidity(t, rh),
         "inverse(svp(t) * rh / 100)", lambda: svp_inverse(svp(t) * rh / 100.0),
         lambda: bolton_dewpoint(bolton(t - 273.15) * rh / 100.0) + 273.15),
        ("relative_humidity_from_dewpoint", lambda: qmx.relative_humidity_from_dewpoint(t, td),
         "100 * svp(td) / svp(t)", lambda: 100.0 * svp(td) / svp(t),
         lambda: 100.0 * bolton(td - 273.15) / bolton(t - 273.15)),
    ]
    print(f"{'formula':34} {'qmx ms':>8} {'NumPy ms':>9} {'qmx/NumPy':>10} {'Bolton ms':>10} {'qmx/Bolton':>11}")
    for name, ours, _, same, cheap in cases:
        a, b, c = [], [], []
        for _ in range(REPEAT):
            t0 = time.perf_counter()
            ours()
            t1 = time.perf_counter()
            same()
            t2 = time.perf_counter()
            if cheap:
                cheap()
            t3 = time.perf_counter()
            a.append(t1 - t0)
            b.append(t2 - t1)
            c.append(t3 - t2)
        ma, mb, mc = (min(v) * 1e3 for v in (a, b, c))
        bolton_cols = f"{mc:10.1f} {ma / mc:11.2f}" if cheap else f"{'-':>10} {'-':>11}"
        print(f"{name:34} {ma:8.1f} {mb:9.1f} {ma / mb:10.2f} {bolton_cols}")


if __name__ == "__main__":
    main()
