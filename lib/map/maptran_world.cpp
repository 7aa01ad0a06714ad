// The whole-world maps: latitude-longitude (plate carree) and Mollweide,
// each with its forward and inverse transform (neither derives anything).
//
// Formulas: Snyder, "Map Projections: A Working Manual" (USGS Professional
// Paper 1395, 1987), for the sphere of radius kEarthRadius.
#include <cmath>
#include <cstdint>

#include "map/maptran_internal.h"

namespace qmx::maptran {

namespace {

// pi as the Mollweide iteration uses it: thirteen decimals, not M_PI. The
// stored Mollweide results were made with it.
constexpr double kMollPi = 3.1415926535898;
constexpr double kMollTolerance = 1e-10;
constexpr int kMollSteps = 15;
// Within this band of a pole the point is the pole: x = 0.
constexpr double kMollPoleBand = 89.99;

// Where the Newton iteration starts near the root (latitudes of this size,
// degrees). The steps from the latitude itself (Snyder's start) and from the
// closer start below stall at the same 32-bit angle here, in about 5 steps
// and about 2.3. Beyond 89 degrees Snyder's start can use up all 15 steps
// without stalling (the root becomes a triple one at the pole and the steps
// shrink by a third at a time), and the stored results near the poles are
// where those 15 steps end, so they keep that start; so do latitudes below
// 0.001 degrees, where it takes one or two steps anyway and a subnormal
// angle may stall a unit away.
constexpr double kMollStartBand[2] = {0.001, 89.0};

// A start for t + sin t = k (|k| <= pi): up to |k| = 2 the series at 0,
// t = k/2 + k^3/96 + k^5/1920 (from 2t - t^3/6 + t^5/120 = k), beyond it
// the series at the pole, pi - t = v (1 + v^2/60 + v^4/1400) with
// v = cbrt(6 (pi - |k|)) (from pi - k = u - sin u = u^3/6 - u^5/120 + ...
// for u = pi - t). Within 0.007 of the root everywhere. The two series are
// apart so that the block kernel evaluates them in lanes.
bool polar_series(double a) {
    return a > 2.0;
}
double start_near_zero(double a) {
    const double a2 = a * a;
    return a / 2.0 + a * a2 / 96.0 + a * a2 * a2 / 1920.0;
}
// v = cbrt(6 (pi - a)), taken by the caller.
double start_near_pole(double v) {
    const double v2 = v * v;
    return kMollPi - v * (1.0 + v2 / 60.0 + v2 * v2 / 1400.0);
}
double polar_root_argument(double a) {
    return 6.0 * (kMollPi - a);
}

double mollweide_start(double k) {
    const double a = std::fabs(k);
    const double t =
        polar_series(a) ? start_near_pole(std::cbrt(polar_root_argument(a))) : start_near_zero(a);
    return std::copysign(t, k);
}

} // namespace

// ---- Latitude-longitude (equidistant cylindrical, Snyder ch. 12, in
// degrees: x the longitude from plon, y the latitude) ----

int tran_latlon(double phi, double dlon, float *x, float *y) {
    double xv = dlon;
    if (xv > 180.0) xv -= 360.0;
    if (xv < -180.0) xv += 360.0;
    return shown(x, y, xv, phi);
}

int untran_latlon(const State &st, double x, double y, float *lat, float *lon) {
    double l = x + st.domain.plon;
    if (l > 180.0) {
        l -= 360.0;
    } else if (l < -180.0) {
        l += 360.0;
    }
    return shown(lat, lon, y, l);
}

// ---- Mollweide (Snyder ch. 31) ----

// Scaled by 1/sqrt 2: x = R (dlon/90) cos t, y = R sin t (eqs. 31-1, 31-2
// over sqrt 2), with 2t + sin 2t = pi sin phi solved by the Newton steps of
// eq. 31-4, each rounded to 32 bits.
int tran_mollweide(double phi, double dlon, float *x, float *y) {
    const double t0 = f32(phi * kDegToRad);
    // The right-hand side from the sine of the rounded latitude, as always.
    double sin_t, cos_t;
    vm::sincos(t0, sin_t, cos_t);
    const double k = f32(kMollPi * sin_t);
    double t = t0;
    const double size = std::fabs(phi);
    if (size >= kMollStartBand[0] && size <= kMollStartBand[1]) {
        t = f32(mollweide_start(k));
        vm::sincos(t, sin_t, cos_t);
    }
    for (int i = 0; i < kMollSteps; ++i) {
        if (i > 0) vm::sincos(t, sin_t, cos_t);
        const double delta = f32(-(t + sin_t - k) / (1.0 + cos_t));
        const double next = f32(t + delta);
        // With the angle rounded to 32 bits the step seldom falls below the
        // bound: it stalls where it no longer changes the rounded angle.
        // A step depends on the angle alone, so once the angle repeats every
        // later step repeats it too: stopping here gives the same bits as
        // running out the steps.
        if (next == t) break;
        t = next;
        if (std::fabs(delta) < kMollTolerance) break;
    }
    const double theta = t / 2.0;
    if (dlon > 180.0) dlon -= 360.0;
    if (dlon < -180.0) dlon += 360.0;
    double sin_h, cos_h;
    vm::sincos(theta, sin_h, cos_h);
    double xv = kEarthRadius * dlon / 90.0 * cos_h;
    if (phi > kMollPoleBand || phi < -kMollPoleBand) xv = 0.0;
    return shown(x, y, xv, kEarthRadius * sin_h);
}

// theta = asin(y / R), phi = asin((2 theta + sin 2 theta) / pi),
// lon = plon + 90 x / (R cos theta) (eqs. 31-8 to 31-10, scaled).
int untran_mollweide(const State &st, double x, double y, float *lat, float *lon) {
    const double s = y / kEarthRadius;
    if (s < -1.0 || s > 1.0) return not_shown(lat, lon);
    const double theta = f32(vm::asin(s));
    // sin 2 theta as 2 sin theta cos theta: one evaluation gives both.
    double sin_t, cos_t;
    vm::sincos(theta, sin_t, cos_t);
    const double l = f32(x * 90.0 / (cos_t * kEarthRadius) + st.domain.plon);
    const double q = f32((2.0 * sin_t * cos_t + 2.0 * theta) / kMollPi);
    if (q < -1.0 || q > 1.0) return not_shown(lat, lon);
    return shown(lat, lon, vm::asin(q) * kRadToDeg, l);
}

// ---- Block kernels of the array forms (see maptran_internal.h) ----

QMX_BLOCK_KERNEL
void tran_latlon_block(const State &st, int m, const double *phi, const double *lon, float *x,
                       float *y, int *ok) {
    const double lon0 = st.domain.plon;
    for (int i = 0; i < m; ++i) {
        double xv = lon[i] - lon0;
        xv = xv > 180.0 ? xv - 360.0 : xv;
        xv = xv < -180.0 ? xv + 360.0 : xv;
        x[i] = f32(xv);
        y[i] = f32(phi[i]);
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void untran_latlon_block(const State &st, int m, const double *x, const double *y, float *lat,
                         float *lon, int *ok) {
    const double lon0 = st.domain.plon;
    for (int i = 0; i < m; ++i) {
        double l = x[i] + lon0;
        l = l > 180.0 ? l - 360.0 : (l < -180.0 ? l + 360.0 : l);
        lat[i] = f32(y[i]);
        lon[i] = f32(l);
        ok[i] = 1;
    }
}

// The Newton iteration of every point of the block runs in step: a point
// whose iteration has stopped keeps its angle while the others go on, and
// the block stops when all have (a step depends on the angle alone, so the
// point ends where it ends alone).
QMX_BLOCK_KERNEL
void tran_mollweide_block(const State &st, int m, const double *phi, const double *lon, float *x,
                          float *y, int *ok) {
    const double lon0 = st.domain.plon;
    double t[kBlock], k[kBlock], sn[kBlock], cs[kBlock], theta[kBlock];
    // 1 while a point's iteration goes on (64 bits wide, as the lanes of
    // the angles).
    uint64_t going[kBlock];
    for (int i = 0; i < m; ++i)
        t[i] = f32(phi[i] * kDegToRad);
    vm::sin_n(m, t, sn);
    for (int i = 0; i < m; ++i) {
        k[i] = f32(kMollPi * sn[i]);
        going[i] = 1;
    }
    // mollweide_start over the block: both series in lanes, the cube root
    // (the C library's) only where the polar series is taken.
    double root[kBlock];
    for (int i = 0; i < m; ++i)
        root[i] = polar_root_argument(std::fabs(k[i]));
    for (int i = 0; i < m; ++i) {
        if (polar_series(std::fabs(k[i]))) root[i] = std::cbrt(root[i]);
    }
    for (int i = 0; i < m; ++i) {
        const double a = std::fabs(k[i]);
        const double t0 = polar_series(a) ? start_near_pole(root[i]) : start_near_zero(a);
        const double start = f32(std::copysign(t0, k[i]));
        const double size = std::fabs(phi[i]);
        const bool band = (size >= kMollStartBand[0]) & (size <= kMollStartBand[1]);
        t[i] = band ? start : t[i];
    }
    for (int step = 0; step < kMollSteps; ++step) {
        vm::sincos_n(m, t, sn, cs);
        uint64_t left = 0;
        for (int i = 0; i < m; ++i) {
            const double delta = f32(-(t[i] + sn[i] - k[i]) / (1.0 + cs[i]));
            const double next = f32(t[i] + delta);
            // Bitwise, not short-circuit, so that the loop has no branches.
            const bool moves = (going[i] != 0) & (next != t[i]);
            const bool small = std::fabs(delta) < kMollTolerance;
            t[i] = moves ? next : t[i];
            going[i] = moves & !small;
            left |= going[i];
        }
        if (left == 0) break;
    }
    for (int i = 0; i < m; ++i)
        theta[i] = t[i] / 2.0;
    vm::sincos_n(m, theta, sn, cs);
    for (int i = 0; i < m; ++i) {
        double dlon = lon[i] - lon0;
        dlon = dlon > 180.0 ? dlon - 360.0 : dlon;
        dlon = dlon < -180.0 ? dlon + 360.0 : dlon;
        const double xv = kEarthRadius * dlon / 90.0 * cs[i];
        const bool pole = phi[i] > kMollPoleBand || phi[i] < -kMollPoleBand;
        x[i] = f32(pole ? 0.0 : xv);
        y[i] = f32(kEarthRadius * sn[i]);
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void untran_mollweide_block(const State &st, int m, const double *x, const double *y, float *lat,
                            float *lon, int *ok) {
    const double lon0 = st.domain.plon;
    double theta[kBlock], sn[kBlock], ct[kBlock], s2[kBlock], as[kBlock], q[kBlock];
    uint64_t seen[kBlock]; // 0 or 1, as wide as the lanes of the values
    for (int i = 0; i < m; ++i) {
        const double s = y[i] / kEarthRadius;
        seen[i] = !((s < -1.0) | (s > 1.0));
        // Off the ellipse the lane computes on 0 and is dropped below.
        theta[i] = seen[i] ? s : 0.0;
    }
    vm::asin_n(m, theta, as);
    for (int i = 0; i < m; ++i)
        theta[i] = f32(as[i]);
    vm::sincos_n(m, theta, sn, ct);
    for (int i = 0; i < m; ++i)
        s2[i] = 2.0 * sn[i] * ct[i];
    for (int i = 0; i < m; ++i) {
        const double qv = f32((s2[i] + 2.0 * theta[i]) / kMollPi);
        seen[i] = seen[i] & !((qv < -1.0) | (qv > 1.0));
        q[i] = seen[i] ? qv : 0.0;
    }
    vm::asin_n(m, q, as);
    for (int i = 0; i < m; ++i) {
        const float l = f32(x[i] * 90.0 / (ct[i] * kEarthRadius) + lon0);
        const float a = f32(as[i] * kRadToDeg);
        lat[i] = seen[i] ? a : kMissingF;
        lon[i] = seen[i] ? l : kMissingF;
        ok[i] = seen[i] ? 1 : 0;
    }
}

} // namespace qmx::maptran
