// Forward and inverse transforms of the map projections against an
// independent reference: the sphere formulas of Snyder, "Map Projections: A
// Working Manual" (1987), evaluated in double precision with pi/180 on the
// sphere R = 63.7122 (100-km units), outside this code base. Expected points
// carry 7 decimals; the tolerance below is a few single-precision roundings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "map/map_testing.h"
#include "map/maptran.h"

namespace {

using maptest::install;
using maptest::kMiss;
using maptest::make_domain;

constexpr double kR = 63.7122;
constexpr double kAsInput = 1e9; // inverse gives the input value back
constexpr double kAnyLon = 2e9;  // longitude undefined (a pole)

struct MapRow {
    const char *why;
    float lat;
    float lon;
    int status;
    double x;
    double y;
    double back_lat = kAsInput; // what the inverse of (x, y) gives
    double back_lon = kAsInput;
};

// Projection units: a few float roundings of values up to a few hundred.
double plane_tol(double v) {
    return 2e-5 + 4e-7 * std::fabs(v);
}
constexpr double kDegTol = 5e-5;
// The satellite inverse with the ellipsoid option rounds a difference of
// squares of about 1.3e5 to 32 bits (as its formulas prescribe), which costs
// up to ~30 m.
constexpr double kSatDegTol = 5e-4;

double lon_diff(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// deg_tol: degrees, back from the plane.
void check_rows(const DomainRecord &dom, const std::vector<MapRow> &rows,
                double deg_tol = kDegTol) {
    ASSERT_EQ(MAP_domain(&dom), 0);
    for (const MapRow &r : rows) {
        SCOPED_TRACE(r.why);
        float x = 123.0f;
        float y = 456.0f;
        EXPECT_EQ(MAP_tran(r.lat, r.lon, &x, &y), r.status);
        if (r.status == 0) {
            EXPECT_EQ(x, kMiss);
            EXPECT_EQ(y, kMiss);
            continue;
        }
        EXPECT_NEAR(x, r.x, plane_tol(r.x));
        EXPECT_NEAR(y, r.y, plane_tol(r.y));
        float lat = 0.0f;
        float lon = 0.0f;
        EXPECT_EQ(MAP_untran(static_cast<float>(r.x), static_cast<float>(r.y), &lat, &lon), 1);
        const double want_lat = r.back_lat == kAsInput ? r.lat : r.back_lat;
        EXPECT_NEAR(lat, want_lat, deg_tol);
        if (r.back_lon == kAnyLon) continue;
        const double want_lon = r.back_lon == kAsInput ? r.lon : r.back_lon;
        EXPECT_NEAR(lon_diff(lon, want_lon), 0.0, deg_tol);
    }
}

TEST(MapProjection, PolarStereographicNorth) {
    // plat 60 from the centre, true at 60, meridian -105 down the y axis.
    const std::vector<MapRow> rows = {
        {"pole: origin", 90, 0, 1, 0.0, 0.0, 90, kAnyLon},
        {"centre: (0, -R (1 + sin 60) tan 15)", 60, -105, 1, 0.0, -31.8561000},
        {"Snyder 21-33 Denver", 40, -105, 1, 0.0, -55.4386571},
        {"Snyder 21-33 east of centre", 40, -100, 1, 4.8317973, -55.2276962},
        {"southern hemisphere point", -30, 50, 1, 87.0260036, 186.6278670},
        {"-80 treated as -75", -80, -105, 1, 0.0, -903.0484488, -75},
        {"-75 itself", -75, -105, 1, 0.0, -903.0484488},
        {"opposite meridian", 30, 75, 1, 0.0, 68.6403558},
        {"lon 190 is -170", 50, 190, 1, -39.2176651, -18.2874976},
        {"lon -170", 50, -170, 1, -39.2176651, -18.2874976},
        {"lon -540 is -180", 20, -540, 1, -80.4101206, -21.5458269},
        {"lon 540 is 180", 20, 540, 1, -80.4101206, -21.5458269},
        {"equator at Greenwich", 0, 0, 1, 114.8375535, 30.7706297},
    };
    check_rows(make_domain(DOM_PROJ_PS, 60, -105), rows);
}

TEST(MapProjection, PolarStereographicSouth) {
    // plat -70: true at -60 by default, meridian 0 up the y axis.
    const std::vector<MapRow> rows = {
        {"south pole: origin", -90, 0, 1, 0.0, 0.0, -90, kAnyLon},
        {"Snyder 21-33 (south) 60S 30E", -60, 30, 1, 15.9280500, 27.5881919},
        {"80N treated as 75N", 80, 10, 1, 156.8127175, 889.3291138, 75},
        {"equator on the antimeridian", 0, 180, 1, 0.0, -118.8885837},
        {"45S 120W", -45, -120, 1, -42.6476495, -24.6226319},
    };
    check_rows(make_domain(DOM_PROJ_PS, -70, 0), rows);
}

TEST(MapProjection, PolarStereographicNorthTrueAt70) {
    // param1 70 on a northern domain: k = 1 + sin 70 at the pole. Expected
    // values: PROJ (stere, lat_ts 70) with +R=6371220 scaled to 100 km.
    DomainRecord d = make_domain(DOM_PROJ_PS, 75, -45);
    d.param1 = 70;
    const std::vector<MapRow> rows = {
        {"centre on the meridian -45", 75, -45, 1, 0.0, -16.2698900},
        {"60N 30E", 60, 30, 1, 31.9853970, -8.5704613},
        {"20S on the opposite meridian", -20, 135, 1, 0.0, 176.4935072},
    };
    check_rows(d, rows);
}

TEST(MapProjection, PolarStereographicTrueLatitudeParameter) {
    // param1 45 is the true latitude whatever the hemisphere: k = 1 + sin 45.
    DomainRecord d = make_domain(DOM_PROJ_PS, -45, 0);
    d.param1 = 45;
    ASSERT_EQ(MAP_domain(&d), 0);
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_EQ(MAP_tran(-45, 0, &x, &y), 1);
    // Hand calculation: R (1 - sin 45) tan(22.5) (the sign flips the sine).
    const double r = kR * (1.0 - std::sin(M_PI / 4)) * std::tan(M_PI / 8);
    EXPECT_NEAR(x, 0.0, 1e-5);
    EXPECT_NEAR(y, r, plane_tol(r));
}

TEST(MapProjection, PolarStereographicLongitudesNotNormalisedBack) {
    // (50, 120) with lon0 -105: the offset 225 comes back from the arc
    // tangent as -135, so the longitude returns as -240, not normalised.
    install(make_domain(DOM_PROJ_PS, 60, -105));
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_EQ(MAP_tran(50, 120, &x, &y), 1);
    float lat = 0.0f;
    float lon = 0.0f;
    ASSERT_EQ(MAP_untran(x, y, &lat, &lon), 1);
    EXPECT_NEAR(lat, 50.0, kDegTol);
    EXPECT_NEAR(lon, -240.0, kDegTol);
    // The origin and the negative y axis give lon0.
    ASSERT_EQ(MAP_untran(0, 0, &lat, &lon), 1);
    EXPECT_FLOAT_EQ(lat, 90.0f);
    EXPECT_FLOAT_EQ(lon, -105.0f);
    ASSERT_EQ(MAP_untran(0, -10, &lat, &lon), 1);
    EXPECT_FLOAT_EQ(lon, -105.0f);
}

TEST(MapProjection, LatitudeLongitude) {
    const std::vector<MapRow> rows = {
        {"across the date line: -175 is 15 east of 170", 10, -175, 1, 15.0, 10.0},
        {"centre", -20, 170, 1, 0.0, -20.0},
        {"offset exactly -180 stays", -45, -10, 1, -180.0, -45.0},
        {"lon 350 normalised to -10 first", 0, 350, 1, -180.0, 0.0, 0, -10},
        {"pole", 90, 0, 1, -170.0, 90.0},
    };
    check_rows(make_domain(DOM_PROJ_LATLON, 0, 170), rows);
}

TEST(MapProjection, MercatorGreenwich) {
    const std::vector<MapRow> rows = {
        {"origin", 0, 0, 1, 0.0, 0.0},
        {"lon 179: 179 R pi/180", 0, 179, 1, 199.0457918, 0.0},
        {"Snyder 7-1, 7-2 45N 60W", 45, -60, 1, -66.7192598, 56.1542503},
        {"Snyder 7-1, 7-2 60S 120E", -60, 120, 1, 133.4385196, -83.9062849},
        {"lat 90 treated as 89.9", 90, 0, 1, 0.0, 448.7861236, 89.9},
        {"lat -90 treated as -89.9", -90, 0, 1, 0.0, -448.7861236, -89.9},
        {"lon 190 is -170", 10, 190, 1, -189.0379028, 11.1767655},
        {"antimeridian: half the circumference", 10, 180, 1, 200.1577795, 11.1767655},
        {"lon -540 is -180", -10, -540, 1, -200.1577795, -11.1767655},
    };
    check_rows(make_domain(DOM_PROJ_MERCATOR, 0, 0), rows);
}

TEST(MapProjection, MercatorAcrossTheDateLine) {
    const std::vector<MapRow> rows = {
        {"-175 is 15 degrees east of 170", 20, -175, 1, 16.6798150, 22.7056586},
        {"opposite meridian", 20, -10, 1, -200.1577795, 22.7056586},
        {"offset -185 wraps to 175 east", 20, -15, 1, 194.5978411, 22.7056586},
    };
    check_rows(make_domain(DOM_PROJ_MERCATOR, 20, 170), rows);
}

TEST(MapProjection, MercatorInverseExamples) {
    install(make_domain(DOM_PROJ_MERCATOR, 0, -30));
    float lat = 1.0f;
    float lon = 1.0f;
    // One degree of longitude is R pi/180 = 1.1119876665653476 units.
    ASSERT_EQ(MAP_untran(1.1119876665653476f, 0.0f, &lat, &lon), 1);
    EXPECT_NEAR(lat, 0.0, 1e-6);
    EXPECT_NEAR(lon, -29.0, 1e-5);
}

TEST(MapProjection, LambertConformalSecant) {
    // Standard parallels 30 and 60 by default; apex at the origin.
    const std::vector<MapRow> rows = {
        {"Snyder 15-1..15-3 centre", 40, -100, 1, 0.0, -66.1792983},
        {"Pacific", 20, -130, 1, -32.3965310, -82.3824775},
        {"Atlantic", 60, -60, 1, 21.3262016, -39.0782171},
        {"southern hemisphere", -30, -100, 1, 0.0, -169.2447377},
        {"-95 treated as -89", -95, -100, 1, 0.0, -3398.3066335, -89},
        {"opposite meridian", 40, 80, 1, 51.5745686, 41.4700301},
        {"lon 190 is -170", 50, 190, 1, -42.5153570, -35.5613705},
        // The apex itself comes back as the pole at lon0 (theta = 0).
        {"north pole at the apex", 90, 0, 1, 0.0, 0.0, 90, -100},
        {"Europe", 50, 10, 1, 54.3549957, -10.8490134},
        {"offset 220 wraps to 140 west", 40, 120, 1, -65.1375925, 11.6958781},
    };
    check_rows(make_domain(DOM_PROJ_LAMBERT, 40, -100), rows);
}

TEST(MapProjection, LambertConformalTangent) {
    // param1 = param2 = 25: the tangent cone, n = sin 25 = cos 65.
    DomainRecord d = make_domain(DOM_PROJ_LAMBERT, 40, -100);
    d.param1 = d.param2 = 25;
    const std::vector<MapRow> rows = {
        {"Snyder 15-1..15-3, n = sin 25, centre", 40, -100, 1, 0.0, -119.7509676},
        {"on the tangent parallel", 25, -80, 1, 20.0830330, -135.1472209},
        {"equator", 0, -120, 1, -24.2987152, -163.5163291},
    };
    check_rows(d, rows);
}

TEST(MapProjection, LambertConformalOneParallelIsTangent) {
    // A first standard latitude alone gives the tangent cone at it.
    DomainRecord d = make_domain(DOM_PROJ_LAMBERT, 40, -100);
    d.param1 = 25;
    const std::vector<MapRow> rows = {
        {"as the tangent cone at 25", 25, -80, 1, 20.0830330, -135.1472209},
    };
    check_rows(d, rows);
}

TEST(MapProjection, LambertConformalSouthernParallels) {
    // A southern domain given its parallels as -20/-40: Snyder's formulas
    // with the signed parallels (n < 0) give a cone whose apex is the south
    // pole, points above the apex.
    DomainRecord d = make_domain(DOM_PROJ_LAMBERT, -35, 145);
    d.param1 = -20;
    d.param2 = -40;
    const std::vector<MapRow> rows = {
        {"Snyder 15-1..15-3 (south) centre", -35, 145, 1, 0.0, 102.6361511},
        {"Perth", -32, 116, 1, -26.6557681, 102.5186867},
        {"20S 160E", -20, 160, 1, 15.6287145, 118.0964742},
        {"95N treated as 89N", 95, 145, 1, 0.0, 1544.0685829, 89},
        {"south pole at the apex", -90, 0, 1, 0.0, 0.0, -90, 145},
        // PROJ (lcc, lat_0 -90) with +R=6371220 scaled to 100 km: offset
        // -320 wraps to 40 east; the inverse gives 185, not normalised.
        {"across the date line: 45S 175W", -45, -175, 1, 31.4492123, 85.9249596},
    };
    check_rows(d, rows);
}

TEST(MapProjection, LambertConformalSouthernDefaultParallels) {
    // No parameters on a southern domain: 30/60 mirrored to -30/-60.
    const std::vector<MapRow> rows = {
        {"Snyder 15-1..15-3 (south, -30/-60) centre", -40, -65, 1, 0.0, 66.1792983},
        {"10S 40W", -10, -40, 1, 30.9514461, 95.8894811},
    };
    check_rows(make_domain(DOM_PROJ_LAMBERT, -40, -65), rows);
}

TEST(MapProjection, OrthographicEquatorial) {
    const std::vector<MapRow> rows = {
        {"centre", 0, 0, 1, 0.0, 0.0},
        {"Snyder 20-3, 20-4 45N 45E", 45, 45, 1, 31.8561000, 45.0513287},
        {"Snyder 20-3, 20-4 30S 60W", -30, -60, 1, -47.7841500, -31.8561000},
        // The longitude back from the rim is ill-conditioned (z = sqrt q of a
        // float x near R), so only the latitude is compared there.
        {"just inside the rim", 0, 89.9f, 1, 63.7121030, 0.0, 0, kAnyLon},
        {"beyond the rim", 0, 91, 0, kMiss, kMiss},
        {"antipode", 0, 180, 0, kMiss, kMiss},
        {"lon -540 is -180: far side", 0, -540, 0, kMiss, kMiss},
    };
    check_rows(make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0), rows);

    // Exactly on the rim. The degree factor 0.017453292519943334 puts "90
    // degrees" a hair beyond pi/2 (cos c = -3.5e-15), yet the point is shown
    // where the sphere puts it. Its float image (R = 63.71220016) lies just
    // outside the inverse's disc x^2 + y^2 <= 4059.2444, so it does not come
    // back: the inverse reports it as off the earth.
    const struct {
        const char *why;
        float lat;
        float lon;
        double x;
        double y;
    } rim[] = {
        {"(0, 90) maps to (R, 0)", 0, 90, kR, 0.0},
        {"the pole maps to (0, R)", 90, 0, 0.0, kR},
    };
    for (const auto &r : rim) {
        SCOPED_TRACE(r.why);
        float x = 0.0f;
        float y = 0.0f;
        EXPECT_EQ(MAP_tran(r.lat, r.lon, &x, &y), 1);
        EXPECT_NEAR(x, r.x, plane_tol(r.x));
        EXPECT_NEAR(y, r.y, plane_tol(r.y));
        float lat = 0.0f;
        float lon = 0.0f;
        EXPECT_EQ(MAP_untran(x, y, &lat, &lon), 0);
        EXPECT_EQ(lat, kMiss);
        EXPECT_EQ(lon, kMiss);
    }
}

TEST(MapProjection, OrthographicOblique) {
    const std::vector<MapRow> rows = {
        {"centre", 40, -100, 1, 0.0, 0.0},
        {"Snyder 20-3, 20-4 north pole", 90, 0, 1, 0.0, 48.8063768, 90, kAnyLon},
        {"south pole on the far side", -90, 0, 0, kMiss, kMiss},
        {"Pacific", 10, -170, 1, -58.9603261, -5.3189575},
        {"lon 190 is -170", 20, 190, 1, -56.2592884, 3.5305908},
        {"Europe", 50, 10, 1, 38.4836198, 46.3913104},
    };
    check_rows(make_domain(DOM_PROJ_ORTHOGRAPHIC, 40, -100), rows);
}

TEST(MapProjection, OrthographicSouthernCentre) {
    // Centre 40S 150E. Expected values: PROJ (ortho) with +R=6371220 scaled
    // to 100 km.
    const std::vector<MapRow> rows = {
        {"Sydney", -33.9f, 151.2f, 1, 1.1074751, 6.7628628},
        {"Wellington", -41.3f, 174.8f, 1, 20.0769442, -4.2828546},
        {"across the date line: 10S 170W", -10, -170, 1, 40.3312384, 22.4203827},
        {"south pole below the centre", -90, 0, 1, 0.0, -48.8063768, -90, kAnyLon},
        {"north pole on the far side", 90, 0, 0, kMiss, kMiss},
        {"equator 30W on the far side", 0, -30, 0, kMiss, kMiss},
    };
    check_rows(make_domain(DOM_PROJ_ORTHOGRAPHIC, -40, 150), rows);
}

TEST(MapProjection, OrthographicInverseDisc) {
    install(make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0));
    float lat = 0.0f;
    float lon = 0.0f;
    // Half the radius: sin 30 = 0.5.
    ASSERT_EQ(MAP_untran(31.8561f, 0.0f, &lat, &lon), 1);
    EXPECT_NEAR(lat, 0.0, 1e-5);
    EXPECT_NEAR(lon, 30.0, 1e-5);
    EXPECT_EQ(MAP_untran(64.0f, 0.0f, &lat, &lon), 0);
    EXPECT_EQ(lat, kMiss);
    EXPECT_EQ(lon, kMiss);
    // The disc constant 4059.2444 is a little below R^2: R itself is out.
    EXPECT_EQ(MAP_untran(63.7122f, 0.0f, &lat, &lon), 0);
}

TEST(MapProjection, OrthographicPolarCentreInvertsToThePole) {
    // With the centre at the pole the float root of 4059.2444 exceeds R by a
    // rounding step; the latitude must still be 90, not NaN.
    install(make_domain(DOM_PROJ_ORTHOGRAPHIC, 90, 0));
    float lat = 0.0f;
    float lon = 0.0f;
    ASSERT_EQ(MAP_untran(0.0f, 0.0f, &lat, &lon), 1);
    EXPECT_FLOAT_EQ(lat, 90.0f);
    EXPECT_FALSE(std::isnan(lon));
}

TEST(MapProjection, OrthographicMissingOriginIsEquator) {
    DomainRecord d = make_domain(DOM_PROJ_ORTHOGRAPHIC, kMiss, 0);
    ASSERT_EQ(MAP_domain(&d), 0);
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_EQ(MAP_tran(45, 45, &x, &y), 1);
    EXPECT_NEAR(x, 31.8561000, plane_tol(31.8561));
    EXPECT_EQ(MAP_get_domain(nullptr)->plat, 0.0f);
}

TEST(MapProjection, Gnomonic) {
    const std::vector<MapRow> rows = {
        {"centre", 40, -100, 1, 0.0, 0.0},
        {"Snyder 22-4, 22-5 north pole", 90, 0, 1, 0.0, 75.9292432, 90, kAnyLon},
        {"Miami", 25.8f, -80.2f, 1, 20.9228330, -14.4822760},
        {"Pacific", 20, -140, 1, -49.8957460, -16.5794388},
        {"45 degrees from the centre: y = -R", -5, -100, 1, 0.0, -63.7122000},
        {"exactly 90 degrees away: not shown", -50, -100, 0, kMiss, kMiss},
        {"far side", -40, 80, 0, kMiss, kMiss},
        {"lon 260 is -100", 40, 260, 1, 0.0, 0.0, 40, -100},
        {"equator 170W", 0, -170, 1, -228.5087144, -53.4608835},
    };
    check_rows(make_domain(DOM_PROJ_GNOMONIC, 40, -100), rows);
}

TEST(MapProjection, GnomonicEquatorial) {
    const std::vector<MapRow> rows = {
        {"89 degrees out: R tan 89", 0, 89, 1, 3650.0694934, 0.0},
        {"90 degrees out", 0, 90, 0, kMiss, kMiss},
        {"pole, 90 degrees out", 90, 0, 0, kMiss, kMiss},
        {"Snyder 22-4, 22-5 60S 30W", -60, -30, 1, -36.7842558, -127.4244000},
        {"lon 540 is 180: far side", 0, 540, 0, kMiss, kMiss},
    };
    check_rows(make_domain(DOM_PROJ_GNOMONIC, 0, 0), rows);
}

TEST(MapProjection, GnomonicSouthernCentre) {
    // Centre 40S 150E. Expected values: PROJ (gnom) with +R=6371220 scaled
    // to 100 km.
    const std::vector<MapRow> rows = {
        {"Sydney", -33.9f, 151.2f, 1, 1.1139376, 6.8023265},
        {"across the date line: 10S 170W", -10, -170, 1, 58.4910976, 32.5155597},
        {"south pole", -90, 0, 1, 0.0, -75.9292432, -90, kAnyLon},
        {"50 degrees north of the centre", 10, 150, 1, 0.0, 75.9292432},
    };
    check_rows(make_domain(DOM_PROJ_GNOMONIC, -40, 150), rows);
}

TEST(MapProjection, GnomonicInverseCentre) {
    install(make_domain(DOM_PROJ_GNOMONIC, 40, -100));
    float lat = 0.0f;
    float lon = 0.0f;
    ASSERT_EQ(MAP_untran(0.0f, 0.0f, &lat, &lon), 1);
    EXPECT_FLOAT_EQ(lat, 40.0f);
    EXPECT_FLOAT_EQ(lon, -100.0f);
    // Far out on the plane is still on the hemisphere: close to 90 away.
    ASSERT_EQ(MAP_untran(0.0f, -1e6f, &lat, &lon), 1);
    EXPECT_NEAR(lat, -50.0, 0.01);
}

TEST(MapProjection, Mollweide) {
    // Snyder 1987, ch. 31, divided by sqrt 2.
    const std::vector<MapRow> rows = {
        {"origin", 0, 0, 1, 0.0, 0.0},
        {"equator 90E: x = R", 0, 90, 1, 63.7122000, 0.0},
        {"45N 100E", 45, 100, 1, 57.0512519, 37.7202824},
        {"60S 170W", -60, -170, 1, -77.8781226, -48.5732949},
        {"lon 190 is -170", 30, 190, 1, -110.0883620, 25.7379929},
        {"antimeridian: x = 2R", 0, 180, 1, 127.4244000, 0.0},
        // PROJ (moll, divided by sqrt 2) with +R=6371220 scaled to 100 km.
        {"75S on the antimeridian", -75, 180, 1, 53.9208030, -57.7267804},
    };
    check_rows(make_domain(DOM_PROJ_MOLLWEIDE, 0, 0), rows);
}

TEST(MapProjection, MollweideWrapsTheOffset) {
    // About 170 E, 170 W is 20 degrees east: x = R 20 / 90 on the equator.
    const std::vector<MapRow> rows = {
        {"offset -340 wraps to 20", 0, -170, 1, 14.1582667, 0.0},
    };
    check_rows(make_domain(DOM_PROJ_MOLLWEIDE, 0, 170), rows);
}

TEST(MapProjection, MollweidePolesAndDisc) {
    install(make_domain(DOM_PROJ_MOLLWEIDE, 0, 0));
    float x = 1.0f;
    float y = 1.0f;
    // The example of the iteration: 15 slow steps near the pole.
    ASSERT_EQ(MAP_tran(90, 50, &x, &y), 1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_NEAR(y, 63.708, 0.001);
    EXPECT_LT(y, kR);
    ASSERT_EQ(MAP_tran(-89.995f, 50, &x, &y), 1);
    EXPECT_EQ(x, 0.0f);
    float lat = 0.0f;
    float lon = 0.0f;
    EXPECT_EQ(MAP_untran(0.0f, 64.0f, &lat, &lon), 0);
    EXPECT_EQ(lat, kMiss);
    EXPECT_EQ(lon, kMiss);
    ASSERT_EQ(MAP_untran(63.7122f, 0.0f, &lat, &lon), 1);
    EXPECT_NEAR(lat, 0.0, 1e-5);
    EXPECT_NEAR(lon, 90.0, 1e-4);
}

TEST(MapProjection, LambertAzimuthalOblique) {
    // Snyder 24-2..24-4.
    const std::vector<MapRow> rows = {
        {"north pole", 90, 0, 1, 0.0, 53.8518784, 90, kAnyLon},
        {"south pole", -90, 0, 1, 0.0, -115.4857260, -90, kAnyLon},
        {"Europe", 50, 10, 1, 47.2985971, 57.0176068},
        {"Australia", -25, 135, 1, -116.4224040, 1.6309522},
        {"antipode", -40, 80, 0, kMiss, kMiss},
    };
    check_rows(make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100), rows);
}

TEST(MapProjection, LambertAzimuthalSouthernOblique) {
    // Centre 30S 20E. Expected values: PROJ (laea) with +R=6371220 scaled
    // to 100 km.
    const std::vector<MapRow> rows = {
        {"Cape Town", -33.9f, 18.4f, 1, -1.4775088, -4.3465345},
        {"equator at Greenwich", 0, 0, 1, -22.8820465, 31.4339530},
        {"south pole", -90, 0, 1, 0.0, -63.7122000, -90, kAnyLon},
        {"north pole", 90, 0, 1, 0.0, 110.3527675, 90, kAnyLon},
        {"across the date line: 60S 170W", -60, -170, 1, 7.7974756, -89.4666489},
        {"antipode", 30, -160, 0, kMiss, kMiss},
    };
    check_rows(make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, -30, 20), rows);
}

TEST(MapProjection, LambertAzimuthalCentreAndDisc) {
    install(make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100));
    float x = 1.0f;
    float y = 1.0f;
    ASSERT_EQ(MAP_tran(40, 260, &x, &y), 1); // lon 260 is the centre
    EXPECT_NEAR(x, 0.0, 1e-5);
    EXPECT_NEAR(y, 0.0, 1e-5);
    float lat = 0.0f;
    float lon = 0.0f;
    // The centre itself: the centre written, status 0.
    EXPECT_EQ(MAP_untran(0.0f, 0.0f, &lat, &lon), 0);
    EXPECT_EQ(lat, 40.0f);
    EXPECT_EQ(lon, -100.0f);
    // Beyond the disc of radius 2R.
    EXPECT_EQ(MAP_untran(127.5f, 0.0f, &lat, &lon), 0);
    EXPECT_EQ(lat, kMiss);
    EXPECT_EQ(lon, kMiss);
}

TEST(MapProjection, LambertAzimuthalReadsTheCentreAtEachPoint) {
    // Nothing is derived for this projection: a centre changed through the
    // module's own record is used at once, in both directions.
    install(make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100));
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_EQ(MAP_tran(50, 10, &x, &y), 1);
    DomainRecord *own = MAP_get_domain(nullptr);
    own->plat = 90;
    own->plon = 0;
    // Snyder 24-2..24-4 (north polar): 45N 90E at (48.7632068, 0).
    ASSERT_EQ(MAP_tran(45, 90, &x, &y), 1);
    EXPECT_NEAR(x, 48.7632068, plane_tol(48.7632068));
    EXPECT_NEAR(y, 0.0, plane_tol(0.0));
    float lat = 0.0f;
    float lon = 0.0f;
    ASSERT_EQ(MAP_untran(48.7632068f, 0.0f, &lat, &lon), 1);
    EXPECT_NEAR(lat, 45.0, kDegTol);
    EXPECT_NEAR(lon, 90.0, kDegTol);
}

TEST(MapProjection, LambertAzimuthalPolarCentres) {
    const std::vector<MapRow> north = {
        {"Snyder 24-2..24-4 (north polar) 45N 90E", 45, 90, 1, 48.7632068, 0.0},
        {"equator on the antimeridian", 0, 180, 1, 0.0, 90.1026573},
        {"60S 30W", -60, -30, 1, -61.5412594, -106.5925881},
    };
    check_rows(make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 90, 0), north);
    const std::vector<MapRow> south = {
        {"Snyder 24-2..24-4 (south polar) 45S 90E", -45, 90, 1, 48.7632068, 0.0},
        {"equator 45W", 0, -45, 1, -63.7122000, 63.7122000},
    };
    check_rows(make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, -90, 0), south);
}

DomainRecord satellite(float lon0) {
    DomainRecord d = make_domain(DOM_PROJ_SATELLITE, 0, lon0);
    d.plat = 0;
    return d;
}

TEST(MapProjection, SatelliteSphere) {
    // Reference: the line of sight from (421.61, 0, 0) to the point, scan
    // angle tangents east-west and then north-south.
    const std::vector<MapRow> rows = {
        {"sub-satellite point", 0, -75, 1, 0.0, 0.0},
        {"40N 40W", 40, -40, 1, 30.9268785, 45.1224855},
        {"50S 100W", -50, -100, 1, -18.9784239, -53.4636739},
        {"central meridian 30N", 30, -75, 1, 0.0, 36.6528883},
        {"equator 30W", 0, -30, 1, 50.4412518, 0.0},
        {"90 degrees of longitude away", 0, 15, 0, kMiss, kMiss},
        {"north pole beyond the horizon", 90, 0, 0, kMiss, kMiss},
        {"lon 285 is -75", 20, 285, 1, 0.0, 25.3973567, 20, -75},
    };
    check_rows(satellite(-75), rows);
}

TEST(MapProjection, SatelliteSphereAcrossTheDateLine) {
    // Over 140.7E. Expected values: PROJ (geos, sweep y, h = 421.61 - R) with
    // +R=6371220 scaled to 100 km, its scan angles a turned into 421.61 tan a.
    // The inverse gives 190 for 170W: longitudes are not normalised.
    const std::vector<MapRow> rows = {
        {"40S 170W", -40, -170, 1, 40.0230567, -44.0990824},
        {"45N 170E", 45, 170, 1, 24.3129397, 49.5984565},
        {"35S 149E", -35, 149, 1, 8.5856043, -41.6363045},
    };
    check_rows(satellite(140.7f), rows);
}

TEST(MapProjection, SatelliteSphereRoundTripOffAxis) {
    // The inverse intersects the line of sight of the forward transform
    // with the same sphere, so every visible point comes back (a line of
    // sight along (-sat_rad, x, y) meeting a sphere of the equatorial radius
    // would return 40N 40E as about 39.80N 39.82E, 50S 60W as 49.54S
    // 58.81W, and 0N 30E as 0N 29.99E).
    const std::vector<MapRow> rows = {
        {"40N 40E over Greenwich", 40, 40, 1, 34.4248912, 44.7894487},
        {"50S 60W", -50, -60, 1, -37.2771691, -51.0984621},
        {"equator 30E", 0, 30, 1, 36.6528881, 0.0},
    };
    check_rows(satellite(0), rows);
    float lat = 0.0f;
    float lon = 0.0f;
    EXPECT_EQ(MAP_untran(70.0f, 0.0f, &lat, &lon), 0); // misses the earth
    EXPECT_EQ(lat, kMiss);
    EXPECT_EQ(lon, kMiss);
}

TEST(MapProjection, SatelliteEllipsoid) {
    DomainRecord d = satellite(-75);
    d.ellipsoid = 1;
    // Reference: geocentric latitude and radius on the ellipsoid 63.78137 /
    // 63.56752, same line of sight.
    const std::vector<MapRow> rows = {
        {"sub-satellite point", 0, -75, 1, 0.0, 0.0},
        {"40N 40W", 40, -40, 1, 31.0113964, 44.9422423},
        {"50S 100W", -50, -100, 1, -19.0420780, -53.2835184},
        {"central meridian 60N", 60, -75, 1, 0.0, 59.5180746},
    };
    check_rows(d, rows, kSatDegTol);
}

TEST(MapProjection, SatelliteEllipsoidOrbitRadiusParameter) {
    // param1 421.64: the forward transform scales by it, and the inverse
    // needs 421.64^2 - 4068.063 (the squared equatorial radius) to meet the
    // ellipsoid where the forward transform left it.
    DomainRecord d = satellite(-75);
    d.ellipsoid = 1;
    d.param1 = 421.64f;
    const std::vector<MapRow> rows = {
        {"40N 40W", 40, -40, 1, 31.0111635, 44.9419256},
    };
    check_rows(d, rows, kSatDegTol);
}

TEST(MapProjection, SatelliteScanAngles) {
    DomainRecord d = satellite(-75);
    d.param2 = 1.0f;
    // The outputs are the scan angles (radians) times the orbit radius.
    const std::vector<MapRow> rows = {
        {"40N 40W", 40, -40, 1, 30.8715860, 44.9513795},
        {"50S 100W", -50, -100, 1, -18.9656210, -53.1798357},
    };
    check_rows(d, rows);
}

TEST(MapProjection, SatelliteOrbitRadiusParameter) {
    // param1 sets the orbit radius: the horizon test uses R / radius, so a
    // point 60 degrees away is visible from 421.64 but not from 100.
    DomainRecord d = satellite(0);
    d.param1 = 100.0f;
    ASSERT_EQ(MAP_domain(&d), 0);
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_EQ(MAP_tran(0, 60, &x, &y), 0);
    ASSERT_EQ(MAP_tran(0, 30, &x, &y), 1);
    // Hand calculation: 100 R sin 30 / (100 - R cos 30).
    const double want = 100.0 * kR * 0.5 / (100.0 - kR * std::cos(M_PI / 6));
    EXPECT_NEAR(x, want, plane_tol(want));
}

TEST(MapProjection, NoTransformCodesLeaveOutputsAlone) {
    struct Row {
        const char *why;
        int proj;
    };
    const Row rows[] = {{"x-z", DOM_PROJ_XZ},
                        {"zoom", DOM_PROJ_ZOOM},
                        {"size", DOM_PROJ_SIZE},
                        {"not a projection", DOM_PROJ_NONE},
                        {"unknown code", 7777}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        DomainRecord d = make_domain(r.proj, 40, -100);
        ASSERT_EQ(MAP_domain(&d), 0);
        float x = 11.0f;
        float y = 22.0f;
        EXPECT_EQ(MAP_tran(40, -100, &x, &y), 1);
        EXPECT_EQ(x, 11.0f);
        EXPECT_EQ(y, 22.0f);
        EXPECT_EQ(MAP_untran(1, 2, &x, &y), 1);
        EXPECT_EQ(x, 11.0f);
        EXPECT_EQ(y, 22.0f);
    }
}

TEST(MapProjection, NoDomainInstalled) {
    // Forward copies the input unchanged (no normalisation); inverse writes
    // nothing.
    float x = 0.0f;
    float y = 0.0f;
    EXPECT_EQ(MAP_tran(12.5f, 190.0f, &x, &y), 1);
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(y, 190.0f);
    float lat = 7.0f;
    float lon = 8.0f;
    EXPECT_EQ(MAP_untran(1, 2, &lat, &lon), 1);
    EXPECT_EQ(lat, 7.0f);
    EXPECT_EQ(lon, 8.0f);
    EXPECT_EQ(MAP_domain(nullptr), -1);
    EXPECT_EQ(MAP_get_proj(), -9999);
}

TEST(MapProjection, HugeAndNonFiniteLongitudesEndQuickly) {
    install(make_domain(DOM_PROJ_LATLON, 0, 0));
    float x = 0.0f;
    float y = 0.0f;
    // 1e30 is a whole number of turns away from an exact float; the point is
    // that the call returns and gives a longitude offset in range.
    EXPECT_EQ(MAP_tran(10, 1e30f, &x, &y), 1);
    EXPECT_GE(x, -180.0f);
    EXPECT_LE(x, 180.0f);
}

// Earth points have finite coordinates: NaN or an infinity on either side of
// any map projection is a point that cannot be shown (status 0, both outputs
// missing), never NaN passed on to a caller.
TEST(MapProjection, NonFiniteInputsAreNotShown) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char *why;
        float a;
        float b;
    } inputs[] = {
        {"infinite longitude", 10.0f, inf},
        {"infinite latitude or x", -inf, 10.0f},
        {"NaN first", nan, 10.0f},
        {"NaN second", 10.0f, nan},
    };
    for (int proj = DOM_PROJ_PS; proj <= DOM_PROJ_SATELLITE; ++proj) {
        install(make_domain(proj, 40, -100));
        for (const auto &in : inputs) {
            SCOPED_TRACE(::testing::Message() << "code " << proj << ": " << in.why);
            float x = 1.0f;
            float y = 1.0f;
            EXPECT_EQ(MAP_tran(in.a, in.b, &x, &y), 0);
            EXPECT_EQ(x, kMiss);
            EXPECT_EQ(y, kMiss);
            float lat = 1.0f;
            float lon = 1.0f;
            EXPECT_EQ(MAP_untran(in.a, in.b, &lat, &lon), 0);
            EXPECT_EQ(lat, kMiss);
            EXPECT_EQ(lon, kMiss);
        }
    }
}

// The Mollweide iteration starts near its root away from the poles; the
// 32-bit angle it stalls at must be the one the steps from the latitude
// itself (Snyder's start, eq. 31-4 with theta' = phi) stall at, so every
// stored result stands. The reference below is that iteration as the
// projection has always run it, over a dense sweep of latitudes (and the
// band's edges), compared bit for bit.
// x and y of (lat, 10) on a Mollweide map centred at 0.
std::pair<float, float> snyder_mollweide(float lat) {
    const double pi13 = 3.1415926535898; // the projection's pi
    double t = static_cast<float>(lat * 0.017453292519943334);
    const double k = static_cast<float>(pi13 * std::sin(t));
    for (int i = 0; i < 15; ++i) {
        const double delta = static_cast<float>(-(t + std::sin(t) - k) / (1.0 + std::cos(t)));
        const double next = static_cast<float>(t + delta);
        if (next == t) break;
        t = next;
        if (std::fabs(delta) < 1e-10) break;
    }
    const double x = lat > 89.99 || lat < -89.99 ? 0.0 : kR * 10.0 / 90.0 * std::cos(t / 2.0);
    return {static_cast<float>(x), static_cast<float>(kR * std::sin(t / 2.0))};
}

TEST(MapProjection, MollweideStartKeepsTheStoredAngles) {
    install(make_domain(DOM_PROJ_MOLLWEIDE, 0, 0));
    std::vector<float> lats = {0.0f,  0.001f,    0.00099999f, 1e-20f, 45.0f,   88.99999f,
                               89.0f, 89.00001f, 89.5f,       89.99f, 89.999f, 90.0f};
    for (int i = 0; i <= 2000000; ++i)
        lats.push_back(static_cast<float>(-90.0 + 180.0 * i / 2000000.0));
    for (float lat : lats) {
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_EQ(MAP_tran(lat, 10.0f, &x, &y), 1);
        const auto [wx, wy] = snyder_mollweide(lat);
        ASSERT_TRUE(std::memcmp(&x, &wx, sizeof x) == 0 && std::memcmp(&y, &wy, sizeof y) == 0)
            << "latitude " << lat << ": " << x << ", " << y << " instead of " << wx << ", " << wy;
    }
}

} // namespace
