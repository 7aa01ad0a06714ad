// The conformal projections of weather maps: polar stereographic, Mercator
// and Lambert conformal conic, each with its derivation, forward and
// inverse transform, and the turn of grid north against true north that
// the polar stereographic and Lambert conformal maps share.
//
// Formulas: Snyder, "Map Projections: A Working Manual" (USGS Professional
// Paper 1395, 1987), for the sphere of radius kEarthRadius.
#include <algorithm>
#include <cmath>

#include "map/maptran_internal.h"

namespace qmx::maptran {

namespace {

// Polar stereographic: a latitude further than this into the opposite
// hemisphere is taken as this one, which keeps the tangent finite.
constexpr double kPolarFarLimit = 75.0;

// Mercator: half and full circumference (R pi and 2 R pi with the library's
// degree factor), and the latitude clamp that keeps ln tan finite.
constexpr double kMercHalf = 200.15778450913643;
constexpr double kMercFull = 400.31556901827287;
constexpr double kMercLatLimit = 89.9;
constexpr double kUnitsPerDegree = 1.1119876665653476; // R * kDegToRad

// Lambert conformal: latitudes beyond this on the far side of the cone's
// pole are clamped to it.
constexpr double kLambertLatLimit = 89.0;

} // namespace

// Polar stereographic true at tlat1: scale = -1 north, +1 south, and
// xfactor = R (1 - scale sin tlat1), the radius factor 2 R k0 of the polar
// aspect with the scale factor k0 = (1 + sin |tlat1|) / 2 at the pole.
void derive_polar(State &st) {
    const DomainRecord &d = st.domain;
    st.scale = d.plat < 0.0f ? 1.0f : -1.0f;
    st.xfactor = f32((1.0 - st.scale * sind(st.tlat1)) * kEarthRadius);
}

// Lambert conformal conic, Snyder eqs. 15-3 and 15-2. The standard
// parallels are taken by their size and mirrored into the hemisphere of the
// domain (the per-point formula applies the hemisphere sign), so a southern
// domain given its parallels as -30/-60 and one given 30/60 get the same,
// correct southern cone.
void derive_lambert(State &st) {
    const DomainRecord &d = st.domain;
    st.scale = d.plat < 0.0f ? -1.0f : 1.0f;
    const double t1 = std::fabs(static_cast<double>(st.tlat1));
    const double t2 = std::fabs(static_cast<double>(st.tlat2));
    double n;
    if (t1 == t2) {
        n = cosd(90.0 - t1);
    } else {
        n = (std::log(cosd(t1)) - std::log(cosd(t2))) /
            (std::log(tand(45.0 - t1 / 2.0)) - std::log(tand(45.0 - t2 / 2.0)));
    }
    st.xfactor = f32(n);
    st.mult = f32(cosd(t1) / (n * std::pow(tand(45.0 - t1 / 2.0), n)));
}

// ---- Polar stereographic (Snyder ch. 21, polar aspect) ----

// rho = xfactor tan((90 - |phi|) / 2), x = rho sin dlon, y = -+rho cos dlon
// with the hemisphere's sign (the polar aspect on the sphere).
int tran_polar(const State &st, double phi, double dlon, float *x, float *y) {
    const double s = st.scale;
    if (s * phi > kPolarFarLimit) phi = kPolarFarLimit * s;
    const double r = st.xfactor * vtand((s * phi + 90.0) / 2.0);
    double sd, cd;
    vsincosd(dlon, sd, cd);
    return shown(x, y, r * sd, s * r * cd);
}

// phi = -+(90 - 2 atan(rho / xfactor)), lon = plon + atan2(x, -+y): the
// same relation solved for the latitude.
int untran_polar(const State &st, double x, double y, float *lat, float *lon) {
    const double s = st.scale;
    const double r = f32(std::sqrt(x * x + y * y));
    const double a = (x == 0.0 && y == 0.0) ? 0.0 : f32(vatan2d(x, s * y));
    return shown(lat, lon, (2.0 * vm::atan(r / st.xfactor) * kRadToDeg - 90.0) * s,
                 a + st.domain.plon);
}

// ---- Mercator (Snyder ch. 7) ----

// x = R dlon (eq. 7-1), wrapped into one circumference;
// y = R ln tan(45 + phi/2) (eq. 7-2), written as -R ln tan(45 - phi/2).
int tran_mercator(const State &, double phi, double dlon, float *x, float *y) {
    double xv = f32(dlon * kEarthRadius * kDegToRad);
    if (xv > kMercHalf) {
        xv -= kMercFull;
    } else if (xv < -kMercHalf) {
        xv += kMercFull;
    }
    if (phi > kMercLatLimit) {
        phi = kMercLatLimit;
    } else if (phi < -kMercLatLimit) {
        phi = -kMercLatLimit;
    }
    return shown(x, y, xv, -kEarthRadius * vm::log(vtand(45.0 - phi / 2.0)));
}

// phi = 90 - 2 atan(e^(-y/R)) (eq. 7-4), lon = x/R + plon (eq. 7-5).
int untran_mercator(const State &st, double x, double y, float *lat, float *lon) {
    double l = f32(x / kUnitsPerDegree + st.domain.plon);
    if (l > 180.0) {
        l -= 360.0;
    } else if (l < -180.0) {
        l += 360.0;
    }
    return shown(lat, lon, 90.0 - kTwoRadToDeg * vm::atan(1.0 / vm::exp(y / kEarthRadius)), l);
}

// ---- Lambert conformal conic (Snyder chs. 14 and 15) ----

// rho = R F tan^n(45 - phi/2) (eq. 15-1), theta = n dlon (eq. 14-4),
// x = rho sin theta, y = -rho cos theta (eqs. 14-1, 14-2 with the origin
// at the cone's apex), mirrored for the southern hemisphere.
int tran_lambert(const State &st, double phi, double lon, float *x, float *y) {
    const double s = st.scale;
    const double n = st.xfactor;
    const double lon0 = st.domain.plon;
    if (st.domain.plat >= 0.0f) {
        phi = std::max(phi, -kLambertLatLimit);
    } else {
        phi = std::min(phi, kLambertLatLimit);
    }
    const double rho = kEarthRadius * st.mult * vm::pow(vtand(45.0 - s * phi / 2.0), n);
    if (lon - lon0 > 180.0) lon -= 360.0;
    if (lon - lon0 < -180.0) lon += 360.0;
    const double theta = n * (lon - lon0);
    double sd, cd;
    vsincosd(theta, sd, cd);
    return shown(x, y, rho * sd, -s * rho * cd);
}

// theta = atan2(x, -+y) (eq. 14-11), phi from (rho / R F)^(1/n)
// (eq. 15-5), lon = theta / n + plon (eq. 14-9).
int untran_lambert(const State &st, double x, double y, float *lat, float *lon) {
    const double s = st.scale;
    const double n = st.xfactor;
    const double rho = f32(std::sqrt(x * x + y * y));
    const double theta = (x == 0.0 && y == 0.0) ? 0.0 : f32(vatan2d(x, -s * y));
    const double phi =
        s * 90.0 - 2.0 * s * vm::atan(vm::pow(rho / (kEarthRadius * st.mult), 1.0 / n)) * kRadToDeg;
    return shown(lat, lon, phi, theta / n + st.domain.plon);
}

double grid_turn(const State &st, double x, double y) {
    const DomainRecord &d = st.domain;
    if (d.proj == qmx::proj::kLambertConformal) {
        // The point's angle on the cone, n dlon; the grid turns against true
        // north by it, with the hemisphere's sign (as for the polar case).
        return st.scale * atan2d(x, -st.scale * y);
    }
    const bool pole = x == 0.0 && y == 0.0;
    if (d.plat >= 0.0f) return pole ? d.plon : atan2d(x, -y);
    return pole ? -d.plon : -atan2d(x, y);
}

// ---- Block kernels of the array forms (see maptran_internal.h): the
// per-point formulas above, operation for operation, over a block ----

QMX_BLOCK_KERNEL
void tran_polar_block(const State &st, int m, const double *phi, const double *lon, float *x,
                      float *y, int *ok) {
    const double s = st.scale;
    const double f = st.xfactor;
    const double lon0 = st.domain.plon;
    double t[kBlock], d[kBlock], tt[kBlock], sd[kBlock], cd[kBlock];
    for (int i = 0; i < m; ++i) {
        const double p = s * phi[i] > kPolarFarLimit ? kPolarFarLimit * s : phi[i];
        t[i] = (s * p + 90.0) / 2.0 * kDegToRad;
        d[i] = (lon[i] - lon0) * kDegToRad;
    }
    vm::tan_n(m, t, tt);
    vm::sincos_n(m, d, sd, cd);
    for (int i = 0; i < m; ++i) {
        const double r = f * tt[i];
        x[i] = f32(r * sd[i]);
        y[i] = f32(s * r * cd[i]);
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void untran_polar_block(const State &st, int m, const double *x, const double *y, float *lat,
                        float *lon, int *ok) {
    const double s = st.scale;
    const double f = st.xfactor;
    const double lon0 = st.domain.plon;
    double r[kBlock], q[kBlock], sy[kBlock], at[kBlock], az[kBlock];
    for (int i = 0; i < m; ++i) {
        r[i] = f32(std::sqrt(x[i] * x[i] + y[i] * y[i]));
        q[i] = r[i] / f;
        sy[i] = s * y[i];
    }
    vm::atan_n(m, q, at);
    vm::atan2_n(m, x, sy, az);
    for (int i = 0; i < m; ++i) {
        const double a = ((x[i] == 0.0) & (y[i] == 0.0)) ? 0.0 : f32(az[i] * kRadToDeg);
        lat[i] = f32((2.0 * at[i] * kRadToDeg - 90.0) * s);
        lon[i] = f32(a + lon0);
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void tran_mercator_block(const State &st, int m, const double *phi, const double *lon, float *x,
                         float *y, int *ok) {
    const double lon0 = st.domain.plon;
    double t[kBlock], tt[kBlock], lg[kBlock];
    for (int i = 0; i < m; ++i) {
        double xv = f32((lon[i] - lon0) * kEarthRadius * kDegToRad);
        xv = xv > kMercHalf ? xv - kMercFull : (xv < -kMercHalf ? xv + kMercFull : xv);
        x[i] = f32(xv);
        double p = phi[i];
        p = p > kMercLatLimit ? kMercLatLimit : (p < -kMercLatLimit ? -kMercLatLimit : p);
        t[i] = (45.0 - p / 2.0) * kDegToRad;
    }
    vm::tan_n(m, t, tt);
    vm::log_n(m, tt, lg);
    for (int i = 0; i < m; ++i) {
        y[i] = f32(-kEarthRadius * lg[i]);
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void untran_mercator_block(const State &st, int m, const double *x, const double *y, float *lat,
                           float *lon, int *ok) {
    const double lon0 = st.domain.plon;
    double e[kBlock], ex[kBlock], at[kBlock];
    for (int i = 0; i < m; ++i)
        e[i] = y[i] / kEarthRadius;
    vm::exp_n(m, e, ex);
    for (int i = 0; i < m; ++i)
        e[i] = 1.0 / ex[i];
    vm::atan_n(m, e, at);
    for (int i = 0; i < m; ++i) {
        double l = f32(x[i] / kUnitsPerDegree + lon0);
        l = l > 180.0 ? l - 360.0 : (l < -180.0 ? l + 360.0 : l);
        lat[i] = f32(90.0 - kTwoRadToDeg * at[i]);
        lon[i] = f32(l);
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void tran_lambert_block(const State &st, int m, const double *phi, const double *lon, float *x,
                        float *y, int *ok) {
    const double s = st.scale;
    const double n = st.xfactor;
    const double lon0 = st.domain.plon;
    const bool north = st.domain.plat >= 0.0f;
    const double rf = kEarthRadius * st.mult;
    double t[kBlock], th[kBlock], tt[kBlock], pw[kBlock], sd[kBlock], cd[kBlock];
    for (int i = 0; i < m; ++i) {
        double p = phi[i];
        if (north) {
            p = p < -kLambertLatLimit ? -kLambertLatLimit : p;
        } else {
            p = kLambertLatLimit < p ? kLambertLatLimit : p;
        }
        t[i] = (45.0 - s * p / 2.0) * kDegToRad;
        double l = lon[i];
        l = l - lon0 > 180.0 ? l - 360.0 : l;
        l = l - lon0 < -180.0 ? l + 360.0 : l;
        th[i] = n * (l - lon0) * kDegToRad;
    }
    vm::tan_n(m, t, tt);
    vm::pow_n(m, tt, n, pw);
    vm::sincos_n(m, th, sd, cd);
    for (int i = 0; i < m; ++i) {
        const double rho = rf * pw[i];
        x[i] = f32(rho * sd[i]);
        y[i] = f32(-s * rho * cd[i]);
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void untran_lambert_block(const State &st, int m, const double *x, const double *y, float *lat,
                          float *lon, int *ok) {
    const double s = st.scale;
    const double n = st.xfactor;
    const double lon0 = st.domain.plon;
    const double rf = kEarthRadius * st.mult;
    double q[kBlock], pw[kBlock], sy[kBlock], at[kBlock], az[kBlock];
    for (int i = 0; i < m; ++i) {
        const double rho = f32(std::sqrt(x[i] * x[i] + y[i] * y[i]));
        q[i] = rho / rf;
        sy[i] = -s * y[i];
    }
    vm::pow_n(m, q, 1.0 / n, pw);
    vm::atan_n(m, pw, at);
    vm::atan2_n(m, x, sy, az);
    for (int i = 0; i < m; ++i) {
        const double theta = ((x[i] == 0.0) & (y[i] == 0.0)) ? 0.0 : f32(az[i] * kRadToDeg);
        lat[i] = f32(s * 90.0 - 2.0 * s * at[i] * kRadToDeg);
        lon[i] = f32(theta / n + lon0);
        ok[i] = 1;
    }
}

} // namespace qmx::maptran
