// Direction adjustment between true north and grid north. The reference is
// the meridian convergence of the conformal projections (Snyder 1987: the
// grid is turned by n * dlon against true north, n = 1 for the polar
// stereographic projection, n = 0.71556685 for the Lambert cone with
// standard parallels 30 and 60), with the sign of the hemisphere.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "map/map_testing.h"
#include "map/maptran.h"

namespace {

using maptest::install;
using maptest::kMiss;
using maptest::make_domain;

double angle_diff(double a, double b) {
    return std::remainder(a - b, 360.0);
}

struct ConvRow {
    const char *why;
    DomainRecord dom;
    double n; // grid turned by -n * dlon (north) or +n * dlon (south)
};

TEST(MapDirection, EarthToGridFollowsMeridianConvergence) {
    const ConvRow domains[] = {
        {"north polar stereographic, lon0 -105", make_domain(DOM_PROJ_PS, 60, -105), 1.0},
        {"south polar stereographic, lon0 0", make_domain(DOM_PROJ_PS, -70, 0), -1.0},
        {"Lambert 30/60, lon0 -100", make_domain(DOM_PROJ_LAMBERT, 40, -100), 0.71556685},
        {"Lambert -30/-60 (south), lon0 145", make_domain(DOM_PROJ_LAMBERT, -35, 145), -0.71556685},
    };
    struct Pt {
        float lat, dlon, dir;
    };
    const Pt points[] = {{50, 20, 0}, {40, -35, 90}, {65, 60, 225}, {30, 0, 10}, {55, -120, 300}};
    for (const ConvRow &c : domains) {
        SCOPED_TRACE(c.why);
        install(c.dom);
        const float sign = c.dom.clat < 0 ? -1.0f : 1.0f;
        for (const Pt &p : points) {
            SCOPED_TRACE(p.dlon);
            float x = 0.0f;
            float y = 0.0f;
            ASSERT_EQ(MAP_tran(sign * p.lat, c.dom.clon + p.dlon, &x, &y), 1);
            const float grid = MAP_dir_adj(p.dir, x, y);
            EXPECT_NEAR(angle_diff(grid, p.dir - c.n * p.dlon), 0.0, 1e-3);
            // And back: the reverse adjustment gives the direction again.
            EXPECT_NEAR(MAP_undir_adj(grid, x, y), p.dir, 1e-4);
        }
    }
}

TEST(MapDirection, PolarStereographicExamples) {
    install(make_domain(DOM_PROJ_PS, 60, -105));
    // On the meridian -105 (x = 0, y < 0): unchanged.
    EXPECT_FLOAT_EQ(MAP_dir_adj(90, 0, -10), 90.0f);
    // On the meridian -15 (x > 0, y = 0): east becomes grid up.
    EXPECT_NEAR(MAP_dir_adj(90, 10, 0), 0.0, 1e-5);
    // At the pole the orientation longitude decides.
    EXPECT_FLOAT_EQ(MAP_dir_adj(0, 0, 0), 105.0f);
    EXPECT_FLOAT_EQ(MAP_undir_adj(105, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(MAP_uvdir_adj(1, 2, 10, 0), -90.0f);
    EXPECT_FLOAT_EQ(MAP_uvdir_adj(1, 2, 0, 0), 105.0f);
}

TEST(MapDirection, SouthPolarAtThePole) {
    install(make_domain(DOM_PROJ_PS, -70, 30));
    EXPECT_FLOAT_EQ(MAP_dir_adj(0, 0, 0), 30.0f);
    EXPECT_FLOAT_EQ(MAP_undir_adj(30, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(MAP_uvdir_adj(0, 0, 0, 0), 30.0f);
    // x > 0, y = 0 is the meridian 120 in the south: atan2(x, 0) = 90.
    EXPECT_FLOAT_EQ(MAP_uvdir_adj(0, 0, 10, 0), 90.0f);
}

TEST(MapDirection, LineDirection) {
    struct Row {
        const char *why;
        DomainRecord dom;
        float x1, y1, x2, y2;
        double want;
    };
    const Row rows[] = {
        {"Mercator east", make_domain(DOM_PROJ_MERCATOR, 0, 0), 0, 0, 1, 0, 90},
        {"Mercator south", make_domain(DOM_PROJ_MERCATOR, 0, 0), 0, 0, 0, -1, 180},
        // North polar: moving towards the pole is moving true north.
        {"polar, from the central meridian to the pole", make_domain(DOM_PROJ_PS, 60, -105), 0, -10,
         0, 0, 0},
        {"polar, from x > 0 towards the pole", make_domain(DOM_PROJ_PS, 60, -105), 10, 0, 5, 0, 0},
        // At the pole the arc tangent of (0, -0) gives 180 and is used as is.
        {"polar, from the pole itself", make_domain(DOM_PROJ_PS, 60, -105), 0, 0, 0, -1, 360},
        {"south polar, towards the pole: -180", make_domain(DOM_PROJ_PS, -70, 0), 10, 0, 5, 0,
         -180},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        install(r.dom);
        EXPECT_NEAR(MAP_dir(r.x1, r.y1, r.x2, r.y2), r.want, 1e-4);
    }
}

TEST(MapDirection, OtherProjectionsLeaveDirectionsAlone) {
    struct Row {
        const char *why;
        int proj;
    };
    const Row rows[] = {{"latlon", DOM_PROJ_LATLON},
                        {"Mercator", DOM_PROJ_MERCATOR},
                        {"orthographic", DOM_PROJ_ORTHOGRAPHIC},
                        {"gnomonic", DOM_PROJ_GNOMONIC},
                        {"Mollweide", DOM_PROJ_MOLLWEIDE},
                        {"Lambert azimuthal", DOM_PROJ_LAMBERT_AZIMUTHAL},
                        {"x-y", DOM_PROJ_XY}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        install(make_domain(r.proj, 40, -100));
        EXPECT_EQ(MAP_dir_adj(123.5f, 3, -4), 123.5f);
        EXPECT_EQ(MAP_undir_adj(123.5f, 3, -4), 123.5f);
        EXPECT_EQ(MAP_uvdir_adj(0, 0, 3, -4), 0.0f);
    }
}

DomainRecord satellite() {
    DomainRecord d = make_domain(DOM_PROJ_SATELLITE, 0, -75);
    d.plat = 0;
    return d;
}

TEST(MapDirection, SatelliteStepBothWays) {
    install(satellite());
    // At the sub-satellite point grid and true north agree.
    EXPECT_NEAR(MAP_dir_adj(0, 0, 0), 0.0, 0.05);
    EXPECT_NEAR(MAP_undir_adj(0, 0, 0), 0.0, 0.05);
    EXPECT_NEAR(angle_diff(MAP_dir_adj(90, 0, 0), 90), 0.0, 0.05);
    // Elsewhere: grid to earth undoes earth to grid (the 1 km step is
    // measured on float coordinates: a few hundredths of a degree here).
    struct Pt {
        float lat, lon, dir;
    };
    const Pt points[] = {{40, -40, 0}, {-50, -100, 90}, {30, -75, 200}, {-20, -20, 315}};
    for (const Pt &p : points) {
        SCOPED_TRACE(p.lon);
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_EQ(MAP_tran(p.lat, p.lon, &x, &y), 1);
        const float grid = MAP_dir_adj(p.dir, x, y);
        ASSERT_NE(grid, kMiss);
        EXPECT_NEAR(angle_diff(MAP_undir_adj(grid, x, y), p.dir), 0.0, 0.1);
    }
}

TEST(MapDirection, SatelliteStepOffTheDisc) {
    // A low orbit (radius 64.5) keeps the limb resolvable in single
    // precision: its horizon on the equator is acos(R / 64.5) = 8.9641
    // degrees out. From 8.955 degrees, 1 km (0.009 degrees) outwards leaves
    // the disc; inwards it does not.
    DomainRecord d = satellite();
    d.clon = 0;
    d.param1 = 64.5f;
    install(d);
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_EQ(MAP_tran(0, 8.955f, &x, &y), 1);
    EXPECT_EQ(MAP_dir_adj(90, x, y), kMiss);
    EXPECT_NEAR(MAP_dir_adj(-90, x, y), -90.0, 0.1);
    // A starting point off the disc has no direction either way.
    EXPECT_EQ(MAP_dir_adj(0, 500, 0), kMiss);
    EXPECT_EQ(MAP_undir_adj(0, 500, 0), kMiss);
}

} // namespace

namespace {

DomainRecord satellite_at(float plon, int ellipsoid) {
    DomainRecord d = make_domain(DOM_PROJ_SATELLITE, 0, plon);
    d.plat = 0;
    d.ellipsoid = ellipsoid;
    return d;
}

// Grid to earth undoes earth to grid: MAP_undir_adj solves for the true
// direction whose grid direction is the given one. The earth-to-grid step
// is measured on float coordinates over 1 km, so it resolves directions to
// about 0.01 degree near the sub-satellite point and more coarsely towards
// the limb; the round trip is held to that resolution. (Stepping 1 km along
// the grid direction instead missed it by 0.9 degree at 55 N 10 E on the
// ellipsoid, by several degrees further out.)
TEST(MapDirection, SatelliteGridToEarthInvertsEarthToGrid) {
    struct Row {
        const char *why;
        float plon;
        int ellipsoid;
        float lat, lon, dir;
        double tol; // degrees
    };
    const Row rows[] = {
        {"55N 10E, 315, ellipsoid (was 0.9 off)", 0, 1, 55, 10, 315, 0.01},
        {"55N 10E, 315, sphere", 0, 0, 55, 10, 315, 0.01},
        {"near the sub-satellite point, ellipsoid", -75, 1, 5, -72, 135, 0.01},
        {"near the sub-satellite point, sphere", -75, 0, -4, -79, 250, 0.01},
        {"40N 40W, north, ellipsoid", -75, 1, 40, -40, 0, 0.01},
        {"50S 100W, east, ellipsoid", -75, 1, -50, -100, 90, 0.1},
        {"60 degrees out, sphere", 0, 0, 45, 45, 200, 0.15},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        install(satellite_at(r.plon, r.ellipsoid));
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_EQ(MAP_tran(r.lat, r.lon, &x, &y), 1);
        const float grid = MAP_dir_adj(r.dir, x, y);
        ASSERT_NE(grid, kMiss);
        const float back = MAP_undir_adj(grid, x, y);
        ASSERT_NE(back, kMiss);
        EXPECT_NEAR(angle_diff(back, r.dir), 0.0, r.tol);
        EXPECT_GE(back, -180.0f);
        EXPECT_LE(back, 180.0f);
    }
}

// Every direction, every 15 degrees, at points within 10 degrees of the
// sub-satellite point (0.01 degree) and out to 60 degrees (0.15 degree), on
// the sphere and the ellipsoid; the solved direction also maps back onto
// the grid direction.
TEST(MapDirection, SatelliteRoundTripSweep) {
    for (int ellipsoid : {0, 1}) {
        SCOPED_TRACE(ellipsoid);
        install(satellite_at(0, ellipsoid));
        for (float lat = -55; lat <= 55; lat += 5.5f) {
            for (float lon = -55; lon <= 55; lon += 5.5f) {
                const double dist =
                    std::acos(std::cos(lat * M_PI / 180) * std::cos(lon * M_PI / 180)) * 180 / M_PI;
                if (dist > 60) continue;
                const double tol = dist <= 10 ? 0.01 : 0.15;
                float x = 0.0f;
                float y = 0.0f;
                ASSERT_EQ(MAP_tran(lat, lon, &x, &y), 1);
                for (int dir = 0; dir < 360; dir += 15) {
                    const float grid = MAP_dir_adj(static_cast<float>(dir), x, y);
                    const float back = MAP_undir_adj(grid, x, y);
                    ASSERT_NE(back, kMiss) << lat << " " << lon << " " << dir;
                    EXPECT_NEAR(angle_diff(back, dir), 0.0, tol) << lat << " " << lon << " " << dir;
                    EXPECT_NEAR(angle_diff(MAP_dir_adj(back, x, y), grid), 0.0, tol)
                        << lat << " " << lon << " " << dir;
                }
            }
        }
    }
}

// The satellite view is the same whatever the satellite's longitude once
// longitudes are counted from it, so both directions must hold the round
// trip for satellites far from 0 E and on the date line as well: near the
// sub-satellite point (0.01 degree) and out to 60 degrees (0.15 degree),
// never missing on the disc. Points are given as offsets from the
// sub-satellite point; the satellite at 179.5 W has its points on both
// sides of the date line.
struct SatelliteAt {
    const char *why;
    float plon;
};
const SatelliteAt kSatellites[] = {
    {"0 E", 0.0f},   {"140 E", 140.0f}, {"75 W", -75.0f},
    {"180", 180.0f}, {"-180", -180.0f}, {"179.5 W", -179.5f},
};

double arc_from_subpoint(float dlat, float dlon) {
    return std::acos(std::cos(dlat * M_PI / 180) * std::cos(dlon * M_PI / 180)) * 180 / M_PI;
}

// The two reported cases, both by the ellipsoid and by the sphere: true
// north at a point 1.5 or 2.5 degrees from the sub-satellite point.
TEST(MapDirection, SatelliteRoundTripAwayFromZeroEast) {
    struct Row {
        const char *why;
        float plon, lat, lon;
    };
    const Row rows[] = {
        {"140 E, 1.5 N 141.5 E (was missing)", 140, 1.5f, 141.5f},
        {"75 W, 2.5 S 77.5 W (was 0.021 off)", -75, -2.5f, -77.5f},
        {"180, 1.5 N 178.5 W across the date line", 180, 1.5f, -178.5f},
    };
    for (const Row &r : rows) {
        for (int ellipsoid : {0, 1}) {
            SCOPED_TRACE(r.why);
            SCOPED_TRACE(ellipsoid);
            install(satellite_at(r.plon, ellipsoid));
            float x = 0.0f;
            float y = 0.0f;
            ASSERT_EQ(MAP_tran(r.lat, r.lon, &x, &y), 1);
            for (float dir : {0.0f, 0.03f, -0.03f, 90.0f, 180.0f}) {
                SCOPED_TRACE(dir);
                const float grid = MAP_dir_adj(dir, x, y);
                ASSERT_NE(grid, kMiss);
                const float back = MAP_undir_adj(grid, x, y);
                ASSERT_NE(back, kMiss);
                EXPECT_NEAR(angle_diff(back, dir), 0.0, 0.01);
            }
        }
    }
}

TEST(MapDirection, SatelliteRoundTripSweepAnyLongitude) {
    const float near[] = {-9, -5, -2.5f, -1.5f, -0.5f, 0, 0.5f, 1.5f, 2.5f, 5, 9};
    const float far[] = {-55, -40, -25, 25, 40, 55};
    std::vector<std::pair<float, float>> offsets; // (dlat, dlon)
    for (float a : near)
        for (float b : near)
            offsets.emplace_back(a, b);
    for (float a : far)
        for (float b : far)
            if (arc_from_subpoint(a, b) <= 60) offsets.emplace_back(a, b);
    for (const SatelliteAt &s : kSatellites) {
        for (int ellipsoid : {0, 1}) {
            SCOPED_TRACE(s.why);
            SCOPED_TRACE(ellipsoid);
            install(satellite_at(s.plon, ellipsoid));
            for (const auto &[dlat, dlon] : offsets) {
                const double tol = arc_from_subpoint(dlat, dlon) <= 10 ? 0.01 : 0.15;
                float x = 0.0f;
                float y = 0.0f;
                ASSERT_EQ(MAP_tran(dlat, s.plon + dlon, &x, &y), 1);
                for (double dir = -180; dir < 180; dir += 15) {
                    const float grid = MAP_dir_adj(static_cast<float>(dir), x, y);
                    ASSERT_NE(grid, kMiss) << dlat << " " << dlon << " " << dir;
                    const float back = MAP_undir_adj(grid, x, y);
                    ASSERT_NE(back, kMiss) << dlat << " " << dlon << " " << dir;
                    EXPECT_NEAR(angle_diff(back, dir), 0.0, tol)
                        << dlat << " " << dlon << " " << dir;
                }
            }
        }
    }
}

// The earth-to-grid direction itself depends only on the point's place
// relative to the sub-satellite point: a satellite at 0 E is the reference.
// The 1 km step is measured on float plane coordinates, which leaves a few
// thousandths of a degree near the sub-satellite point. (Stepping the
// absolute longitude in single precision differed by up to 0.14 degree at
// 180 and turned every direction within 0.05 degree of north at 140 E into
// one.)
TEST(MapDirection, SatelliteEarthToGridFollowsTheSubSatellitePoint) {
    const float offsets[] = {-7, -3.5f, -1, 0, 1, 3.5f, 7};
    for (const SatelliteAt &s : kSatellites) {
        for (int ellipsoid : {0, 1}) {
            SCOPED_TRACE(s.why);
            SCOPED_TRACE(ellipsoid);
            for (float dlat : offsets) {
                for (float dlon : offsets) {
                    for (float dir : {0.0f, 0.04f, 22.5f, 90.0f, 157.5f, 270.0f}) {
                        float x = 0.0f;
                        float y = 0.0f;
                        install(satellite_at(0, ellipsoid));
                        ASSERT_EQ(MAP_tran(dlat, dlon, &x, &y), 1);
                        const float want = MAP_dir_adj(dir, x, y);
                        install(satellite_at(s.plon, ellipsoid));
                        ASSERT_EQ(MAP_tran(dlat, s.plon + dlon, &x, &y), 1);
                        EXPECT_NEAR(angle_diff(MAP_dir_adj(dir, x, y), want), 0.0, 0.01)
                            << dlat << " " << dlon << " " << dir;
                    }
                }
            }
        }
    }
}

// The earth-to-grid direction of north and of east is the direction in
// which the meridian and the parallel run on the plane: the forward
// transform differenced over 50 km either side of the point (its chord
// turns from the tangent by a few thousandths of a degree). Measuring the
// 1 km step from (x, y) instead of from the image of the point the inverse
// transform gives turned these by up to 0.13 degree at 40 N 40 E with the
// ellipsoid option, where the two transforms differ by metres.
TEST(MapDirection, SatelliteEarthToGridFollowsMeridianAndParallel) {
    struct Row {
        const char *why;
        float plon, lat, dlon;
    };
    const Row rows[] = {
        {"near the sub-satellite point", 0, 5, 5},   {"40 N 40 E of it", 0, 40, 40},
        {"50 S 30 W of it", -75, -50, -30},          {"140 E, 20 N 25 W of it", 140, 20, -25},
        {"180, across the date line", 180, -10, 15},
    };
    constexpr double kHalf = 0.45; // degrees of latitude, 50 km
    for (const Row &r : rows) {
        for (int ellipsoid : {0, 1}) {
            SCOPED_TRACE(r.why);
            SCOPED_TRACE(ellipsoid);
            install(satellite_at(r.plon, ellipsoid));
            const float lon = r.plon + r.dlon;
            const double k = kHalf / std::cos(r.lat * M_PI / 180);
            float x = 0, y = 0, xa = 0, ya = 0, xb = 0, yb = 0;
            ASSERT_EQ(MAP_tran(r.lat, lon, &x, &y), 1);
            ASSERT_EQ(MAP_tran(static_cast<float>(r.lat - kHalf), lon, &xa, &ya), 1);
            ASSERT_EQ(MAP_tran(static_cast<float>(r.lat + kHalf), lon, &xb, &yb), 1);
            const double north = std::atan2(xb - xa, yb - ya) * 180 / M_PI;
            ASSERT_EQ(MAP_tran(r.lat, static_cast<float>(lon - k), &xa, &ya), 1);
            ASSERT_EQ(MAP_tran(r.lat, static_cast<float>(lon + k), &xb, &yb), 1);
            const double east = std::atan2(xb - xa, yb - ya) * 180 / M_PI;
            EXPECT_NEAR(angle_diff(MAP_dir_adj(0, x, y), north), 0.0, 0.01);
            EXPECT_NEAR(angle_diff(MAP_dir_adj(90, x, y), east), 0.0, 0.01);
        }
    }
}

} // namespace
