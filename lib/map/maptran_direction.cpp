// Direction adjustment between true north and grid north for the current
// projection: closed formulas for the polar stereographic and Lambert
// conformal maps (the turn of the meridians on the plane), a measured step
// for the satellite view; every other projection keeps directions as they
// are. Directions are degrees clockwise and are not normalised.
#include <cmath>

#include "map/maptran.h"
#include "map/maptran_internal.h"

namespace {

using namespace qmx::maptran;
namespace pc = qmx::proj;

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

// The satellite grid-to-earth step, in projection units: 1 km, the same
// length as the earth-to-grid step.
constexpr double kSatGridStep = 0.01;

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

} // namespace

extern "C" {

float MAP_dir_adj(float dir_in, float x_in, float y_in) {
    const double dir = dir_in;
    const double x = x_in;
    const double y = y_in;
    switch (state().domain.proj) {
    case pc::kPolarStereographic:
    case pc::kLambertConformal:
        return f32(dir - grid_turn(state(), x, y));
    case pc::kSatellite:
        return sat_dir_adj(dir, x, y);
    default:
        return dir_in;
    }
}

float MAP_undir_adj(float dir_in, float x_in, float y_in) {
    const double dir = dir_in;
    const double x = x_in;
    const double y = y_in;
    switch (state().domain.proj) {
    case pc::kPolarStereographic:
    case pc::kLambertConformal:
        return f32(dir + grid_turn(state(), x, y));
    case pc::kSatellite:
        return sat_undir_adj(dir, x, y);
    default:
        return dir_in;
    }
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
