// The views of the globe from a point: orthographic (from infinity),
// gnomonic (from the earth's centre), Lambert azimuthal equal-area, and the
// satellite view (from a geostationary orbit), each with its derivation,
// forward and inverse transform.
//
// Formulas: Snyder, "Map Projections: A Working Manual" (USGS Professional
// Paper 1395, 1987), for the sphere of radius kEarthRadius; the satellite
// view after the scan-angle form of the normalized geostationary projection
// (CGMS, "LRIT/HRIT Global Specification", CGMS 03).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "map/maptran_internal.h"

namespace qmx::maptran {

namespace {

// cos c of a point exactly 90 degrees from the orthographic centre computes
// as about -3.5e-15 with kDegToRad. Such a point is on the rim and visible
// (the pole and (0, 90) on a (0, 0) domain map to (0, R) and (R, 0)); the
// nearest float longitude beyond 90 already gives cos c of about -1.3e-7.
constexpr double kRimSlack = 1e-12;
// The orthographic inverse's disc test: 4059.2444, a little below R^2
// (4059.24), so (R, 0) itself is already off the disc. Stored results rely
// on it; it is not R * R.
constexpr double kRadiusSquaredDisc = 4059.2444;

// A gnomonic point is shown only while cos c exceeds this: at and beyond
// 90 degrees from the centre it would go to infinity (Snyder eq. 22-3), and
// the bound keeps a point exactly on the horizon from slipping through by a
// rounding error of 1e-17.
constexpr double kGnomonicHorizon = 1e-10;

// Lambert azimuthal: the whole earth fills the disc of radius 2R.
constexpr double kTwoRadius = 127.4244;
constexpr double kLazTolerance = 1e-10;

// Satellite ellipsoid option: the polar radius (6356.752 km) in 100-km
// units; the ellipsoid's other constants are set with the domain.
constexpr double kPolarRadius = 63.56752;

} // namespace

// The orthographic and gnomonic centre: xfactor = cos plat, yfactor =
// sin plat in single precision (the orthographic formulas use these), and
// the same two in full precision for the gnomonic.
void derive_azimuthal_origin(State &st) {
    DomainRecord &d = st.domain;
    if (missing(d.plat)) d.plat = 0.0f;
    st.xfactor = f32(cosd(d.plat));
    st.yfactor = f32(sind(d.plat));
    st.sin_plat = sind(d.plat);
    st.cos_plat = cosd(d.plat);
}

// Lambert azimuthal: sin and cos of plat in full precision, kept with the
// bits of the plat they were derived from. The projection has always read
// the centre at each point (a centre changed through MAP_get_domain's own
// record takes effect at once), so the constants are derived again whenever
// plat's bits differ from those: one compare per point instead of a sincos.
bool lambaz_ready(const State &st) {
    return std::bit_cast<uint32_t>(st.domain.plat) == st.lambaz_plat_bits && st.lambaz_derived;
}

void derive_lambaz(State &st) {
    st.lambaz_sin = sind(st.domain.plat);
    st.lambaz_cos = cosd(st.domain.plat);
    st.lambaz_plat_bits = std::bit_cast<uint32_t>(st.domain.plat);
    st.lambaz_derived = true;
}

void derive_satellite(State &st) {
    st.sat_ratio = f32(st.sat_rad / kEarthRadius);
    st.earth_ratio = f32(kEarthRadius / st.sat_rad);
}

// ---- Orthographic (Snyder ch. 20) ----

// x = R cos phi sin dlon, y = R (cos plat sin phi - sin plat cos phi cos
// dlon) (eqs. 20-3, 20-4), shown while cos c (eq. 5-3) is not negative.
int tran_ortho(const State &st, double phi, double dlon, float *x, float *y) {
    const double cx = st.xfactor;
    const double sy = st.yfactor;
    double sp, cp, sd, cd;
    vsincosd(phi, sp, cp);
    vsincosd(dlon, sd, cd);
    const double c = f32(cp * cx * cd + sp * sy);
    if (c < -kRimSlack) return not_shown(x, y);
    return shown(x, y, kEarthRadius * cp * sd, kEarthRadius * (cx * sp - sy * cp * cd));
}

// The plane point lifted onto the sphere: z = sqrt(R^2 - x^2 - y^2) is its
// height towards the viewer; rotating (x, y, z) back by plat gives the
// latitude and longitude.
int untran_ortho(const State &st, double x, double y, float *lat, float *lon) {
    const double q = kRadiusSquaredDisc - x * x - y * y;
    if (q < 0.0) return not_shown(lat, lon);
    const double z = f32(std::sqrt(q));
    const double cx = st.xfactor;
    const double sy = st.yfactor;
    return shown(lat, lon, vasin_clamped((z * sy + y * cx) / kEarthRadius) * kRadToDeg,
                 vatan2d(x, z * cx - y * sy) + st.domain.plon);
}

// ---- Gnomonic (Snyder ch. 22) ----

// Snyder eqs. 5-3, 22-4 and 22-5: the view from the earth's centre onto the
// plane touching (plat, plon).
int tran_gnomonic(const State &st, double phi, double dlon, float *x, float *y) {
    const double s0 = st.sin_plat;
    const double c0 = st.cos_plat;
    double sp, cp, sd, cd;
    vsincosd(phi, sp, cp);
    vsincosd(dlon, sd, cd);
    const double cos_c = s0 * sp + c0 * cp * cd;
    if (!(cos_c > kGnomonicHorizon)) return not_shown(x, y);
    const double k = kEarthRadius / cos_c;
    return shown(x, y, k * cp * sd, k * (c0 * sp - s0 * cp * cd));
}

// Snyder eqs. 20-18, 22-16, 20-14 and 20-15 (every point of the plane is on
// the visible hemisphere).
int untran_gnomonic(const State &st, double x, double y, float *lat, float *lon) {
    const double rho = std::sqrt(x * x + y * y);
    if (rho == 0.0) return shown(lat, lon, st.domain.plat, st.domain.plon);
    const double c = vm::atan(rho / kEarthRadius);
    const double s0 = st.sin_plat;
    const double c0 = st.cos_plat;
    double sc, cc;
    vm::sincos(c, sc, cc);
    const double phi = vasin_clamped(cc * s0 + y * sc * c0 / rho);
    const double dl = vm::atan2(x * sc, rho * c0 * cc - y * s0 * sc);
    return shown(lat, lon, phi * kRadToDeg, dl * kRadToDeg + st.domain.plon);
}

// ---- Lambert azimuthal equal-area (Snyder ch. 24) ----

// Snyder eqs. 24-2 to 24-4, with sin and cos of the centre latitude
// derived once per centre.
int tran_lambaz(const State &st, double phi, double dlon, float *x, float *y) {
    const double s0 = st.lambaz_sin;
    const double c0 = st.lambaz_cos;
    double sp, cp, sd, cd;
    vsincosd(phi, sp, cp);
    vsincosd(dlon, sd, cd);
    const double c = f32(s0 * sp + c0 * cp * cd);
    if (c == -1.0) return not_shown(x, y);
    const double k = f32(kEarthRadius * std::sqrt(2.0 / (1.0 + c)));
    return shown(x, y, k * cp * sd, k * (c0 * sp - s0 * cp * cd));
}

// c = 2 asin(rho / 2R) (eq. 24-16), then eqs. 20-14 and 20-15, with the
// polar aspects' simpler longitude (eqs. 20-16, 20-17). The centre itself
// is written but reported with status 0.
int untran_lambaz(const State &st, double x, double y, float *lat, float *lon) {
    const double phi0 = st.domain.plat;
    const double s0 = st.lambaz_sin;
    const double c0 = st.lambaz_cos;
    const double lon0 = st.domain.plon;
    const double rho = f32(std::sqrt(x * x + y * y));
    const double m = f32(rho / kTwoRadius);
    if (m > 1.0) return not_shown(lat, lon);
    const double c = f32(2.0 * vm::asin(m));
    if (rho < kLazTolerance) {
        shown(lat, lon, phi0, lon0);
        return 0;
    }
    double sc, cc;
    vm::sincos(c, sc, cc);
    const double phi = f32(vasin_clamped(s0 * cc + c0 * sc * y / rho) * kRadToDeg);
    if (std::fabs(std::fabs(phi0) - 90.0) > kLazTolerance) {
        const double dd = f32(cc - vsind(phi) * s0);
        if (dd == 0.0) return shown(lat, lon, phi, lon0);
        return shown(lat, lon, phi, vatan2d(x * sc * c0, dd * rho) + lon0);
    }
    if (phi0 < 0.0) return shown(lat, lon, phi, lon0 - vatan2d(-x, y));
    return shown(lat, lon, phi, lon0 + vatan2d(x, -y));
}

// ---- Satellite view (vertical perspective from a geostationary orbit) ----

// Tangents of the east-west scan angle and of the north-south scan angle
// measured after it, times the orbit radius (param2 = 1: the angles
// themselves). With the ellipsoid option the latitude becomes geocentric
// and the radius that of the ellipsoid at it.
int tran_satellite(const State &st, double phi, double dlon, float *x, float *y) {
    const bool ellipsoid = st.domain.ellipsoid != 0;
    double phic = phi * kDegToRad;
    if (ellipsoid) phic = vm::atan(st.earth_ratio2 * vm::tan(phic));
    double sin_p, cos_p;
    vm::sincos(phic, sin_p, cos_p);
    sin_p = f32(sin_p);
    cos_p = f32(cos_p);
    const double dl = f32(dlon * kDegToRad);
    // Sine and cosine of dl together, before the horizon test.
    double sl, cl;
    vm::sincos(dl, sl, cl);
    const double cc = f32(cl * cos_p);
    if (st.earth_ratio > cc) return not_shown(x, y);
    double r = kEarthRadius;
    if (ellipsoid) r = kPolarRadius / std::sqrt(1.0 - (1.0 - st.earth_ratio2) * cos_p * cos_p);
    const double sat = st.sat_rad;
    const double dd = f32(sat - r * cc);
    const double s = f32(std::sqrt(dd * dd + r * r * sl * sl * cos_p * cos_p));
    double xv = r * sl * cos_p / dd;
    double yv = r * sin_p / s;
    if (st.domain.param2 == 1.0f) {
        xv = vm::atan(xv);
        yv = vm::atan(yv);
    }
    return shown(x, y, xv * sat, yv * sat);
}

namespace {

// Satellite inverse: the line of sight given by the two scan angles,
// d = (-cos ax cos ay, sin ax cos ay, sin ay) from the satellite S at
// (sat_rad, 0, 0), meets the earth at its nearer intersection; solving
// B t^2 - 2 A t + (sat_rad^2 - a^2) = 0 for the distance t gives the point.
// With the ellipsoid option (B = sin^2 ay / (b/a)^2 + cos^2 ay) the values
// are rounded to 32 bits step by step and the latitude is geodetic.
int untran_satellite_ellipsoid(const State &st, double x, double y, float *lat, float *lon) {
    const double sat = st.sat_rad;
    double ax;
    double ay;
    if (st.domain.param2 == 1.0f) {
        ax = f32(x / sat);
        ay = f32(y / sat);
    } else {
        ax = f32(vm::atan(x / sat));
        ay = f32(vm::atan(y / sat));
    }
    double sx, cx, sy, cy;
    vm::sincos(ax, sx, cx);
    vm::sincos(ay, sy, cy);
    cx = f32(cx);
    cy = f32(cy);
    sy = f32(sy);
    sx = f32(sx);
    const double cy2 = f32(cy * cy);
    const double sy2 = f32(sy * sy);
    const double ratio2 = st.earth_ratio2;
    const double aa = f32(cx * sat * cy);
    const double bb = f32(sy2 / ratio2 + cy2);
    const double d = f32(aa * aa - bb * st.sat2_earth2);
    if (d < 0.0) return not_shown(lat, lon);
    const double t = f32((aa - std::sqrt(d)) / bb);
    const double xx = f32(sat - cx * t * cy);
    const double yy = f32(sx * t * cy);
    const double h = f32(std::sqrt(xx * xx + yy * yy));
    return shown(lat, lon, vm::atan(sy * t / (h * ratio2)) * kRadToDeg,
                 vm::atan(yy / xx) * kRadToDeg + st.domain.plon);
}

// On the sphere of radius R (B = 1) the same intersection, in full double
// precision: the exact inverse of the forward transform.
int untran_satellite_sphere(const State &st, double x, double y, float *lat, float *lon) {
    const double sat = st.sat_rad;
    double ax;
    double ay;
    if (st.domain.param2 == 1.0f) {
        ax = x / sat;
        ay = y / sat;
    } else {
        ax = vm::atan(x / sat);
        ay = vm::atan(y / sat);
    }
    double sx, cx, sy, cy;
    vm::sincos(ax, sx, cx);
    vm::sincos(ay, sy, cy);
    const double aa = cx * sat * cy;
    const double d = aa * aa - (sat * sat - kEarthRadius * kEarthRadius);
    if (d < 0.0) return not_shown(lat, lon);
    const double t = aa - std::sqrt(d);
    const double xx = sat - cx * t * cy;
    const double yy = sx * t * cy;
    const double zz = sy * t;
    return shown(lat, lon, vm::atan2(zz, std::sqrt(xx * xx + yy * yy)) * kRadToDeg,
                 vm::atan2(yy, xx) * kRadToDeg + st.domain.plon);
}

} // namespace

int untran_satellite(const State &st, double x, double y, float *lat, float *lon) {
    if (st.domain.ellipsoid != 0) return untran_satellite_ellipsoid(st, x, y, lat, lon);
    return untran_satellite_sphere(st, x, y, lat, lon);
}

// ---- Block kernels of the array forms (see maptran_internal.h): the
// per-point formulas above, operation for operation, over a block; a point
// not shown gets the missing pair, as through not_shown ----

namespace {

// sin and cos of phi and of lon - plon in radians, for every point of a
// block: the four calls of the azimuthal forward transforms.
QMX_BLOCK_KERNEL
void sincos_block(const State &st, int m, const double *phi, const double *lon, double *sp,
                  double *cp, double *sd, double *cd) {
    const double lon0 = st.domain.plon;
    double p[kBlock], d[kBlock];
    for (int i = 0; i < m; ++i) {
        p[i] = phi[i] * kDegToRad;
        d[i] = (lon[i] - lon0) * kDegToRad;
    }
    vm::sincos_n(m, p, sp, cp);
    vm::sincos_n(m, d, sd, cd);
}

} // namespace

QMX_BLOCK_KERNEL
void tran_ortho_block(const State &st, int m, const double *phi, const double *lon, float *x,
                      float *y, int *ok) {
    const double cx = st.xfactor;
    const double sy = st.yfactor;
    double sp[kBlock], cp[kBlock], sd[kBlock], cd[kBlock];
    sincos_block(st, m, phi, lon, sp, cp, sd, cd);
    for (int i = 0; i < m; ++i) {
        const double c = f32(cp[i] * cx * cd[i] + sp[i] * sy);
        const bool seen = !(c < -kRimSlack);
        const float xv = f32(kEarthRadius * cp[i] * sd[i]);
        const float yv = f32(kEarthRadius * (cx * sp[i] - sy * cp[i] * cd[i]));
        x[i] = seen ? xv : kMissingF;
        y[i] = seen ? yv : kMissingF;
        ok[i] = seen ? 1 : 0;
    }
}

QMX_BLOCK_KERNEL
void untran_ortho_block(const State &st, int m, const double *x, const double *y, float *lat,
                        float *lon, int *ok) {
    const double cx = st.xfactor;
    const double sy = st.yfactor;
    const double lon0 = st.domain.plon;
    double z[kBlock], sn[kBlock], dx[kBlock], as[kBlock], az[kBlock];
    for (int i = 0; i < m; ++i) {
        const double q = kRadiusSquaredDisc - x[i] * x[i] - y[i] * y[i];
        // Off the disc the lane computes on 0 and is dropped below.
        z[i] = f32(std::sqrt(q < 0.0 ? 0.0 : q));
        const double v = (z[i] * sy + y[i] * cx) / kEarthRadius;
        sn[i] = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
        dx[i] = z[i] * cx - y[i] * sy;
    }
    vm::asin_n(m, sn, as);
    vm::atan2_n(m, x, dx, az);
    for (int i = 0; i < m; ++i) {
        const bool seen = !(kRadiusSquaredDisc - x[i] * x[i] - y[i] * y[i] < 0.0);
        const float la = f32(as[i] * kRadToDeg);
        const float lo = f32(az[i] * kRadToDeg + lon0);
        lat[i] = seen ? la : kMissingF;
        lon[i] = seen ? lo : kMissingF;
        ok[i] = seen ? 1 : 0;
    }
}

QMX_BLOCK_KERNEL
void tran_gnomonic_block(const State &st, int m, const double *phi, const double *lon, float *x,
                         float *y, int *ok) {
    const double s0 = st.sin_plat;
    const double c0 = st.cos_plat;
    double sp[kBlock], cp[kBlock], sd[kBlock], cd[kBlock];
    sincos_block(st, m, phi, lon, sp, cp, sd, cd);
    for (int i = 0; i < m; ++i) {
        const double cos_c = s0 * sp[i] + c0 * cp[i] * cd[i];
        const bool seen = cos_c > kGnomonicHorizon;
        const double k = kEarthRadius / (seen ? cos_c : 1.0);
        const float xv = f32(k * cp[i] * sd[i]);
        const float yv = f32(k * (c0 * sp[i] - s0 * cp[i] * cd[i]));
        x[i] = seen ? xv : kMissingF;
        y[i] = seen ? yv : kMissingF;
        ok[i] = seen ? 1 : 0;
    }
}

QMX_BLOCK_KERNEL
void untran_gnomonic_block(const State &st, int m, const double *x, const double *y, float *lat,
                           float *lon, int *ok) {
    const double s0 = st.sin_plat;
    const double c0 = st.cos_plat;
    const float lat0 = st.domain.plat;
    const float lon0 = st.domain.plon;
    double rho[kBlock], q[kBlock], c[kBlock], sc[kBlock], cc[kBlock], phi[kBlock], dl[kBlock];
    double sn[kBlock], ny[kBlock], nx[kBlock];
    for (int i = 0; i < m; ++i) {
        rho[i] = std::sqrt(x[i] * x[i] + y[i] * y[i]);
        q[i] = rho[i] / kEarthRadius;
    }
    vm::atan_n(m, q, c);
    vm::sincos_n(m, c, sc, cc);
    for (int i = 0; i < m; ++i) {
        // At the centre (rho 0) the lane divides by 1 and is replaced below.
        const double r = rho[i] == 0.0 ? 1.0 : rho[i];
        const double v = cc[i] * s0 + y[i] * sc[i] * c0 / r;
        sn[i] = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
        ny[i] = x[i] * sc[i];
        nx[i] = rho[i] * c0 * cc[i] - y[i] * s0 * sc[i];
    }
    vm::asin_n(m, sn, phi);
    vm::atan2_n(m, ny, nx, dl);
    for (int i = 0; i < m; ++i) {
        const bool centre = rho[i] == 0.0;
        const float la = f32(phi[i] * kRadToDeg);
        const float lo = f32(dl[i] * kRadToDeg + lon0);
        lat[i] = centre ? lat0 : la;
        lon[i] = centre ? lon0 : lo;
        ok[i] = 1;
    }
}

QMX_BLOCK_KERNEL
void tran_lambaz_block(const State &st, int m, const double *phi, const double *lon, float *x,
                       float *y, int *ok) {
    const double s0 = st.lambaz_sin;
    const double c0 = st.lambaz_cos;
    double sp[kBlock], cp[kBlock], sd[kBlock], cd[kBlock];
    sincos_block(st, m, phi, lon, sp, cp, sd, cd);
    for (int i = 0; i < m; ++i) {
        const double c = f32(s0 * sp[i] + c0 * cp[i] * cd[i]);
        const bool seen = c != -1.0;
        const double k = f32(kEarthRadius * std::sqrt(2.0 / (1.0 + (seen ? c : 0.0))));
        const float xv = f32(k * cp[i] * sd[i]);
        const float yv = f32(k * (c0 * sp[i] - s0 * cp[i] * cd[i]));
        x[i] = seen ? xv : kMissingF;
        y[i] = seen ? yv : kMissingF;
        ok[i] = seen ? 1 : 0;
    }
}

// The per-point inverse's branches as lanes: off the disc, the centre, and
// the longitude of the oblique or the polar aspect (one per domain).
QMX_BLOCK_KERNEL
void untran_lambaz_block(const State &st, int m, const double *x, const double *y, float *lat,
                         float *lon, int *ok) {
    const double phi0 = st.domain.plat;
    const double s0 = st.lambaz_sin;
    const double c0 = st.lambaz_cos;
    const double lon0 = st.domain.plon;
    const bool oblique = std::fabs(std::fabs(phi0) - 90.0) > kLazTolerance;
    const double turn = phi0 < 0.0 ? -1.0 : 1.0; // the polar aspects' sign
    double rho[kBlock], mm[kBlock], c[kBlock], sc[kBlock], cc[kBlock], sn[kBlock];
    double ph[kBlock], pr[kBlock], sp[kBlock], dd[kBlock], ny[kBlock], nx[kBlock], az[kBlock];
    uint64_t off[kBlock]; // 0 or 1, as wide as the lanes of the values
    for (int i = 0; i < m; ++i) {
        rho[i] = f32(std::sqrt(x[i] * x[i] + y[i] * y[i]));
        const double v = f32(rho[i] / kTwoRadius);
        off[i] = v > 1.0;
        // Off the disc the lane computes on 1 and is dropped below.
        mm[i] = off[i] ? 1.0 : v;
    }
    vm::asin_n(m, mm, c);
    for (int i = 0; i < m; ++i)
        c[i] = f32(2.0 * c[i]);
    vm::sincos_n(m, c, sc, cc);
    for (int i = 0; i < m; ++i) {
        // At the centre the lane divides by 1 and is replaced below.
        const double r = rho[i] < kLazTolerance ? 1.0 : rho[i];
        const double v = s0 * cc[i] + c0 * sc[i] * y[i] / r;
        sn[i] = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
    }
    vm::asin_n(m, sn, ph);
    for (int i = 0; i < m; ++i) {
        ph[i] = f32(ph[i] * kRadToDeg);
        pr[i] = ph[i] * kDegToRad;
    }
    vm::sin_n(m, pr, sp);
    for (int i = 0; i < m; ++i) {
        dd[i] = f32(cc[i] - sp[i] * s0);
        if (oblique) {
            ny[i] = x[i] * sc[i] * c0;
            nx[i] = dd[i] * rho[i];
        } else {
            ny[i] = turn * x[i];
            nx[i] = -turn * y[i];
        }
    }
    vm::atan2_n(m, ny, nx, az);
    for (int i = 0; i < m; ++i) {
        const bool centre = rho[i] < kLazTolerance;
        double l;
        if (oblique) {
            l = dd[i] == 0.0 ? lon0 : az[i] * kRadToDeg + lon0;
        } else {
            l = lon0 + turn * (az[i] * kRadToDeg);
        }
        const float la = f32(centre ? phi0 : ph[i]);
        const float lo = f32(centre ? lon0 : l);
        lat[i] = off[i] ? kMissingF : la;
        lon[i] = off[i] ? kMissingF : lo;
        ok[i] = (off[i] | centre) ? 0 : 1;
    }
}

QMX_BLOCK_KERNEL
void tran_satellite_block(const State &st, int m, const double *phi, const double *lon, float *x,
                          float *y, int *ok) {
    const bool ellipsoid = st.domain.ellipsoid != 0;
    const bool angles = st.domain.param2 == 1.0f;
    const double lon0 = st.domain.plon;
    const double ratio2 = st.earth_ratio2;
    const double er = st.earth_ratio;
    const double sat = st.sat_rad;
    double phic[kBlock], cos_p[kBlock], sin_p[kBlock], dl[kBlock], sl[kBlock], cl[kBlock];
    double xv[kBlock], yv[kBlock];
    for (int i = 0; i < m; ++i) {
        phic[i] = phi[i] * kDegToRad;
        dl[i] = f32((lon[i] - lon0) * kDegToRad);
    }
    if (ellipsoid) {
        vm::tan_n(m, phic, xv);
        for (int i = 0; i < m; ++i)
            yv[i] = ratio2 * xv[i];
        vm::atan_n(m, yv, phic);
    }
    vm::sincos_n(m, phic, sin_p, cos_p);
    for (int i = 0; i < m; ++i) {
        cos_p[i] = f32(cos_p[i]);
        sin_p[i] = f32(sin_p[i]);
    }
    vm::sincos_n(m, dl, sl, cl);
    uint64_t seen[kBlock]; // 0 or 1, as wide as the lanes of the values
    for (int i = 0; i < m; ++i) {
        const double cc = f32(cl[i] * cos_p[i]);
        seen[i] = !(er > cc);
        const double r = ellipsoid
                             ? kPolarRadius / std::sqrt(1.0 - (1.0 - ratio2) * cos_p[i] * cos_p[i])
                             : kEarthRadius;
        const double dd = f32(sat - r * cc);
        const double s = f32(std::sqrt(dd * dd + r * r * sl[i] * sl[i] * cos_p[i] * cos_p[i]));
        xv[i] = r * sl[i] * cos_p[i] / dd;
        yv[i] = r * sin_p[i] / s;
    }
    if (angles) {
        double t[kBlock];
        vm::atan_n(m, xv, t);
        std::copy(t, t + m, xv);
        vm::atan_n(m, yv, t);
        std::copy(t, t + m, yv);
    }
    for (int i = 0; i < m; ++i) {
        const float xs = f32(xv[i] * sat);
        const float ys = f32(yv[i] * sat);
        x[i] = seen[i] ? xs : kMissingF;
        y[i] = seen[i] ? ys : kMissingF;
        ok[i] = seen[i] ? 1 : 0;
    }
}

QMX_BLOCK_KERNEL
void untran_satellite_block(const State &st, int m, const double *x, const double *y, float *lat,
                            float *lon, int *ok) {
    if (st.domain.ellipsoid != 0) {
        // Rounded step by step to 32 bits: the per-point transform.
        for (int i = 0; i < m; ++i)
            ok[i] = untran_satellite_ellipsoid(st, x[i], y[i], &lat[i], &lon[i]);
        return;
    }
    const double sat = st.sat_rad;
    const double lon0 = st.domain.plon;
    double qx[kBlock], qy[kBlock], ax[kBlock], ay[kBlock], cx[kBlock], cy[kBlock], sx[kBlock],
        sy[kBlock];
    double zz[kBlock], hh[kBlock], yy[kBlock], xx[kBlock], la[kBlock], lo[kBlock];
    uint64_t seen[kBlock]; // 0 or 1, as wide as the lanes of the values
    for (int i = 0; i < m; ++i) {
        qx[i] = x[i] / sat;
        qy[i] = y[i] / sat;
    }
    if (st.domain.param2 != 1.0f) {
        vm::atan_n(m, qx, ax);
        vm::atan_n(m, qy, ay);
    } else {
        std::copy(qx, qx + m, ax);
        std::copy(qy, qy + m, ay);
    }
    vm::sincos_n(m, ax, sx, cx);
    vm::sincos_n(m, ay, sy, cy);
    for (int i = 0; i < m; ++i) {
        const double aa = cx[i] * sat * cy[i];
        const double d = aa * aa - (sat * sat - kEarthRadius * kEarthRadius);
        seen[i] = !(d < 0.0);
        const double t = aa - std::sqrt(seen[i] ? d : 0.0);
        xx[i] = sat - cx[i] * t * cy[i];
        yy[i] = sx[i] * t * cy[i];
        zz[i] = sy[i] * t;
        hh[i] = std::sqrt(xx[i] * xx[i] + yy[i] * yy[i]);
    }
    vm::atan2_n(m, zz, hh, la);
    vm::atan2_n(m, yy, xx, lo);
    for (int i = 0; i < m; ++i) {
        const float a = f32(la[i] * kRadToDeg);
        const float b = f32(lo[i] * kRadToDeg + lon0);
        lat[i] = seen[i] ? a : kMissingF;
        lon[i] = seen[i] ? b : kMissingF;
        ok[i] = seen[i] ? 1 : 0;
    }
}

} // namespace qmx::maptran
