// Direction adjustment between true north and grid north for the current
// projection: closed formulas for the polar stereographic and Lambert
// conformal maps (the turn of the meridians on the plane), a measured step
// for the satellite view and its numerical inverse; every other projection
// keeps directions as they are. Directions are degrees clockwise and are not normalised.
#include <cmath>

#include "map/maptran.h"
#include "map/maptran_internal.h"

namespace {

using namespace qmx::maptran;
namespace pc = qmx::proj;

// Direction step on the satellite projection, earth to grid: move 1 km
// along the true direction and measure the direction of the move on the
// plane.
float sat_dir_adj(const State &st, State *derive, double dir, double x, double y) {
    float x2 = kMissingF;
    float y2 = kMissingF;
    offset(st, derive, f32(x), f32(y), f32(dir), 1.0f, &x2, &y2);
    if (x2 == kMissingF || y2 == kMissingF) return kMissingF;
    return f32(atan2d(x2 - x, y2 - y));
}

// An angle in degrees into -180..180.
double wrap180(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180.0) a -= 360.0;
    if (a < -180.0) a += 360.0;
    return a;
}

// The satellite grid-to-earth direction: the true direction whose
// earth-to-grid direction (sat_dir_adj) is the given one, found by
// bracketing and bisection, so that the two directions are each other's
// inverse to within the resolution of the 1 km step. (Stepping 1 km along
// the grid direction and measuring it on the earth, as the earth-to-grid
// step is measured, is not its inverse: with the ellipsoid option the
// inverse transform differs from the forward one by a few metres, which a
// 1 km step turns into up to 2 degrees.)
//
// The earth-to-grid direction turns the same way as the true one (the view
// keeps the orientation of the surface), so the error e(t) = grid(t) - g
// changes sign once near the solution. Missing when a step along a tried
// direction leaves the visible disc.
constexpr int kBracketSteps = 12;
constexpr int kBisections = 40;
constexpr double kSolveResolution = 1e-6; // degrees

float sat_undir_adj(const State &st, State *derive, double g, double x, double y) {
    auto error = [&](double t, double &e) {
        const float v = sat_dir_adj(st, derive, t, x, y);
        if (v == kMissingF) return false;
        e = wrap180(v - g);
        return true;
    };
    double ta = g;
    double ea = 0.0;
    if (!error(ta, ea)) return kMissingF;
    // Walk against the error, doubling the step, until its sign changes.
    double step = -ea;
    double tb = ta;
    double eb = ea;
    for (int i = 0; i < kBracketSteps && eb != 0.0 && (eb > 0.0) == (ea > 0.0); ++i) {
        ta = tb;
        ea = eb;
        tb = ta + step;
        if (!error(tb, eb)) return kMissingF;
        step *= 2.0;
    }
    if (eb == 0.0) return f32(wrap180(tb));
    if ((eb > 0.0) == (ea > 0.0)) return kMissingF;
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
