// Direction adjustment between true north and grid north. The reference is
// the meridian convergence of the conformal projections (Snyder 1987: the
// grid is turned by n * dlon against true north, n = 1 for the polar
// stereographic projection, n = 0.71556685 for the Lambert cone with
// standard parallels 30 and 60), with the sign of the hemisphere.
#include <gtest/gtest.h>

#include <cmath>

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
        {"north polar stereographic, lon0 -105", make_domain(1, 60, -105), 1.0},
        {"south polar stereographic, lon0 0", make_domain(1, -70, 0), -1.0},
        {"Lambert 30/60, lon0 -100", make_domain(4, 40, -100), 0.71556685},
        {"Lambert -30/-60 (south), lon0 145", make_domain(4, -35, 145), -0.71556685},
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
    install(make_domain(1, 60, -105));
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
    install(make_domain(1, -70, 30));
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
        {"Mercator east", make_domain(3, 0, 0), 0, 0, 1, 0, 90},
        {"Mercator south", make_domain(3, 0, 0), 0, 0, 0, -1, 180},
        // North polar: moving towards the pole is moving true north.
        {"polar, from the central meridian to the pole", make_domain(1, 60, -105), 0, -10, 0, 0, 0},
        {"polar, from x > 0 towards the pole", make_domain(1, 60, -105), 10, 0, 5, 0, 0},
        // At the pole the arc tangent of (0, -0) gives 180 and is used as is.
        {"polar, from the pole itself", make_domain(1, 60, -105), 0, 0, 0, -1, 360},
        {"south polar, towards the pole: -180", make_domain(1, -70, 0), 10, 0, 5, 0, -180},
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
    const Row rows[] = {{"latlon", 2},   {"Mercator", 3},  {"orthographic", 5},
                        {"gnomonic", 6}, {"Mollweide", 7}, {"Lambert azimuthal", 8},
                        {"x-y", 20}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        install(make_domain(r.proj, 40, -100));
        EXPECT_EQ(MAP_dir_adj(123.5f, 3, -4), 123.5f);
        EXPECT_EQ(MAP_undir_adj(123.5f, 3, -4), 123.5f);
        EXPECT_EQ(MAP_uvdir_adj(0, 0, 3, -4), 0.0f);
    }
}

DomainRecord satellite() {
    DomainRecord d = make_domain(9, 0, -75);
    d.plat = 0;
    return d;
}

TEST(MapDirection, SatelliteStepBothWays) {
    install(satellite());
    // At the sub-satellite point grid and true north agree.
    EXPECT_NEAR(MAP_dir_adj(0, 0, 0), 0.0, 0.05);
    EXPECT_NEAR(MAP_undir_adj(0, 0, 0), 0.0, 0.05);
    EXPECT_NEAR(angle_diff(MAP_dir_adj(90, 0, 0), 90), 0.0, 0.05);
    // Elsewhere: grid to earth undoes earth to grid (two 1 km steps, each
    // measured on float coordinates: a few hundredths of a degree).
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
