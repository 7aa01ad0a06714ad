// Direction adjustment between true north and grid north for the current
// projection: closed formulas for the polar stereographic and Lambert
// conformal maps (the turn of the meridians on the plane), a measured step
// for the satellite view and its numerical inverse; every other projection
// keeps directions as they are. Directions are degrees clockwise and are not
// normalised.
#include <algorithm>
#include <cmath>

#include "map/maptran.h"
#include "map/maptran_internal.h"

namespace {

using namespace qmx::maptran;
namespace pc = qmx::proj;

// Direction step on the satellite projection, earth to grid: move 1 km
// along the true direction and measure the direction of the move on the
// plane.
//
// The view is the same for every satellite longitude once longitudes are
// counted from the sub-satellite meridian, so the step is taken in that
// longitude. Stepping the absolute longitude in single precision (as the
// general offset does) resolves the 0.009 degree of a 1 km step only to a
// float's spacing at that longitude: 1.5e-5 degree beyond 128 E or W, which
// turns every true direction within 0.1 degree into one grid direction
// (satellite at 140 E, 1.5 N 141.5 E: all of -0.045..0.048 gave -0.047), so
// that no grid-to-earth direction could undo it. For the same reason both
// ends of the move are placed on the plane in double precision: the
// transform's own single-precision steps (the scan angles' sines and
// cosines, the plane coordinates) are a few millionths of a unit, which a
// 0.01 unit move turns into up to 0.01 degree of noise 10 degrees out. And
// the move is measured from the image of its own start, not from (x, y):
// with the ellipsoid option the inverse transform is off the forward one by
// metres, which turned the direction by up to 1.3 degrees 60 degrees out
// (0.13 degree at 40 N 40 E). The transform itself still decides whether
// the stepped point is visible, so the disc's edge is where every other
// caller sees it.
constexpr double kStepKm = 1.0;
// The ellipsoid option's polar radius, as the satellite transform has it.
constexpr double kSatPolarRadius = 63.56752;

// The satellite forward transform (tangents of the scan angles, or the
// angles, times the orbit radius) in double precision; the same formula as
// the transform without its roundings to single precision.
void sat_plane_point(const State &st, double lat, double dlon, double &x, double &y) {
    double phic = lat * kDegToRad;
    if (st.domain.ellipsoid != 0) phic = std::atan(st.earth_ratio2 * std::tan(phic));
    const double cos_p = std::cos(phic);
    const double sin_p = std::sin(phic);
    const double dl = dlon * kDegToRad;
    const double sl = std::sin(dl);
    const double cc = std::cos(dl) * cos_p;
    double r = kEarthRadius;
    if (st.domain.ellipsoid != 0)
        r = kSatPolarRadius / std::sqrt(1.0 - (1.0 - st.earth_ratio2) * cos_p * cos_p);
    const double sat = st.sat_rad;
    const double dd = sat - r * cc;
    const double s = std::sqrt(dd * dd + r * r * sl * sl * cos_p * cos_p);
    double xv = r * sl * cos_p / dd;
    double yv = r * sin_p / s;
    if (st.domain.param2 == 1.0f) {
        xv = std::atan(xv);
        yv = std::atan(yv);
    }
    x = xv * sat;
    y = yv * sat;
}

// A point (latitude, longitude from the sub-satellite meridian) on the
// plane; false when it is not visible.
bool sat_point(const State &st, double lat, double dlon, double &x, double &y) {
    float xf = kMissingF;
    float yf = kMissingF;
    if (!std::isfinite(lat) || !std::isfinite(dlon)) return false;
    if (tran_satellite(st, lat, dlon, &xf, &yf) == 0) return false;
    sat_plane_point(st, lat, dlon, x, y);
    return true;
}

// An angle in degrees into -180..180.
double wrap180(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180.0) a -= 360.0;
    if (a < -180.0) a += 360.0;
    return a;
}

float sat_dir_adj(const State &st, State *derive, double dir, double x, double y) {
    if (derive != nullptr) prepare(*derive);
    float lat = kMissingF;
    float lon = kMissingF;
    untran_satellite(st, x, y, &lat, &lon);
    if (lat == kMissingF && lon == kMissingF) return kMissingF;
    const double phi = lat;
    const double dlon = wrap180(static_cast<double>(lon) - st.domain.plon);
    const double north = kStepKm * cosd(dir);
    const double east = kStepKm * sind(dir);
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    if (!sat_point(st, phi, dlon, x1, y1)) return kMissingF;
    if (!sat_point(st, phi + north / kKmPerDegree, dlon + east / (cosd(phi) * kKmPerDegree), x2,
                   y2))
        return kMissingF;
    return f32(atan2d(x2 - x1, y2 - y1));
}

// The satellite grid-to-earth direction: the true direction whose
// earth-to-grid direction (sat_dir_adj) is the given one, found by
// bracketing and bisection, so that the two directions are each other's
// inverse. (Stepping 1 km along the grid direction and measuring it on the
// earth, as the earth-to-grid step is measured, is not its inverse: with the
// ellipsoid option the inverse transform differs from the forward one by a
// few metres, which a 1 km step turns into up to 2 degrees.)
//
// The earth-to-grid direction turns the same way as the true one (the view
// keeps the orientation of the surface): with e(t) = grid(t) - g wrapped
// into -180..180, every root is a crossing from below to above zero as t
// grows, and the wrap's jumps go from above to below. Walking from t = g
// against the sign of e, the first change of sign met is therefore a root,
// never a jump. The grid direction is a float, flat over steps of its
// rounding, so the walk starts with a step of at least kMinStep (a step as
// small as e itself can stay on one flat), doubles it up to kMaxStep (a
// step that cannot pass a root and a jump at once) and goes at most once
// round the circle. Missing when a step along a tried direction leaves the
// visible disc, or when no root is met.
constexpr double kMinStep = 0.01;  // degrees
constexpr double kMaxStep = 30.0;  // degrees
constexpr double kMaxWalk = 360.0; // degrees
constexpr int kBisections = 60;
constexpr double kSolveResolution = 1e-6; // degrees

float sat_undir_adj(const State &st, State *derive, double g, double x, double y) {
    if (!std::isfinite(g)) return kMissingF;
    auto error = [&](double t, double &e) {
        const float v = sat_dir_adj(st, derive, t, x, y);
        if (v == kMissingF) return false;
        e = wrap180(v - g);
        return true;
    };
    double ta = wrap180(g);
    double ea = 0.0;
    if (!error(ta, ea)) return kMissingF;
    if (ea == 0.0) return f32(ta);
    // Walk against the error until its sign changes.
    const double dir = ea > 0.0 ? -1.0 : 1.0;
    double step = std::min(std::max(std::fabs(ea), kMinStep), kMaxStep);
    double walked = 0.0;
    double tb = ta;
    double eb = ea;
    while ((eb > 0.0) == (ea > 0.0) && eb != 0.0) {
        if (walked >= kMaxWalk) return kMissingF;
        ta = tb;
        ea = eb;
        tb = ta + dir * step;
        walked += step;
        if (!error(tb, eb)) return kMissingF;
        step = std::min(2.0 * step, kMaxStep);
    }
    if (eb == 0.0) return f32(wrap180(tb));
    for (int i = 0; i < kBisections && std::fabs(tb - ta) > kSolveResolution; ++i) {
        const double tm = 0.5 * (ta + tb);
        double em = 0.0;
        if (!error(tm, em)) return kMissingF;
        if (em == 0.0) return f32(wrap180(tm));
        if ((em > 0.0) == (ea > 0.0)) {
            ta = tm;
            ea = em;
        } else {
            tb = tm;
            eb = em;
        }
    }
    return f32(wrap180(std::fabs(ea) <= std::fabs(eb) ? ta : tb));
}

// Both directions of the adjustment: the meridians' turn subtracted (sign
// -1, true to grid) or added (+1, grid to true) on the conformal maps, the
// satellite's own step, and no change elsewhere.
float adjust(const State &st, State *derive, float dir_in, float x_in, float y_in, double sign,
             float (*satellite)(const State &, State *, double, double, double)) {
    const double dir = dir_in;
    const double x = x_in;
    const double y = y_in;
    switch (st.domain.proj) {
    case pc::kPolarStereographic:
    case pc::kLambertConformal:
        if (derive != nullptr) prepare(*derive);
        return f32(dir + sign * grid_turn(st, x, y));
    case pc::kSatellite:
        return satellite(st, derive, dir, x, y);
    default:
        return dir_in;
    }
}

} // namespace

namespace qmx::maptran {

float dir_adj(const State &st, State *derive, float dir, float x, float y) {
    return adjust(st, derive, dir, x, y, -1.0, sat_dir_adj);
}

float undir_adj(const State &st, State *derive, float dir, float x, float y) {
    return adjust(st, derive, dir, x, y, 1.0, sat_undir_adj);
}

} // namespace qmx::maptran

extern "C" {

float MAP_dir_adj(float dir_in, float x_in, float y_in) {
    return dir_adj(state(), &state(), dir_in, x_in, y_in);
}

float MAP_undir_adj(float dir_in, float x_in, float y_in) {
    return undir_adj(state(), &state(), dir_in, x_in, y_in);
}

float MAP_uvdir_adj(float, float, float x_in, float y_in) {
    const double x = x_in;
    const double y = y_in;
    const DomainRecord &d = state().domain;
    if (d.proj != pc::kPolarStereographic) return 0.0f;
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
    const DomainRecord &d = state().domain;
    if (d.proj != pc::kPolarStereographic) return f32(theta);
    if (d.plat >= 0.0f) return f32(theta + atan2d(x1, -y1));
    return f32(theta - atan2d(x1, y1));
}

} // extern "C"
