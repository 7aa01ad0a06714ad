// The projection module: one current projection, its transforms, grid
// coordinates, plot-occupancy grid and direction adjustment.
//
// Map projections follow Snyder, "Map Projections: A Working Manual"
// (USGS Professional Paper 1395, 1987) on a sphere of radius 63.7122
// (6371.22 km in units of 100 km). Every real kept in the state and every
// result is single precision; arithmetic is done in double and the places
// where a formula rounds to 32 bits go through qmx::f32.
#include "map/maptran.h"
#include "map/maptran_testing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "calc/calc.h"
#include "util/missing_internal.h"
#include "util/tools.h"

namespace {

using qmx::f32;
using qmx::kMissingD;
using qmx::kMissingF;

// The library's own degree factor: slightly above pi/180 (by about 2e-15
// relative). It is kept on purpose, digit for digit, so results agree with
// every stored result of the library. With it the cosine of "90 degrees" is
// about -3.4e-15 instead of 0, which would put a point exactly on an
// orthographic rim a hair behind it; kRimSlack absorbs that (see tran_ortho).
constexpr double kDegToRad = 0.017453292519943334;
// cos c of a point exactly 90 degrees from the orthographic centre computes
// as about -3.5e-15 with kDegToRad. Such a point is on the rim and visible
// (the pole and (0, 90) on a (0, 0) domain map to (0, R) and (R, 0)); the
// nearest float longitude beyond 90 already gives cos c of about -1.3e-7.
constexpr double kRimSlack = 1e-12;
constexpr double kRadToDeg = 57.295779513082195;
constexpr double kTwoRadToDeg = 114.59155902616439;

constexpr double kEarthRadius = 63.7122;               // R, 100-km units
constexpr double kPolarRadius = 63.56752;              // satellite ellipsoid option
constexpr double kEquatorRadius2 = 4068.063;           // 63.78137 squared
constexpr float kEarthRatio2 = 0.99330556f;            // (polar / equatorial radius)^2
constexpr double kUnitsPerDegree = 1.1119876665653476; // R * kDegToRad
constexpr double kTwoRadius = 127.4244;                // Lambert azimuthal disc
constexpr double kRadiusSquaredDisc = 4059.2444;       // orthographic disc test;
                                                       // a little below R^2
constexpr double kLazTolerance = 1e-10;

constexpr double kMollPi = 3.1415926535898; // pi as the iteration uses it
constexpr double kMollTolerance = 1e-10;
constexpr int kMollSteps = 15;
constexpr double kMollPoleBand = 89.99;

constexpr double kMercHalf = 200.15778450913643; // half circumference
constexpr double kMercFull = 400.31556901827287;
constexpr double kMercLatLimit = 89.9;
constexpr double kPolarFarLimit = 75.0;   // into the opposite hemisphere
constexpr double kLambertLatLimit = 89.0; // on the far side

// A gnomonic point is shown only while cos c exceeds this: at and beyond
// 90 degrees from the centre it would go to infinity (Snyder eq. 22-3), and
// the bound keeps a point exactly on the horizon from slipping through by a
// rounding error of 1e-17.
constexpr double kGnomonicHorizon = 1e-10;

constexpr double kKmPerDegree = 111.195;
// The satellite grid-to-earth step, in projection units: 1 km, the same
// length as the earth-to-grid step.
constexpr double kSatGridStep = 0.01;

constexpr double kCelsiusToKelvin = 273.15;
constexpr double kStuveExponent = 0.285714;
constexpr double kStuveInverse = 3.5;
constexpr double kRefPressure = 1000.0;

// Map scale factor of the polar stereographic projection true at 60 degrees:
// 1 + sin 60 = 1.866.
constexpr double kPolarFactor = 1.866;

constexpr DomainRecord kNoDomain = {-9999,     kMissingF, kMissingF, kMissingF, 0.0f,
                                    0.0f,      0.0f,      0.0f,      kMissingF, kMissingF,
                                    kMissingF, kMissingF, -9999,     -9999,     0};

struct State {
    DomainRecord domain = kNoDomain;
    float xfactor = kMissingF; // -9999: derive at the next transform
    float yfactor = kMissingF;
    float tlat1 = 30.0f;
    float tlat2 = 60.0f;
    float scale = 0.0f;
    float mult = 0.0f;
    float sat_rad = 421.64f;
    float sat_rad2 = 177780.3f;
    float sat_rad4 = 3.1605832e10f;
    float sat2_earth2 = 173720.94f;
    float sat_ratio = kMissingF; // -9999: derive at the next transform
    float earth_ratio = kMissingF;
    float earth_ratio2 = kMissingF;
    float limits[4] = {kMissingF, kMissingF, kMissingF, kMissingF};
    float view[4] = {kMissingF, kMissingF, kMissingF, kMissingF};
    std::unique_ptr<int[]> grid;
    int grid_limit = 0;
    int plot_grid_len = 0;
    // Gnomonic: sin and cos of plat in full precision, derived together
    // with xfactor.
    double sin_plat = 0.0;
    double cos_plat = 1.0;
};

State st;

bool missing(double v) {
    return v == kMissingD;
}

double sind(double deg) {
    return std::sin(deg * kDegToRad);
}
double cosd(double deg) {
    return std::cos(deg * kDegToRad);
}
double tand(double deg) {
    return std::tan(deg * kDegToRad);
}
double atan2d(double a, double b) {
    return std::atan2(a, b) * kRadToDeg;
}

// Arc sine that tolerates an argument a rounding step beyond +-1 (a float
// radius compared with the double one), where the true value is +-90.
double asin_clamped(double v) {
    if (v > 1.0) return std::asin(1.0);
    if (v < -1.0) return std::asin(-1.0);
    return std::asin(v);
}

// One failure path: both outputs missing, status 0.
int not_shown(float *x, float *y) {
    *x = kMissingF;
    *y = kMissingF;
    return 0;
}

// The grid conversions' failure: both outputs missing, status -1.
int grid_missing(float *a, float *b) {
    not_shown(a, b);
    return -1;
}

// A spacing of 0, an infinite or NaN spacing, limit or input gives no grid
// point: the caller sees missing, never NaN or an infinity.
int grid_result(float *a, float *b) {
    if (!std::isfinite(*a) || !std::isfinite(*b)) return grid_missing(a, b);
    return 0;
}

int shown(float *x, float *y, double xv, double yv) {
    *x = f32(xv);
    *y = f32(yv);
    return 1;
}

// Longitude into -180..180 by whole turns (every map projection does this
// first). Very large values are reduced with fmod, which is exact, so the
// loops never run long.
double normalise_lon(double lon) {
    if (!(std::fabs(lon) <= 3600.0)) lon = std::fmod(lon, 360.0);
    while (lon < -180.0)
        lon += 360.0;
    while (lon > 180.0)
        lon -= 360.0;
    return lon;
}

// ---- Derivations (once per set-up, at the first transform) ----

void derive_polar() {
    const DomainRecord &d = st.domain;
    st.scale = d.plat < 0.0f ? 1.0f : -1.0f;
    st.xfactor = f32((1.0 - st.scale * sind(st.tlat1)) * kEarthRadius);
}

// Lambert conformal conic, Snyder eqs. 15-3 and 15-2. The standard
// parallels are taken by their size and mirrored into the hemisphere of the
// domain (the per-point formula applies the hemisphere sign), so a southern
// domain given its parallels as -30/-60 and one given 30/60 get the same,
// correct southern cone.
void derive_lambert() {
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

void derive_azimuthal_origin() {
    DomainRecord &d = st.domain;
    if (missing(d.plat)) d.plat = 0.0f;
    st.xfactor = f32(cosd(d.plat));
    st.yfactor = f32(sind(d.plat));
    st.sin_plat = sind(d.plat);
    st.cos_plat = cosd(d.plat);
}

void derive_satellite() {
    st.sat_ratio = f32(st.sat_rad / kEarthRadius);
    st.earth_ratio = f32(kEarthRadius / st.sat_rad);
}

// Skew-T: isotherms at 45 degrees in the view. False (nothing derived) when
// the view or the limits give no finite factor, as before any view is set.
bool derive_skewt() {
    const float *v = st.view;
    const float *l = st.limits;
    const double f = (static_cast<double>(v[3]) - v[2]) / (static_cast<double>(v[1]) - v[0]) *
                     (static_cast<double>(l[1]) - l[0]) / (static_cast<double>(l[3]) - l[2]);
    if (!std::isfinite(f)) return false;
    st.scale = l[2];
    st.xfactor = f32(f);
    return true;
}

// Tephigram: view units per frame unit. False (nothing derived) when either
// factor is zero or not finite, as before any view is set; the factors then
// stay marked, so a view set later takes effect at the next transform.
bool derive_tephigram() {
    const float *v = st.view;
    const float *l = st.limits;
    const double fx = (static_cast<double>(v[1]) - v[0]) / (static_cast<double>(l[1]) - l[0]);
    const double fy = (static_cast<double>(v[3]) - v[2]) / (static_cast<double>(l[3]) - l[2]);
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx == 0.0 || fy == 0.0) return false;
    st.xfactor = f32(fx);
    st.yfactor = f32(fy);
    return true;
}

// Temperature in K from degrees Celsius, missing stays missing.
double kelvin(double a) {
    return missing(a) ? kMissingD : a + kCelsiusToKelvin;
}

// Potential temperature (K) of a diagram point: temperature a in degrees
// Celsius at pressure b in hPa.
double diagram_theta(double a, double b) {
    return pot_temp(f32(kelvin(a)), f32(b));
}

// The inverse of diagram_theta: the point of temperature a (degrees Celsius)
// whose potential temperature is exp(el) gets the pressure of that adiabat.
int shown_on_adiabat(float *a, float *b, double av, double el) {
    const double theta = f32(std::exp(el));
    const double tk = kelvin(f32(av));
    if (missing(tk) || tk <= 0.0) return not_shown(a, b);
    return shown(a, b, av, kRefPressure * std::pow(tk / theta, kStuveInverse));
}

// True once the tephigram factors are usable (derived from a view).
bool tephigram_ready() {
    if (st.xfactor == kMissingF && !derive_tephigram()) return false;
    return st.xfactor != 0.0f && st.yfactor != 0.0f;
}

// The tephigram's 45-degree rotation is made in view units: the offsets of
// frame point (a, b) from the view's lower-left corner, each position
// rounded to 32 bits as a view coordinate.
void tephigram_offsets(double a, double b, double *u, double *v) {
    const double left = st.view[0];
    const double bottom = st.view[2];
    *u = f32(left + (a - st.limits[0]) * st.xfactor) - left;
    *v = f32(bottom + (b - st.limits[2]) * st.yfactor) - bottom;
}

// ---- Forward map projections ----

int tran_polar(double phi, double dlon, float *x, float *y) {
    if (st.xfactor == kMissingF) derive_polar();
    const double s = st.scale;
    if (s * phi > kPolarFarLimit) phi = kPolarFarLimit * s;
    const double r = st.xfactor * tand((s * phi + 90.0) / 2.0);
    return shown(x, y, r * sind(dlon), s * r * cosd(dlon));
}

int tran_latlon(double phi, double dlon, float *x, float *y) {
    double xv = dlon;
    if (xv > 180.0) xv -= 360.0;
    if (xv < -180.0) xv += 360.0;
    return shown(x, y, xv, phi);
}

int tran_mercator(double phi, double dlon, float *x, float *y) {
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
    return shown(x, y, xv, -kEarthRadius * std::log(tand(45.0 - phi / 2.0)));
}

int tran_lambert(double phi, double lon, float *x, float *y) {
    if (st.xfactor == kMissingF) derive_lambert();
    const double s = st.scale;
    const double n = st.xfactor;
    const double lon0 = st.domain.plon;
    if (st.domain.plat >= 0.0f) {
        phi = std::max(phi, -kLambertLatLimit);
    } else {
        phi = std::min(phi, kLambertLatLimit);
    }
    const double rho = kEarthRadius * st.mult * std::pow(tand(45.0 - s * phi / 2.0), n);
    if (lon - lon0 > 180.0) lon -= 360.0;
    if (lon - lon0 < -180.0) lon += 360.0;
    const double theta = n * (lon - lon0);
    return shown(x, y, rho * sind(theta), -s * rho * cosd(theta));
}

int tran_ortho(double phi, double dlon, float *x, float *y) {
    if (st.xfactor == kMissingF) derive_azimuthal_origin();
    const double cx = st.xfactor;
    const double sy = st.yfactor;
    const double c = f32(cosd(phi) * cx * cosd(dlon) + sind(phi) * sy);
    if (c < -kRimSlack) return not_shown(x, y);
    return shown(x, y, kEarthRadius * cosd(phi) * sind(dlon),
                 kEarthRadius * (cx * sind(phi) - sy * cosd(phi) * cosd(dlon)));
}

// Gnomonic, Snyder eqs. 5-3, 22-4 and 22-5: the view from the earth's
// centre onto the plane touching (plat, plon).
int tran_gnomonic(double phi, double dlon, float *x, float *y) {
    if (st.xfactor == kMissingF) derive_azimuthal_origin();
    const double s0 = st.sin_plat;
    const double c0 = st.cos_plat;
    const double cos_c = s0 * sind(phi) + c0 * cosd(phi) * cosd(dlon);
    if (!(cos_c > kGnomonicHorizon)) return not_shown(x, y);
    const double k = kEarthRadius / cos_c;
    return shown(x, y, k * cosd(phi) * sind(dlon),
                 k * (c0 * sind(phi) - s0 * cosd(phi) * cosd(dlon)));
}

// Mollweide scaled by 1/sqrt 2: x = R (dlon/90) cos t, y = R sin t, with
// 2t + sin 2t = pi sin phi solved by Newton steps (Snyder 1987, ch. 31).
int tran_mollweide(double phi, double dlon, float *x, float *y) {
    double t = f32(phi * kDegToRad);
    const double k = f32(kMollPi * std::sin(t));
    for (int i = 0; i < kMollSteps; ++i) {
        const double delta = f32(-(t + std::sin(t) - k) / (1.0 + std::cos(t)));
        t = f32(t + delta);
        if (std::fabs(delta) < kMollTolerance) break;
    }
    const double theta = t / 2.0;
    if (dlon > 180.0) dlon -= 360.0;
    if (dlon < -180.0) dlon += 360.0;
    double xv = kEarthRadius * dlon / 90.0 * std::cos(theta);
    if (phi > kMollPoleBand || phi < -kMollPoleBand) xv = 0.0;
    return shown(x, y, xv, kEarthRadius * std::sin(theta));
}

// Lambert azimuthal equal-area, Snyder eqs. 24-2 to 24-4. Nothing is
// derived: the centre latitude is read at every point.
int tran_lambaz(double phi, double dlon, float *x, float *y) {
    const double s0 = sind(st.domain.plat);
    const double c0 = cosd(st.domain.plat);
    const double c = f32(s0 * sind(phi) + c0 * cosd(phi) * cosd(dlon));
    if (c == -1.0) return not_shown(x, y);
    const double k = f32(kEarthRadius * std::sqrt(2.0 / (1.0 + c)));
    return shown(x, y, k * cosd(phi) * sind(dlon),
                 k * (c0 * sind(phi) - s0 * cosd(phi) * cosd(dlon)));
}

// Geostationary view: tangents of the east-west scan angle and of the
// north-south scan angle measured after it, times the orbit radius.
int tran_satellite(double phi, double dlon, float *x, float *y) {
    if (st.sat_ratio == kMissingF) derive_satellite();
    const bool ellipsoid = st.domain.ellipsoid != 0;
    double phic = phi * kDegToRad;
    if (ellipsoid) phic = std::atan(st.earth_ratio2 * std::tan(phic));
    const double cos_p = f32(std::cos(phic));
    const double sin_p = f32(std::sin(phic));
    const double dl = f32(dlon * kDegToRad);
    const double cc = f32(std::cos(dl) * cos_p);
    if (st.earth_ratio > cc) return not_shown(x, y);
    double r = kEarthRadius;
    if (ellipsoid) r = kPolarRadius / std::sqrt(1.0 - (1.0 - st.earth_ratio2) * cos_p * cos_p);
    const double sat = st.sat_rad;
    const double dd = f32(sat - r * cc);
    const double sl = std::sin(dl);
    const double s = f32(std::sqrt(dd * dd + r * r * sl * sl * cos_p * cos_p));
    double xv = r * sl * cos_p / dd;
    double yv = r * sin_p / s;
    if (st.domain.param2 == 1.0f) {
        xv = std::atan(xv);
        yv = std::atan(yv);
    }
    return shown(x, y, xv * sat, yv * sat);
}

// ---- Forward diagram frames ----

int tran_tephigram(double a, double b, float *x, float *y) {
    if (st.xfactor == 0.0f) { // set-up pass of MAP_set_limits
        *x = f32(a);
        *y = f32(std::log(b));
        return 0;
    }
    if (!tephigram_ready()) return not_shown(x, y);
    const double theta = diagram_theta(a, b);
    if (missing(theta)) return not_shown(x, y);
    double u;
    double v;
    tephigram_offsets(a, f32(std::log(theta)), &u, &v);
    const double ur = f32((u + v) / 2.0);
    const double vr = f32((v - u) / 2.0);
    return shown(x, y, st.limits[0] + ur / st.xfactor, st.limits[2] + vr / st.yfactor);
}

int tran_diagram(int proj, double a, double b, float *x, float *y) {
    const double xmin = st.limits[0];
    const double ymin = st.limits[2];
    switch (proj) {
    case 20:
    case 24:
        return shown(x, y, (a - xmin) * st.xfactor + xmin, (b - ymin) * st.yfactor + ymin);
    case 25:
        return shown(x, y, (a - xmin) * st.xfactor + xmin, (ymin - b) * st.yfactor + ymin);
    case 22:
    case 42:
        return shown(x, y, a, f32(-std::log(b)));
    case 23:
        return shown(x, y, b * sind(a), b * cosd(a));
    case 99:
        return shown(x, y, a, -b);
    case 40: {
        if (st.xfactor == kMissingF && !derive_skewt()) return not_shown(x, y);
        const double yv = f32(-std::log(b));
        return shown(x, y, a + (yv - st.scale) * st.xfactor, yv);
    }
    case 41:
        return shown(x, y, a, f32(-std::pow(b, kStuveExponent)));
    case 43:
        return tran_tephigram(a, b, x, y);
    case 44: {
        const double theta = diagram_theta(a, b);
        if (missing(theta)) return not_shown(x, y);
        return shown(x, y, a, f32(std::log(theta)));
    }
    default:
        return 1; // no transform: outputs untouched
    }
}

// ---- Inverse map projections ----

int untran_polar(double x, double y, float *lat, float *lon) {
    if (st.xfactor == kMissingF) derive_polar();
    const double s = st.scale;
    const double r = f32(std::sqrt(x * x + y * y));
    const double a = (x == 0.0 && y == 0.0) ? 0.0 : f32(atan2d(x, s * y));
    return shown(lat, lon, (2.0 * std::atan(r / st.xfactor) * kRadToDeg - 90.0) * s,
                 a + st.domain.plon);
}

int untran_latlon(double x, double y, float *lat, float *lon) {
    double l = x + st.domain.plon;
    if (l > 180.0) {
        l -= 360.0;
    } else if (l < -180.0) {
        l += 360.0;
    }
    return shown(lat, lon, y, l);
}

int untran_mercator(double x, double y, float *lat, float *lon) {
    double l = f32(x / kUnitsPerDegree + st.domain.plon);
    if (l > 180.0) {
        l -= 360.0;
    } else if (l < -180.0) {
        l += 360.0;
    }
    return shown(lat, lon, 90.0 - kTwoRadToDeg * std::atan(1.0 / std::exp(y / kEarthRadius)), l);
}

int untran_lambert(double x, double y, float *lat, float *lon) {
    if (st.xfactor == kMissingF) derive_lambert();
    const double s = st.scale;
    const double n = st.xfactor;
    const double rho = f32(std::sqrt(x * x + y * y));
    const double theta = (x == 0.0 && y == 0.0) ? 0.0 : f32(atan2d(x, -s * y));
    const double phi = s * 90.0 - 2.0 * s *
                                      std::atan(std::pow(rho / (kEarthRadius * st.mult), 1.0 / n)) *
                                      kRadToDeg;
    return shown(lat, lon, phi, theta / n + st.domain.plon);
}

int untran_ortho(double x, double y, float *lat, float *lon) {
    if (st.xfactor == kMissingF) derive_azimuthal_origin();
    const double q = kRadiusSquaredDisc - x * x - y * y;
    if (q < 0.0) return not_shown(lat, lon);
    const double z = f32(std::sqrt(q));
    const double cx = st.xfactor;
    const double sy = st.yfactor;
    return shown(lat, lon, asin_clamped((z * sy + y * cx) / kEarthRadius) * kRadToDeg,
                 atan2d(x, z * cx - y * sy) + st.domain.plon);
}

// Gnomonic inverse, Snyder eqs. 20-18, 22-16, 20-14 and 20-15 (every point
// of the plane is on the visible hemisphere).
int untran_gnomonic(double x, double y, float *lat, float *lon) {
    if (st.xfactor == kMissingF) derive_azimuthal_origin();
    const double rho = std::sqrt(x * x + y * y);
    if (rho == 0.0) return shown(lat, lon, st.domain.plat, st.domain.plon);
    const double c = std::atan(rho / kEarthRadius);
    const double s0 = st.sin_plat;
    const double c0 = st.cos_plat;
    const double phi = asin_clamped(std::cos(c) * s0 + y * std::sin(c) * c0 / rho);
    const double dl = std::atan2(x * std::sin(c), rho * c0 * std::cos(c) - y * s0 * std::sin(c));
    return shown(lat, lon, phi * kRadToDeg, dl * kRadToDeg + st.domain.plon);
}

int untran_mollweide(double x, double y, float *lat, float *lon) {
    const double s = y / kEarthRadius;
    if (s < -1.0 || s > 1.0) return not_shown(lat, lon);
    const double theta = f32(std::asin(s));
    const double l = f32(x * 90.0 / (std::cos(theta) * kEarthRadius) + st.domain.plon);
    const double q = f32((std::sin(2.0 * theta) + 2.0 * theta) / kMollPi);
    if (q < -1.0 || q > 1.0) return not_shown(lat, lon);
    return shown(lat, lon, std::asin(q) * kRadToDeg, l);
}

int untran_lambaz(double x, double y, float *lat, float *lon) {
    const double phi0 = st.domain.plat;
    const double s0 = sind(phi0);
    const double c0 = cosd(phi0);
    const double lon0 = st.domain.plon;
    const double rho = f32(std::sqrt(x * x + y * y));
    const double m = f32(rho / kTwoRadius);
    if (m > 1.0) return not_shown(lat, lon);
    const double c = f32(2.0 * std::asin(m));
    if (rho < kLazTolerance) {
        shown(lat, lon, phi0, lon0);
        return 0;
    }
    const double phi = f32(asin_clamped(s0 * std::cos(c) + c0 * std::sin(c) * y / rho) * kRadToDeg);
    if (std::fabs(std::fabs(phi0) - 90.0) > kLazTolerance) {
        const double dd = f32(std::cos(c) - sind(phi) * s0);
        if (dd == 0.0) return shown(lat, lon, phi, lon0);
        return shown(lat, lon, phi, atan2d(x * std::sin(c) * c0, dd * rho) + lon0);
    }
    if (phi0 < 0.0) return shown(lat, lon, phi, lon0 - atan2d(-x, y));
    return shown(lat, lon, phi, lon0 + atan2d(x, -y));
}

// Satellite inverse: the line of sight given by the two scan angles,
// d = (-cos ax cos ay, sin ax cos ay, sin ay) from the satellite S at
// (sat_rad, 0, 0), meets the earth at its nearer intersection; solving
// B t^2 - 2 A t + (sat_rad^2 - a^2) = 0 for the distance t gives the point.
// With the ellipsoid option (B = sin^2 ay / (b/a)^2 + cos^2 ay) the values
// are rounded to 32 bits step by step and the latitude is geodetic.
int untran_satellite_ellipsoid(double x, double y, float *lat, float *lon) {
    const double sat = st.sat_rad;
    double ax;
    double ay;
    if (st.domain.param2 == 1.0f) {
        ax = f32(x / sat);
        ay = f32(y / sat);
    } else {
        ax = f32(std::atan(x / sat));
        ay = f32(std::atan(y / sat));
    }
    const double cx = f32(std::cos(ax));
    const double cy = f32(std::cos(ay));
    const double sy = f32(std::sin(ay));
    const double sx = f32(std::sin(ax));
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
    return shown(lat, lon, std::atan(sy * t / (h * ratio2)) * kRadToDeg,
                 std::atan(yy / xx) * kRadToDeg + st.domain.plon);
}

// On the sphere of radius R (B = 1) the same intersection, in full double
// precision: the exact inverse of the forward transform.
int untran_satellite_sphere(double x, double y, float *lat, float *lon) {
    const double sat = st.sat_rad;
    double ax;
    double ay;
    if (st.domain.param2 == 1.0f) {
        ax = x / sat;
        ay = y / sat;
    } else {
        ax = std::atan(x / sat);
        ay = std::atan(y / sat);
    }
    const double cx = std::cos(ax);
    const double cy = std::cos(ay);
    const double aa = cx * sat * cy;
    const double d = aa * aa - (sat * sat - kEarthRadius * kEarthRadius);
    if (d < 0.0) return not_shown(lat, lon);
    const double t = aa - std::sqrt(d);
    const double xx = sat - cx * t * cy;
    const double yy = std::sin(ax) * t * cy;
    const double zz = std::sin(ay) * t;
    return shown(lat, lon, std::atan2(zz, std::sqrt(xx * xx + yy * yy)) * kRadToDeg,
                 std::atan2(yy, xx) * kRadToDeg + st.domain.plon);
}

int untran_satellite(double x, double y, float *lat, float *lon) {
    if (st.sat_ratio == kMissingF) derive_satellite();
    if (st.domain.ellipsoid != 0) return untran_satellite_ellipsoid(x, y, lat, lon);
    return untran_satellite_sphere(x, y, lat, lon);
}

// ---- Inverse diagram frames ----

int untran_tephigram(double x, double y, float *a, float *b) {
    if (!tephigram_ready()) return not_shown(a, b);
    double ur;
    double vr;
    tephigram_offsets(x, y, &ur, &vr);
    const double av = st.limits[0] + (ur - vr) / st.xfactor;
    return shown_on_adiabat(a, b, av, st.limits[2] + (ur + vr) / st.yfactor);
}

int untran_diagram(int proj, double x, double y, float *a, float *b) {
    const double xmin = st.limits[0];
    const double ymin = st.limits[2];
    switch (proj) {
    case 20:
    case 24:
        return shown(a, b, (x - xmin) / st.xfactor + xmin, (y - ymin) / st.yfactor + ymin);
    case 25:
        return shown(a, b, (x - xmin) / st.xfactor + xmin, (ymin - y) / st.yfactor + ymin);
    case 22:
    case 42:
        return shown(a, b, x, std::exp(-y));
    case 23: {
        double dir = 0.0;
        if (!(x == 0.0 && y == 0.0)) {
            dir = f32(atan2d(x, y));
            if (dir < 0.0) dir += 360.0;
        }
        return shown(a, b, dir, std::sqrt(x * x + y * y));
    }
    case 99:
        return shown(a, b, x, -y);
    case 40:
        if (st.xfactor == kMissingF && !derive_skewt()) return not_shown(a, b);
        return shown(a, b, x - (y - st.scale) * st.xfactor, std::exp(-y));
    case 41:
        return shown(a, b, x, std::pow(-y, kStuveInverse));
    case 43:
        return untran_tephigram(x, y, a, b);
    case 44:
        return shown_on_adiabat(a, b, x, y);
    default:
        return 1; // no transform: outputs untouched
    }
}

// Sorted limits from two corner points.
void set_sorted_limits(float x1, float x2, float y1, float y2) {
    st.limits[0] = x1 < x2 ? x1 : x2;
    st.limits[1] = x1 < x2 ? x2 : x1;
    st.limits[2] = y1 < y2 ? y1 : y2;
    st.limits[3] = y1 < y2 ? y2 : y1;
}

// Direction step on the satellite projection, earth to grid: move 1 km
// along the true direction and measure the direction of the move on the
// plane.
float sat_dir_adj(double dir, double x, double y) {
    float x2 = kMissingF;
    float y2 = kMissingF;
    MAP_offset(f32(x), f32(y), f32(dir), 1.0f, &x2, &y2);
    if (x2 == kMissingF || y2 == kMissingF) return kMissingF;
    return f32(atan2d(x2 - x, y2 - y));
}

// The same step grid to earth: move 1 km (0.01 units) along the grid
// direction and measure the true direction of the move on the earth.
float sat_undir_adj(double dir, double x, double y) {
    float lat = kMissingF;
    float lon = kMissingF;
    if (MAP_untran(f32(x), f32(y), &lat, &lon) != 1) return kMissingF;
    const double s = f32(sind(dir));
    const double c = f32(cosd(dir));
    float lat2 = kMissingF;
    float lon2 = kMissingF;
    if (MAP_untran(f32(x + s * kSatGridStep), f32(y + c * kSatGridStep), &lat2, &lon2) != 1) {
        return kMissingF;
    }
    const double north = (static_cast<double>(lat2) - lat) * kKmPerDegree;
    const double east = (static_cast<double>(lon2) - lon) * cosd(lat) * kKmPerDegree;
    return f32(atan2d(east, north));
}

// The angle (degrees) by which the grid's up turns from true north at the
// plane point (x, y) of a polar stereographic (1) or Lambert conformal (4)
// map: a true direction minus this is the direction on the grid.
double grid_turn(double x, double y) {
    const DomainRecord &d = st.domain;
    if (d.proj == 4) {
        // The point's angle on the cone, n dlon; the grid turns against true
        // north by it, with the hemisphere's sign (as for the polar case).
        if (st.xfactor == kMissingF) derive_lambert();
        return st.scale * atan2d(x, -st.scale * y);
    }
    const bool pole = x == 0.0 && y == 0.0;
    if (d.plat >= 0.0f) return pole ? d.plon : atan2d(x, -y);
    return pole ? -d.plon : -atan2d(x, y);
}

} // namespace

extern "C" {

int MAP_domain(const DomainRecord *record) {
    if (record == nullptr) {
        st.domain.proj = -9999;
        return -1;
    }
    DomainRecord &d = st.domain;
    d = *record;
    if (missing(d.plat)) d.plat = d.clat;
    if (missing(d.plon)) d.plon = d.clon;
    if (d.proj == 1) {
        st.tlat1 = d.plat < 0.0f ? -60.0f : 60.0f;
        if (!missing(d.param1)) st.tlat1 = d.param1;
    } else if (d.proj == 4) {
        st.tlat1 = 30.0f;
        st.tlat2 = 60.0f;
        if (!missing(d.param1)) {
            st.tlat1 = d.param1;
            // A first standard latitude alone means a tangent cone.
            st.tlat2 = missing(d.param2) ? d.param1 : d.param2;
        }
    } else if (d.proj == 9) {
        if (!missing(d.param1)) {
            st.sat_rad = d.param1;
            st.sat_rad2 = f32(static_cast<double>(st.sat_rad) * st.sat_rad);
            st.sat_rad4 = f32(static_cast<double>(st.sat_rad2) * st.sat_rad2);
            st.sat2_earth2 = f32(st.sat_rad2 - kEquatorRadius2);
        } else {
            st.sat_rad = 421.61f;
            st.sat_rad2 = 177754.98f;
            st.sat_rad4 = 3.1596835e10f;
            st.sat2_earth2 = 173686.92f;
        }
    }
    st.xfactor = kMissingF;
    st.sat_ratio = kMissingF;
    st.earth_ratio2 = kEarthRatio2;
    MAP_set_limits();
    return 0;
}

int MAP_set_limits(void) {
    const DomainRecord &d = st.domain;
    const int proj = d.proj;
    float xc = kMissingF;
    float yc = kMissingF;
    float x2 = kMissingF;
    float y2 = kMissingF;
    if (proj >= 1 && proj <= 9) {
        MAP_tran_center(&xc, &yc);
        const double hx = f32((static_cast<double>(d.nx) - 1.0) * 0.5 * d.dx);
        const double hy = f32((static_cast<double>(d.ny) - 1.0) * 0.5 * d.dy);
        st.limits[0] = f32(xc - hx);
        st.limits[1] = f32(xc + hx);
        st.limits[2] = f32(yc - hy);
        st.limits[3] = f32(yc + hy);
        return 0;
    }
    switch (proj) {
    case 40:
    case 43:
    case 44: {
        st.xfactor = 0.0f;
        st.yfactor = 0.0f;
        MAP_tran_center(&xc, &yc);
        float unused = kMissingF;
        MAP_tran(f32(static_cast<double>(d.clat) + d.dx), d.clon, &x2, &unused);
        MAP_tran(d.clat, f32(static_cast<double>(d.clon) + d.dy), &unused, &y2);
        st.xfactor = kMissingF;
        break;
    }
    case 23:
        xc = d.clat;
        x2 = f32(static_cast<double>(d.clat) + d.dx);
        yc = d.clon;
        y2 = f32(static_cast<double>(d.clon) + d.dy);
        break;
    case 20:
    case 24:
        xc = d.clat;
        x2 = f32(static_cast<double>(d.clat) + d.nx);
        st.xfactor = f32(static_cast<double>(d.nx) / d.dx);
        yc = d.clon;
        y2 = f32(static_cast<double>(d.clon) + d.ny);
        st.yfactor = f32(static_cast<double>(d.ny) / d.dy);
        break;
    case 25:
        xc = d.clat;
        x2 = f32(static_cast<double>(d.clat) + d.nx);
        st.xfactor = f32(static_cast<double>(d.nx) / d.dx);
        yc = f32(-static_cast<double>(d.clon));
        y2 = f32(-static_cast<double>(d.clon) + d.ny);
        st.yfactor = f32(static_cast<double>(d.ny) / d.dy);
        break;
    default:
        MAP_tran_center(&xc, &yc);
        MAP_tran(f32(static_cast<double>(d.clat) + d.dx), f32(static_cast<double>(d.clon) + d.dy),
                 &x2, &y2);
        break;
    }
    set_sorted_limits(xc, x2, yc, y2);
    return 0;
}

int MAP_tran_center(float *x, float *y) {
    return MAP_tran(st.domain.clat, st.domain.clon, x, y);
}

int MAP_proj_str(const char *text) {
    return DOM_proj_str(text);
}

DomainRecord *MAP_get_domain(DomainRecord *record) {
    if (record == nullptr) return &st.domain;
    *record = st.domain;
    return record;
}

int MAP_print_domain(void) {
    DOM_print(15, &st.domain);
    return 0;
}

int MAP_proj(int code) {
    st.domain.proj = code;
    st.xfactor = kMissingF;
    st.sat_ratio = kMissingF;
    return 0;
}

int MAP_get_proj(void) {
    return st.domain.proj;
}

float MAP_get_clat(void) {
    return st.domain.clat;
}

float MAP_get_clon(void) {
    return st.domain.clon;
}

int MAP_proj_coord(const float *pair) {
    if (pair == nullptr || st.domain.proj != 4) return 0;
    st.domain.param1 = pair[0];
    st.tlat1 = pair[0];
    st.domain.param2 = pair[1];
    st.tlat2 = pair[1];
    return 0;
}

int MAP_coord(float lat, float lon) {
    st.domain.plat = lat;
    st.domain.plon = lon;
    st.xfactor = kMissingF;
    st.sat_ratio = kMissingF;
    return 0;
}

int MAP_get_limits(float *out) {
    for (int i = 0; i < 4; ++i)
        out[i] = st.limits[i];
    return 0;
}

int MAP_set_view(const float *in) {
    for (int i = 0; i < 4; ++i)
        st.view[i] = in[i];
    return 0;
}

int MAP_get_up_left(float *x, float *y) {
    *x = st.limits[0];
    *y = st.limits[3];
    return 0;
}

int MAP_in_domain(float x, float y) {
    if (st.domain.proj == -9999) return 1;
    const float *l = st.limits;
    return (x >= l[0] && x <= l[1] && y >= l[2] && y <= l[3]) ? 1 : 0;
}

int MAP_in_grid_domain(float x, float y) {
    if (st.domain.proj == -9999) return 1;
    const double mx = 3.0 * st.domain.dx;
    const double my = 3.0 * st.domain.dy;
    const float *l = st.limits;
    return (x >= l[0] - mx && x <= l[1] + mx && y >= l[2] - my && y <= l[3] + my) ? 1 : 0;
}

int MAP_tran(float lat_in, float lon_in, float *x, float *y) {
    const int proj = st.domain.proj;
    const double a = lat_in;
    if (proj == -9999) {
        *x = lat_in;
        *y = lon_in;
        return 1;
    }
    if (proj < 1 || proj > 9) return tran_diagram(proj, a, lon_in, x, y);
    // A point of the earth has finite coordinates; NaN or an infinity would
    // only carry NaN into both outputs.
    if (!std::isfinite(a) || !std::isfinite(static_cast<double>(lon_in))) return not_shown(x, y);
    const double lon = normalise_lon(lon_in);
    const double dlon = lon - st.domain.plon;
    switch (proj) {
    case 1:
        return tran_polar(a, dlon, x, y);
    case 2:
        return tran_latlon(a, dlon, x, y);
    case 3:
        return tran_mercator(a, dlon, x, y);
    case 4:
        return tran_lambert(a, lon, x, y);
    case 5:
        return tran_ortho(a, dlon, x, y);
    case 6:
        return tran_gnomonic(a, dlon, x, y);
    case 7:
        return tran_mollweide(a, dlon, x, y);
    case 8:
        return tran_lambaz(a, dlon, x, y);
    default:
        return tran_satellite(a, dlon, x, y);
    }
}

int MAP_untran(float x_in, float y_in, float *lat, float *lon) {
    const double x = x_in;
    const double y = y_in;
    const int proj = st.domain.proj;
    if (proj >= 1 && proj <= 9 && (!std::isfinite(x) || !std::isfinite(y)))
        return not_shown(lat, lon);
    switch (proj) {
    case 1:
        return untran_polar(x, y, lat, lon);
    case 2:
        return untran_latlon(x, y, lat, lon);
    case 3:
        return untran_mercator(x, y, lat, lon);
    case 4:
        return untran_lambert(x, y, lat, lon);
    case 5:
        return untran_ortho(x, y, lat, lon);
    case 6:
        return untran_gnomonic(x, y, lat, lon);
    case 7:
        return untran_mollweide(x, y, lat, lon);
    case 8:
        return untran_lambaz(x, y, lat, lon);
    case 9:
        return untran_satellite(x, y, lat, lon);
    default:
        return untran_diagram(st.domain.proj, x, y, lat, lon);
    }
}

int MAP_grid_tran(float gx, float gy, float *x, float *y) {
    if (gx == kMissingF) return grid_missing(x, y);
    *x = f32(static_cast<double>(gx) * st.domain.dx + st.limits[0]);
    *y = f32(static_cast<double>(st.limits[3]) - static_cast<double>(gy) * st.domain.dy);
    return grid_result(x, y);
}

int MAP_grid_untran(float x, float y, float *gx, float *gy) {
    if (x == kMissingF) return grid_missing(gx, gy);
    *gx = f32((static_cast<double>(x) - st.limits[0]) / st.domain.dx);
    *gy = f32((static_cast<double>(st.limits[3]) - y) / st.domain.dy);
    return grid_result(gx, gy);
}

int MAP_tran_ep(float lat, float lon, float *point) {
    return MAP_tran(lat, lon, &point[0], &point[1]);
}

int MAP_tran_pe(float x, float y, float *point) {
    return MAP_untran(x, y, &point[0], &point[1]);
}

int MAP_domain_tran(const DomainRecord *from, const DomainRecord *to, float x, float y, float *xo,
                    float *yo) {
    if (from == nullptr || to == nullptr) {
        *xo = kMissingF;
        *yo = kMissingF;
        return 0;
    }
    *xo = x;
    *yo = y;
    if (DOM_comp(from, to) == 1) return 0;
    DomainRecord saved;
    MAP_get_domain(&saved);
    MAP_domain(from);
    MAP_untran(x, y, xo, yo);
    MAP_domain(to);
    // A point off the earth of the first domain stays missing: the missing
    // value would otherwise be projected as if it were a latitude.
    if (!(*xo == kMissingF && *yo == kMissingF)) MAP_tran(*xo, *yo, xo, yo);
    MAP_domain(&saved);
    return 0;
}

int MAP_offset(float x, float y, float dir, float dist, float *xo, float *yo) {
    float lat = x;
    float lon = y;
    MAP_untran(x, y, &lat, &lon);
    // A starting point off the earth has no offset point.
    if (lat == kMissingF && lon == kMissingF) return not_shown(xo, yo);
    const double north = f32(dist * cosd(dir));
    const double east = f32(dist * sind(dir));
    const float lon2 = f32(lon + east / (cosd(lat) * kKmPerDegree));
    const float lat2 = f32(lat + north / kKmPerDegree);
    return MAP_tran(lat2, lon2, xo, yo);
}

float MAP_factor(float lat) {
    switch (st.domain.proj) {
    case 1:
        return f32(kPolarFactor / (sind(lat) + 1.0));
    case 4:
        return st.domain.param3;
    default:
        return 1.0f;
    }
}

int MAP_set_plot_limit(int n) {
    st.grid_limit = n;
    return 0;
}

int MAP_plot_grid_init(void) {
    const int64_t nx = st.domain.nx;
    const int64_t ny = st.domain.ny;
    const int64_t l = st.grid_limit;
    st.grid.reset();
    st.plot_grid_len = 0;
    // A grid without points, or one too large to count, cannot be
    // allocated: the occupancy test is then off, as after a failed
    // allocation. Each product is checked before the next one is formed.
    if (nx <= 0 || ny <= 0 || l > 46340) return 0;
    int64_t len = nx * ny;
    if (len > INT32_MAX) return 0;
    if (l > 1) len = len * l * l;
    if (len > INT32_MAX) return 0;
    st.grid.reset(new (std::nothrow) int[static_cast<size_t>(len)]());
    if (st.grid) st.plot_grid_len = static_cast<int>(len);
    return 0;
}

int MAP_plot_grid(float x, float y) {
    const int l = st.grid_limit;
    if (l == 0 || !st.grid) return 1;
    float gx = 0.0f;
    float gy = 0.0f;
    MAP_grid_untran(x, y, &gx, &gy);
    const double nx = st.domain.nx;
    const double ny = st.domain.ny;
    if (!(gx >= 0.0f && gx <= nx - 1 && gy >= 0.0f && gy <= ny - 1)) return 0;
    double index;
    if (l >= 1) {
        index = std::trunc(gx * static_cast<double>(l) +
                           nx * l * std::trunc(gy * static_cast<double>(l)));
    } else if (l == -1) {
        return 1;
    } else {
        const double m = -static_cast<double>(l);
        index = std::trunc(gx / m + nx * std::trunc(gy / m));
    }
    // A domain changed since the grid was sized can point past it: such a
    // cell counts as taken rather than being written outside the array.
    if (!(index >= 0.0 && index < st.plot_grid_len)) return 0;
    int &cell = st.grid[static_cast<size_t>(index)];
    if (cell > 0) return 0;
    ++cell;
    return 1;
}

float MAP_dir_adj(float dir_in, float x_in, float y_in) {
    const double dir = dir_in;
    const double x = x_in;
    const double y = y_in;
    switch (st.domain.proj) {
    case 1:
    case 4:
        return f32(dir - grid_turn(x, y));
    case 9:
        return sat_dir_adj(dir, x, y);
    default:
        return dir_in;
    }
}

float MAP_undir_adj(float dir_in, float x_in, float y_in) {
    const double dir = dir_in;
    const double x = x_in;
    const double y = y_in;
    switch (st.domain.proj) {
    case 1:
    case 4:
        return f32(dir + grid_turn(x, y));
    case 9:
        return sat_undir_adj(dir, x, y);
    default:
        return dir_in;
    }
}

float MAP_uvdir_adj(float, float, float x_in, float y_in) {
    const double x = x_in;
    const double y = y_in;
    const DomainRecord &d = st.domain;
    if (d.proj != 1) return 0.0f;
    if (d.plat >= 0.0f) {
        if (x == 0.0 && y == 0.0) return f32(-static_cast<double>(d.plon));
        return f32(0.0 - atan2d(x, -y));
    }
    if (x == 0.0 && y == 0.0) return d.plon;
    return f32(atan2d(x, y) + 0.0);
}

float MAP_dir(float x1_in, float y1_in, float x2_in, float y2_in) {
    const double x1 = x1_in;
    const double y1 = y1_in;
    const double theta =
        f32(atan2d(static_cast<double>(x2_in) - x1, static_cast<double>(y2_in) - y1));
    const DomainRecord &d = st.domain;
    if (d.proj != 1) return f32(theta);
    if (d.plat >= 0.0f) return f32(theta + atan2d(x1, -y1));
    return f32(theta - atan2d(x1, y1));
}

} // extern "C"

namespace qmx::testing {

void reset_maptran() {
    st = State{};
}

} // namespace qmx::testing
