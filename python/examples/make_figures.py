"""Makes the two pictures of the README: a map of the contiguous US domain
with some stations, and a skew-T log-p diagram with a sounding.

    python3 python/examples/make_figures.py [output directory]   (default docs/images)
"""

import os
import sys

import matplotlib

matplotlib.use("Agg")

import qmx  # noqa: E402
import qmx.plot  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def main(out: str) -> None:
    os.makedirs(out, exist_ok=True)
    ax = qmx.plot.domain_map(qmx.Domain("us"), stations=["DEN", "ORD", "DFW", "ATL", "SEA", "LAX", "BOS", "MIA"],
                             title="us: ps,39,-97,25,17,2.3,2.3")
    ax.figure.savefig(os.path.join(out, "domain_map.png"), dpi=70, bbox_inches="tight")

    # A summer afternoon sounding over the plains (hPa, degrees Celsius).
    p = [1000, 925, 850, 700, 600, 500, 400, 300, 250, 200, 150, 100]
    t = [31.0, 25.2, 19.8, 8.6, 0.2, -9.1, -20.3, -35.1, -44.9, -54.7, -60.3, -66.5]
    td = [19.0, 17.2, 12.5, -1.4, -12.8, -22.1, -31.2, -45.0, -52.0, -62.0, -70.0, -78.0]
    diagram = qmx.plot.thermo_diagram("skewt")
    diagram.plot_sounding(p, t, td)
    diagram.ax.figure.savefig(os.path.join(out, "skewt.png"), dpi=70, bbox_inches="tight")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "docs", "images"))
