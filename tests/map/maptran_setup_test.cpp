// The current projection: set-up, limits, accessors and setters, grid
// coordinates, conversions between domains, offsets, scale factor and the
// plot-occupancy grid. Each test runs in its own process, so the module
// starts from its initial state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "map/map_testing.h"
#include "map/maptran.h"
#include "testing/fixtures.h"

namespace {

using maptest::install;
using maptest::kMiss;
using maptest::make_domain;

constexpr double kR = 63.7122;

// A 25 by 17 grid of 1.2 units centred on the pole of a north polar
// stereographic projection: its centre is the origin of the plane.
DomainRecord pole_domain() {
    return make_domain(DOM_PROJ_PS, 90, -105);
}

struct Limits {
    float v[4];
};

Limits limits() {
    Limits l{};
    MAP_get_limits(l.v);
    return l;
}

TEST(MapSetup, InitialState) {
    EXPECT_EQ(MAP_get_proj(), -9999);
    const Limits l = limits();
    for (float v : l.v)
        EXPECT_EQ(v, kMiss);
    const DomainRecord *d = MAP_get_domain(nullptr);
    EXPECT_EQ(d->plat, kMiss);
    EXPECT_EQ(d->param1, kMiss);
    EXPECT_EQ(d->param2, 0.0f);
    EXPECT_EQ(d->param5, 0.0f);
    EXPECT_EQ(d->clat, kMiss);
    EXPECT_EQ(d->nx, -9999);
    EXPECT_EQ(d->ellipsoid, 0);
    // No domain: every point is inside.
    EXPECT_EQ(MAP_in_domain(1e6f, -1e6f), 1);
    EXPECT_EQ(MAP_in_grid_domain(1e6f, -1e6f), 1);
}

TEST(MapSetup, DomainCopiesRecordAndFillsOrigin) {
    DomainRecord d = make_domain(DOM_PROJ_PS, 40, -100);
    d.param3 = 7.5f;
    install(d);
    DomainRecord got{};
    EXPECT_EQ(MAP_get_domain(&got), &got);
    EXPECT_EQ(got.proj, 1);
    EXPECT_EQ(got.plat, 40.0f);
    EXPECT_EQ(got.plon, -100.0f);
    EXPECT_EQ(got.param3, 7.5f);
    EXPECT_EQ(got.nx, 25);
    EXPECT_EQ(MAP_get_clat(), 40.0f);
    EXPECT_EQ(MAP_get_clon(), -100.0f);
    // The caller's record is not touched.
    EXPECT_EQ(d.plat, kMiss);
    // A given origin is kept.
    d.plon = -105.0f;
    install(d);
    EXPECT_EQ(MAP_get_domain(nullptr)->plon, -105.0f);
}

TEST(MapSetup, NullRecordRemovesTheProjection) {
    install(pole_domain());
    EXPECT_EQ(MAP_domain(nullptr), -1);
    EXPECT_EQ(MAP_get_proj(), -9999);
    EXPECT_EQ(MAP_in_domain(1e6f, 1e6f), 1);
}

TEST(MapSetup, MapLimitsAroundTheCentre) {
    // Half extents 12 * 1.2 = 14.4 and 8 * 1.2 = 9.6 around the origin.
    install(pole_domain());
    const Limits l = limits();
    EXPECT_FLOAT_EQ(l.v[0], -14.4f);
    EXPECT_FLOAT_EQ(l.v[1], 14.4f);
    EXPECT_FLOAT_EQ(l.v[2], -9.6f);
    EXPECT_FLOAT_EQ(l.v[3], 9.6f);
    float x = 1.0f;
    float y = 1.0f;
    EXPECT_EQ(MAP_get_up_left(&x, &y), 0);
    EXPECT_FLOAT_EQ(x, -14.4f);
    EXPECT_FLOAT_EQ(y, 9.6f);
    EXPECT_EQ(MAP_tran_center(&x, &y), 1);
    EXPECT_NEAR(x, 0.0, 1e-6);
    EXPECT_NEAR(y, 0.0, 1e-6);
}

TEST(MapSetup, MapLimitsOffCentreSingleColumnAndNegativeSpacing) {
    // Centre (60, -105) of the north polar projection true at 60:
    // (0, -R (1 + sin 60) tan 15) = (0, -31.8561).
    install(make_domain(DOM_PROJ_PS, 60, -105, 1, 3, 1.0f, 2.0f));
    Limits l = limits();
    EXPECT_EQ(l.v[0], l.v[1]);
    EXPECT_NEAR(l.v[0], 0.0, 1e-5);
    EXPECT_NEAR(l.v[2], -31.8561 - 2.0, 1e-4);
    EXPECT_NEAR(l.v[3], -31.8561 + 2.0, 1e-4);
    // A negative spacing is kept unsorted.
    install(make_domain(DOM_PROJ_LATLON, 0, 0, 5, 5, -1.0f, 1.0f));
    l = limits();
    EXPECT_FLOAT_EQ(l.v[0], 2.0f);
    EXPECT_FLOAT_EQ(l.v[1], -2.0f);
}

TEST(MapSetup, DiagramLimitsAreSorted) {
    struct Row {
        const char *why;
        DomainRecord dom;
        float xmin, xmax, ymin, ymax;
    };
    const Row rows[] = {
        // Pressure 1050 falling by 950 to 100: -ln p from -6.9565 to -4.6052.
        {"emagram with a negative pressure range",
         make_domain(DOM_PROJ_EMAGRAM, -40, 1050, 25, 17, 80, -950), -40, 40, -6.9565454f,
         -4.6051702f},
        {"x-log-y", make_domain(DOM_PROJ_XLOGY, 0, 10, 25, 17, 5, 90), 0, 5, -4.6051702f,
         -2.3025851f},
        {"hodograph: no transform", make_domain(DOM_PROJ_HODOGRAPH, 10, 20, 25, 17, -10, 5), 0, 10,
         20, 25},
        {"x-y: nx by ny frame from the corner", make_domain(DOM_PROJ_XY, 0, 0, 100, 50, 10, 5), 0,
         100, 0, 50},
        {"x-p: y from -clon", make_domain(DOM_PROJ_XP, 0, 1000, 100, 50, 10, 5), 0, 100, -1000,
         -950},
        {"x-p: corner at the origin", make_domain(DOM_PROJ_XP, 0, 0, 100, 50, 10, 5), 0, 100, 0,
         50},
        {"pixel: rows downwards", make_domain(DOM_PROJ_PIXEL, 0, 0, 25, 17, 640, 480), 0, 640, -480,
         0},
        {"skew-T set-up: temperature by -ln p",
         make_domain(DOM_PROJ_SKEWT, -40, 1050, 25, 17, 80, -950), -40, 40, -6.9565454f,
         -4.6051702f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        install(r.dom);
        const Limits l = limits();
        EXPECT_NEAR(l.v[0], r.xmin, 1e-5);
        EXPECT_NEAR(l.v[1], r.xmax, 1e-5);
        EXPECT_NEAR(l.v[2], r.ymin, 1e-5);
        EXPECT_NEAR(l.v[3], r.ymax, 1e-5);
    }
}

TEST(MapSetup, CodesWithoutTransformGetMissingLimits) {
    const int codes[] = {21, 50, 51, -1};
    for (int code : codes) {
        SCOPED_TRACE(code);
        install(make_domain(code, 40, -100));
        const Limits l = limits();
        for (float v : l.v)
            EXPECT_EQ(v, kMiss);
    }
}

TEST(MapSetup, DomainMembership) {
    install(pole_domain());
    struct Row {
        const char *why;
        float x, y;
        int in, in_grid;
    };
    const Row rows[] = {
        {"centre", 0, 0, 1, 1},
        {"upper right corner exactly", 14.4f, 9.6f, 1, 1},
        {"lower left corner exactly", -14.4f, -9.6f, 1, 1},
        {"2.5 dx left of xmin", -14.4f - 3.0f, 0, 0, 1},
        {"3.5 dx left of xmin", -14.4f - 4.2f, 0, 0, 0},
        {"2.5 dy above ymax", 0, 9.6f + 3.0f, 0, 1},
        {"3.5 dy below ymin", 0, -9.6f - 4.2f, 0, 0},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(MAP_in_domain(r.x, r.y), r.in);
        EXPECT_EQ(MAP_in_grid_domain(r.x, r.y), r.in_grid);
    }
}

TEST(MapSetup, OwnRecordChangesTheDomainWithoutRecomputing) {
    install(pole_domain());
    DomainRecord *own = MAP_get_domain(nullptr);
    own->clat = 45.0f;
    EXPECT_EQ(MAP_get_clat(), 45.0f);
    EXPECT_FLOAT_EQ(limits().v[0], -14.4f);
}

TEST(MapSetup, ProjMarksDerivationButKeepsLimits) {
    install(make_domain(DOM_PROJ_PS, 60, -105));
    const Limits before = limits();
    EXPECT_EQ(MAP_proj(3), 0);
    EXPECT_EQ(MAP_get_proj(), 3);
    float x = 0.0f;
    float y = 0.0f;
    // Mercator now, about lon0 -105: 10 degrees east is 10 R pi/180.
    ASSERT_EQ(MAP_tran(0, -95, &x, &y), 1);
    EXPECT_NEAR(x, 10 * kR * M_PI / 180, 1e-4);
    EXPECT_NEAR(y, 0.0, 1e-5);
    const Limits after = limits();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.v[i], before.v[i]);
    // MAP_set_limits brings them up to date.
    EXPECT_EQ(MAP_set_limits(), 0);
    EXPECT_NEAR(limits().v[3], 9.6 + kR * std::log(std::tan(M_PI / 4 + 30 * M_PI / 180)), 1e-4);
}

TEST(MapSetup, CoordMovesTheOrigin) {
    install(make_domain(DOM_PROJ_PS, 60, -105));
    EXPECT_EQ(MAP_coord(60, 0), 0);
    float x = 1.0f;
    float y = 1.0f;
    ASSERT_EQ(MAP_tran(60, 0, &x, &y), 1);
    EXPECT_NEAR(x, 0.0, 1e-5);
    EXPECT_NEAR(y, -31.8561, 1e-4);
}

TEST(MapSetup, ProjCoordChangesLambertParallelsAtTheNextDerivation) {
    install(make_domain(DOM_PROJ_LAMBERT, 40, -100));
    float x = 0.0f;
    float y = 0.0f;
    // Secant 30/60 cone (Snyder 15-1..15-3): centre at y = -66.1792983.
    ASSERT_EQ(MAP_tran(40, -100, &x, &y), 1);
    EXPECT_NEAR(y, -66.1792983, 1e-4);
    const float pair[2] = {25, 25};
    EXPECT_EQ(MAP_proj_coord(pair), 0);
    EXPECT_EQ(MAP_get_domain(nullptr)->param1, 25.0f);
    EXPECT_EQ(MAP_get_domain(nullptr)->param2, 25.0f);
    // The derived cone stays in use ...
    ASSERT_EQ(MAP_tran(40, -100, &x, &y), 1);
    EXPECT_NEAR(y, -66.1792983, 1e-4);
    // ... until the origin is set again: then the tangent cone at 25.
    MAP_coord(40, -100);
    ASSERT_EQ(MAP_tran(40, -100, &x, &y), 1);
    EXPECT_NEAR(y, -119.7509676, 1e-4);
}

TEST(MapSetup, ProjCoordIgnoredOffLambert) {
    install(pole_domain());
    const float pair[2] = {25, 35};
    EXPECT_EQ(MAP_proj_coord(pair), 0);
    EXPECT_EQ(MAP_get_domain(nullptr)->param1, kMiss);
}

TEST(MapSetup, PolarTrueLatitudeFollowsTheHemisphere) {
    // plat -45 and no param1: true at -60, so (-60, 0) lies R (1 + sin 60)
    // tan 15 from the south pole, up the y axis.
    install(make_domain(DOM_PROJ_PS, -45, 0));
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_EQ(MAP_tran(-60, 0, &x, &y), 1);
    EXPECT_NEAR(x, 0.0, 1e-5);
    EXPECT_NEAR(y, 31.8561, 1e-4);
}

TEST(MapSetup, PrintDomainAtThePrintClass) {
    install(make_domain(DOM_PROJ_PS, 40, -100));
    qmxtest::Capture out(1);
    EXPECT_EQ(MAP_print_domain(), 0);
    EXPECT_EQ(out.text(), "pstereo:40.000:-100.000:::,40.000,-100.000,25,17,1.2000,1.2000\n");
}

TEST(MapGrid, GridAndProjectionCoordinates) {
    install(pole_domain());
    struct Row {
        const char *why;
        float gx, gy, x, y;
    };
    const Row rows[] = {
        {"upper left corner", 0, 0, -14.4f, 9.6f},
        {"lower right corner", 24, 16, 14.4f, -9.6f},
        {"centre", 12, 8, 0, 0},
        {"fractional", 0.5f, 0.25f, -13.8f, 9.3f},
        {"left of the domain", -2, 1, -16.8f, 8.4f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        float x = 0.0f;
        float y = 0.0f;
        EXPECT_EQ(MAP_grid_tran(r.gx, r.gy, &x, &y), 0);
        EXPECT_NEAR(x, r.x, 1e-5);
        EXPECT_NEAR(y, r.y, 1e-5);
        float gx = 0.0f;
        float gy = 0.0f;
        EXPECT_EQ(MAP_grid_untran(r.x, r.y, &gx, &gy), 0);
        EXPECT_NEAR(gx, r.gx, 1e-5);
        EXPECT_NEAR(gy, r.gy, 1e-5);
    }
}

TEST(MapGrid, MissingInputs) {
    install(pole_domain());
    float x = 1.0f;
    float y = 1.0f;
    EXPECT_EQ(MAP_grid_tran(kMiss, 3, &x, &y), -1);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
    // A missing gy is converted like any number.
    EXPECT_EQ(MAP_grid_tran(0, kMiss, &x, &y), 0);
    EXPECT_NEAR(y, 9.6 + 9999 * 1.2, 0.01);
    EXPECT_EQ(MAP_grid_untran(kMiss, 0, &x, &y), -1);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
}

TEST(MapGrid, PointArraysHoldTheTransforms) {
    install(make_domain(DOM_PROJ_LATLON, 0, 170));
    float p[2] = {0, 0};
    EXPECT_EQ(MAP_tran_ep(10, -175, p), 1);
    EXPECT_FLOAT_EQ(p[0], 15.0f);
    EXPECT_FLOAT_EQ(p[1], 10.0f);
    EXPECT_EQ(MAP_tran_pe(15, 10, p), 1);
    EXPECT_FLOAT_EQ(p[0], 10.0f);
    EXPECT_FLOAT_EQ(p[1], -175.0f);
}

TEST(MapGrid, DomainTranBetweenProjections) {
    // The current domain is an orthographic one; it is back afterwards.
    install(make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0));
    const Limits before = limits();
    const DomainRecord from = make_domain(DOM_PROJ_LATLON, 0, 0); // x = lon, y = lat
    const DomainRecord to = make_domain(DOM_PROJ_PS, 60, -105);
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_EQ(MAP_domain_tran(&from, &to, -100, 40, &x, &y), 0);
    // Snyder 21-33 reference of (40, -100) on the north polar projection.
    EXPECT_NEAR(x, 4.8317973, 1e-4);
    EXPECT_NEAR(y, -55.2276962, 1e-4);
    EXPECT_EQ(MAP_get_proj(), 5);
    const Limits after = limits();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.v[i], before.v[i]);
}

TEST(MapGrid, DomainTranEqualDomainsCopies) {
    // (100, 0) is off the orthographic disc: a transform would give -9999.
    const DomainRecord d = make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0);
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_EQ(MAP_domain_tran(&d, &d, 100, 0, &x, &y), 0);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(MAP_get_proj(), -9999);
}

TEST(MapGrid, DomainTranInvisiblePointGivesMissing) {
    const DomainRecord from = make_domain(DOM_PROJ_LATLON, 0, 0);
    const DomainRecord to = make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0);
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_EQ(MAP_domain_tran(&from, &to, 170, 0, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
    EXPECT_EQ(MAP_domain_tran(nullptr, &to, 1, 2, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    // Off the orthographic disc: missing in the latitude-longitude domain
    // too, not the projection of the number -9999.
    EXPECT_EQ(MAP_domain_tran(&to, &from, 100, 0, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
}

TEST(MapGrid, Offset) {
    // On a latitude-longitude domain x is the longitude and y the latitude.
    install(make_domain(DOM_PROJ_LATLON, 0, 0));
    struct Row {
        const char *why;
        float x, y, dir, dist, want_x, want_y;
    };
    const Row rows[] = {
        {"111.195 km north is one degree", 10, 20, 0, 111.195f, 10, 21},
        {"111.195 km east at 60N is two degrees", 0, 60, 90, 111.195f, 2, 60},
        {"south", 10, 20, 180, 222.39f, 10, 18},
        {"zero distance", 5, 5, 45, 0, 5, 5},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        float x = 0.0f;
        float y = 0.0f;
        EXPECT_EQ(MAP_offset(r.x, r.y, r.dir, r.dist, &x, &y), 1);
        EXPECT_NEAR(x, r.want_x, 1e-4);
        EXPECT_NEAR(y, r.want_y, 1e-4);
    }
}

TEST(MapGrid, OffsetOffTheEarthIsNotShown) {
    // Orthographic: a step from the centre to beyond the rim.
    install(make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0));
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_EQ(MAP_offset(0, 0, 90, 111.195f * 95, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    // A start off the disc: no offset point.
    EXPECT_EQ(MAP_offset(100, 0, 0, 10, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
}

TEST(MapGrid, ScaleFactor) {
    struct Row {
        const char *why;
        DomainRecord dom;
        float lat;
        double want;
        double tol;
    };
    DomainRecord lambert = make_domain(DOM_PROJ_LAMBERT, 40, -100);
    lambert.param3 = 0.97f;
    // True at 45 degrees: the factor still assumes 60.
    DomainRecord true45 = make_domain(DOM_PROJ_PS, 45, 0);
    true45.param1 = 45.0f;
    const Row rows[] = {
        {"polar stereographic at 60: 1.866 / (1 + sin 60)", make_domain(DOM_PROJ_PS, 60, -105), 60,
         1.866 / (1 + std::sqrt(3.0) / 2), 1e-6},
        {"polar stereographic at the pole: 0.933", make_domain(DOM_PROJ_PS, 60, -105), 90, 0.933,
         1e-6},
        {"true latitude ignored", true45, 60, 1.866 / (1 + std::sqrt(3.0) / 2), 1e-6},
        {"Lambert: param3", lambert, 10, 0.97, 1e-7},
        {"Mercator: 1", make_domain(DOM_PROJ_MERCATOR, 0, 0), 60, 1.0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        install(r.dom);
        EXPECT_NEAR(MAP_factor(r.lat), r.want, r.tol);
    }
}

// Occupancy tests on the 25 by 17 pole domain: grid point (gx, gy) sits at
// (-14.4 + 1.2 gx, 9.6 - 1.2 gy).
float px(double gx) {
    return static_cast<float>(-14.4 + 1.2 * gx);
}
float py(double gy) {
    return static_cast<float>(9.6 - 1.2 * gy);
}

TEST(MapPlotGrid, NoLimitAcceptsEverything) {
    install(pole_domain());
    MAP_plot_grid_init();
    EXPECT_EQ(MAP_plot_grid(px(3.5), py(3.5)), 1);
    EXPECT_EQ(MAP_plot_grid(px(3.5), py(3.5)), 1);
    EXPECT_EQ(MAP_plot_grid(1e6f, 1e6f), 1);
}

TEST(MapPlotGrid, OnePerGridBox) {
    install(pole_domain());
    MAP_set_plot_limit(1);
    MAP_plot_grid_init();
    EXPECT_EQ(MAP_plot_grid(px(3.2), py(5.2)), 1);
    EXPECT_EQ(MAP_plot_grid(px(3.7), py(5.9)), 0);  // same box
    EXPECT_EQ(MAP_plot_grid(px(4.1), py(5.2)), 1);  // next box
    EXPECT_EQ(MAP_plot_grid(px(24.0), py(8.0)), 1); // the edge is inside
    EXPECT_EQ(MAP_plot_grid(px(24.01), py(1)), 0);
    EXPECT_EQ(MAP_plot_grid(px(1), py(-0.01)), 0);
    // A new plot clears the cells.
    MAP_plot_grid_init();
    EXPECT_EQ(MAP_plot_grid(px(3.7), py(5.9)), 1);
}

TEST(MapPlotGrid, FourPerBoxWithLimitTwo) {
    install(pole_domain());
    MAP_set_plot_limit(2);
    MAP_plot_grid_init();
    EXPECT_EQ(MAP_plot_grid(px(6.1), py(2.1)), 1);
    EXPECT_EQ(MAP_plot_grid(px(6.6), py(2.1)), 1);
    EXPECT_EQ(MAP_plot_grid(px(6.1), py(2.6)), 1);
    EXPECT_EQ(MAP_plot_grid(px(6.6), py(2.6)), 1);
    EXPECT_EQ(MAP_plot_grid(px(6.4), py(2.4)), 0);
    EXPECT_EQ(MAP_plot_grid(px(6.9), py(2.9)), 0);
}

TEST(MapPlotGrid, InsideTestOnly) {
    install(pole_domain());
    MAP_set_plot_limit(-1);
    MAP_plot_grid_init();
    EXPECT_EQ(MAP_plot_grid(px(3.2), py(5.2)), 1);
    EXPECT_EQ(MAP_plot_grid(px(3.2), py(5.2)), 1);
    EXPECT_EQ(MAP_plot_grid(px(-0.5), py(5.2)), 0);
}

TEST(MapPlotGrid, OnePerThreeByThreeBlock) {
    install(pole_domain());
    MAP_set_plot_limit(-3);
    MAP_plot_grid_init();
    EXPECT_EQ(MAP_plot_grid(px(0.5), py(0.5)), 1);
    EXPECT_EQ(MAP_plot_grid(px(2.9), py(2.9)), 0); // same 3 by 3 block
    EXPECT_EQ(MAP_plot_grid(px(3.1), py(0.5)), 1); // next block across
    EXPECT_EQ(MAP_plot_grid(px(0.5), py(3.1)), 1); // next block down
    EXPECT_EQ(MAP_plot_grid(px(5.9), py(5.9)), 1);
    EXPECT_EQ(MAP_plot_grid(px(4.0), py(4.0)), 0);
}

TEST(MapPlotGrid, GridSizedForAnotherDomainIsNeverOverrun) {
    // Sized for a 3 by 3 domain, then a 25 by 17 one is installed without a
    // new initialisation: cells beyond the allocation count as taken.
    install(make_domain(DOM_PROJ_PS, 90, -105, 3, 3));
    MAP_set_plot_limit(1);
    MAP_plot_grid_init();
    install(pole_domain());
    EXPECT_EQ(MAP_plot_grid(px(20.5), py(15.5)), 0);
    EXPECT_EQ(MAP_plot_grid(px(0.5), py(0.0)), 1);
}

TEST(MapPlotGrid, DegenerateDomainDisablesTheTest) {
    // No grid can be allocated for these: every point is accepted (and no
    // size is computed in a way that overflows).
    struct Row {
        const char *why;
        int nx, ny, limit;
    };
    const Row rows[] = {
        {"missing size", -9999, -9999, 1},
        {"most negative size", INT32_MIN, INT32_MIN, 1},
        {"too many cells", INT32_MAX, INT32_MAX, 46340},
        {"too many subdivisions", 25, 17, 46340},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        DomainRecord d = pole_domain();
        d.nx = r.nx;
        d.ny = r.ny;
        install(d);
        MAP_set_plot_limit(r.limit);
        MAP_plot_grid_init();
        EXPECT_EQ(MAP_plot_grid(0, 0), 1);
        EXPECT_EQ(MAP_plot_grid(0, 0), 1);
    }
}

} // namespace
