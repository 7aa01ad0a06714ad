"""Pictures: the geometry of the drawn lines is where the library's
transforms put it (no pixels are compared)."""

import pytest

import qmx

np = pytest.importorskip("numpy")
matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
plt = pytest.importorskip("matplotlib.pyplot")
import qmx.plot  # noqa: E402


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def by_gid(ax, gid):
    return [line for line in ax.lines if line.get_gid() == gid]


@pytest.mark.parametrize("text", ["ps,40,-100,25,17,1.2,1.2", "lc,40,-95,50,40,0.8,0.8", "me,10,-60,25,17,2,2"])
def test_domain_map_places_outline_graticule_and_stations_by_the_library(text):
    d = qmx.Domain(text)
    fig, ax = plt.subplots()
    qmx.plot.domain_map(d, stations=["DEN", ("Here", 35.0, -90.0)], ax=ax, graticule=10)
    (outline,) = by_gid(ax, "outline")
    xy = outline.get_xydata()
    corner = np.array(d.grid_to_proj(0.0, 0.0), dtype=np.float64) * 1e5
    np.testing.assert_allclose(xy[0], corner, rtol=1e-6)
    far = np.array(d.grid_to_proj(d.nx - 1.0, d.ny - 1.0), dtype=np.float64) * 1e5
    assert np.min(np.hypot(*(xy - far).T)) < 1.0
    # Every graticule vertex goes back to its meridian or parallel.
    lines = by_gid(ax, "graticule")
    assert lines
    for line in lines:
        kind, value = line.get_label().split()
        v = line.get_xydata()
        (x0, x1), (y0, y1) = ax.get_xlim(), ax.get_ylim()
        v = v[np.isfinite(v).all(axis=1) & (v[:, 0] >= x0) & (v[:, 0] <= x1) & (v[:, 1] >= y0) & (v[:, 1] <= y1)]
        lat, lon = d.proj_to_earth(v[:, 0] / 1e5, v[:, 1] / 1e5)
        got = lon if kind == "meridian" else lat
        keep = np.abs(lat) < 89.0
        if kind == "meridian":
            got = (got - float(value) + 180.0) % 360.0 - 180.0 + float(value)
        np.testing.assert_allclose(got[keep], float(value), atol=2e-3)
    (stations,) = by_gid(ax, "stations")
    den = qmx.station("DEN")
    want = np.array(d.earth_to_proj([den.lat, 35.0], [den.lon, -90.0]), dtype=np.float64).T * 1e5
    np.testing.assert_allclose(stations.get_xydata(), want, rtol=1e-6)
    assert {t.get_text() for t in ax.texts} >= {"DEN", "Here"}


def invert(diagram, line):
    v = line.get_xydata()
    t, p = diagram.frame.proj_to_earth(v[:, 0], v[:, 1])
    return np.asarray(t, dtype=np.float64), np.asarray(p, dtype=np.float64)


@pytest.mark.parametrize("kind", ["skewt", "stuve", "emagram", "tephigram"])
def test_thermo_diagram_lines_lie_where_the_frame_and_formulas_put_them(kind):
    diagram = qmx.plot.thermo_diagram(kind)
    frame = diagram.frame
    isotherms = dict(diagram.lines["isotherms"])
    v = isotherms[0].get_xydata()
    p = np.geomspace(1050.0, 100.0, 120)
    x, y = frame.earth_to_proj(np.zeros_like(p), p)
    np.testing.assert_array_equal(v, np.column_stack([x, y]))
    # Dry adiabats: constant potential temperature, moist ones: constant
    # saturation theta-e, mixing-ratio lines: constant saturation mixing
    # ratio, read back through the frame's inverse.
    for theta, line in diagram.lines["dry_adiabats"]:
        t, p = invert(diagram, line)
        ok = np.isfinite(t)
        th = qmx.potential_temperature(p[ok], t[ok] + 273.15)
        np.testing.assert_allclose(th, theta, rtol=3e-3)
    for tw, line in diagram.lines["moist_adiabats"]:
        t, p = invert(diagram, line)
        the = qmx.saturation_equivalent_potential_temperature(p, t + 273.15)
        want = qmx.saturation_equivalent_potential_temperature(1000.0, tw + 273.15)
        ok = np.isfinite(the) & (t > -60)
        np.testing.assert_allclose(the[ok], want, rtol=1e-2)
    for w, line in diagram.lines["mixing_ratios"]:
        t, p = invert(diagram, line)
        np.testing.assert_allclose(qmx.saturation_mixing_ratio(p, t + 273.15), w, rtol=2e-2)
    assert {"isobars", "isotherms", "dry_adiabats", "moist_adiabats", "mixing_ratios"} <= set(diagram.lines)
    # A sounding is drawn through the same transform.
    temp, dew = diagram.plot_sounding([1000, 850, 500], [25.0, 15.0, -10.0], [18.0, 10.0, -25.0])
    np.testing.assert_array_equal(temp.get_xydata(), np.column_stack(diagram.xy([25.0, 15.0, -10.0],
                                                                                 [1000.0, 850.0, 500.0])))
    assert dew.get_gid() == "dewpoint"


def slope(ax, line, i=10, j=60):
    a, b = ax.transData.transform(line.get_xydata()[[i, j]])
    return (b[1] - a[1]) / (b[0] - a[0])


def test_skewt_isotherms_run_at_45_degrees_and_the_tephigram_is_square():
    sk = qmx.plot.thermo_diagram("skewt")
    sk.ax.figure.canvas.draw()
    assert slope(sk.ax, dict(sk.lines["isotherms"])[0]) == pytest.approx(1.0, rel=1e-3)
    # At the bottom edge of the frame (y = ymin) x is the temperature.
    x, _ = sk.xy(20.0, 1050.0)
    assert x == pytest.approx(20.0, abs=1e-4)
    te = qmx.plot.thermo_diagram("tephigram")
    te.ax.figure.canvas.draw()
    iso = slope(te.ax, dict(te.lines["isotherms"])[0])
    dry = slope(te.ax, dict(te.lines["dry_adiabats"])[300])
    assert iso == pytest.approx(1.0, rel=1e-3) and dry == pytest.approx(-1.0, rel=1e-3)


def test_diagram_errors():
    with pytest.raises(ValueError, match="no diagram 'hodograph'"):
        qmx.plot.thermo_diagram("hodograph")
    with pytest.raises(ValueError, match="no map projection"):
        qmx.plot.domain_map(qmx.Domain("skewt,-40,1050,10,10,80,-950"))


def test_coastlines_on_the_domain_crs_only_where_cartopy_data_are_present():
    # cartopy's Natural Earth data cannot be downloaded here: with them the
    # coastlines are drawn on a cartopy axes in the domain's CRS; without
    # them (or without cartopy) the map is drawn plain and nothing is fetched.
    if qmx.plot.coastline_data_present():
        ax = qmx.plot.domain_map(qmx.Domain("us"), coastlines=True)
        assert ax.projection.to_proj4() and ax.collections
    else:
        ax = qmx.plot.domain_map(qmx.Domain("us"))
        assert not hasattr(ax, "coastlines")
        with pytest.raises(ValueError, match="cartopy axes"):
            qmx.plot.domain_map(qmx.Domain("us"), ax=plt.subplots()[1], coastlines=True)


def test_plot_names_matplotlib_when_it_is_missing(monkeypatch):
    import importlib

    real = importlib.import_module

    def refuse(name, *args):
        if name.startswith("matplotlib"):
            raise ImportError(name)
        return real(name, *args)

    monkeypatch.setattr(importlib, "import_module", refuse)
    with pytest.raises(ImportError, match="python3-matplotlib"):
        qmx.plot.thermo_diagram("skewt")
