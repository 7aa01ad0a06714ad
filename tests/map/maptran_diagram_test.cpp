// Diagram and plot frames through MAP_tran / MAP_untran. Expected values are
// hand calculations (natural logarithms, powers, the 45-degree rotation of
// the tephigram done on paper and checked with a calculator).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map/map_testing.h"
#include "map/maptran.h"

namespace {

using maptest::install;
using maptest::kMiss;
using maptest::make_domain;

struct FrameRow {
    const char *why;
    float a, b;            // data values
    double x, y;           // frame point
    double back_a, back_b; // what the inverse of (x, y) gives
    double tol;
};

void check_frame(const std::vector<FrameRow> &rows) {
    for (const FrameRow &r : rows) {
        SCOPED_TRACE(r.why);
        float x = 0.0f;
        float y = 0.0f;
        EXPECT_EQ(MAP_tran(r.a, r.b, &x, &y), 1);
        EXPECT_NEAR(x, r.x, r.tol);
        EXPECT_NEAR(y, r.y, r.tol);
        float a = 0.0f;
        float b = 0.0f;
        EXPECT_EQ(MAP_untran(static_cast<float>(r.x), static_cast<float>(r.y), &a, &b), 1);
        EXPECT_NEAR(a, r.back_a, r.tol);
        EXPECT_NEAR(b, r.back_b, r.tol);
    }
}

TEST(MapDiagram, XyAndCatFrames) {
    // Frame 100 by 50 units filled by data ranges 10 and 5: factors 10, 10.
    for (int code : {20, 24}) {
        SCOPED_TRACE(code);
        install(make_domain(code, 0, 0, 100, 50, 10, 5));
        check_frame({
            {"far corner", 10, 5, 100, 50, 10, 5, 1e-5},
            {"origin", 0, 0, 0, 0, 0, 0, 1e-5},
            {"middle", 5, 2.5f, 50, 25, 5, 2.5, 1e-5},
        });
    }
}

TEST(MapDiagram, XyFrameOffTheOrigin) {
    // Corner (5, 100): x = (a - 5) * 10 + 5, y = (b - 100) * 10 + 100.
    install(make_domain(DOM_PROJ_XY, 5, 100, 100, 50, 10, 5));
    check_frame({{"far corner", 15, 105, 105, 150, 15, 105, 1e-4}});
}

TEST(MapDiagram, XpFrame) {
    install(make_domain(DOM_PROJ_XP, 0, 0, 100, 50, 10, 5));
    check_frame({
        {"b = 0 on the axis", 3, 0, 30, 0, 3, 0, 1e-5},
        {"b = 5 plotted downwards, outside the limits", 10, 5, 100, -50, 10, 5, 1e-5},
    });
}

TEST(MapDiagram, LogAndPixelFrames) {
    install(make_domain(DOM_PROJ_XLOGY, 0, 10, 25, 17, 5, 90));
    check_frame({{"x-log-y: -ln 100", 3, 100, 3, -4.6051702, 3, 100, 1e-4}});
    install(make_domain(DOM_PROJ_PIXEL, 0, 0, 25, 17, 640, 480));
    check_frame({{"pixel: rows grow downwards", 12, 7, 12, -7, 12, 7, 0}});
}

TEST(MapDiagram, Hodograph) {
    install(make_domain(DOM_PROJ_HODOGRAPH, -20, -20, 25, 17, 40, 40));
    check_frame({
        {"east wind of 10", 90, 10, 10, 0, 90, 10, 1e-5},
        {"south", 180, 5, 0, -5, 180, 5, 1e-5},
        {"west: direction made positive", 270, 10, -10, 0, 270, 10, 1e-5},
        {"calm", 0, 0, 0, 0, 0, 0, 0},
    });
}

TEST(MapDiagram, EmagramAndStuve) {
    install(make_domain(DOM_PROJ_EMAGRAM, -40, 1050, 25, 17, 80, -950));
    check_frame({{"emagram: 1000 hPa at -ln 1000", 15, 1000, 15, -6.9077553, 15, 1000, 1e-3}});
    install(make_domain(DOM_PROJ_STUVE, -40, 1050, 25, 17, 80, -950));
    // -(500^0.285714) = -5.9038255; back (5.9038255)^3.5 = 499.99689.
    check_frame({{"Stuve: 500 hPa", -20, 500, -20, -5.9038255, -20, 499.99689, 2e-3}});
}

TEST(MapDiagram, SkewT) {
    // Limits -40..40 by -ln 1050..-ln 100; view 100 by 100, so the skew
    // factor is 80 / (ln 1050 - ln 100) = 34.022643.
    install(make_domain(DOM_PROJ_SKEWT, -40, 1050, 25, 17, 80, -950));
    const float view[4] = {0, 100, 0, 100};
    MAP_set_view(view);
    check_frame({
        {"bottom edge: x is the temperature", 10, 1050, 10, -6.9565454, 10, 1050, 1e-3},
        {"0 C at 500 hPa", 0, 500, 25.242669, -6.2146081, 0, 500, 1e-3},
    });
    // Isotherms run at 45 degrees in the view: equal view steps across and up.
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    ASSERT_EQ(MAP_tran(-15, 900, &x1, &y1), 1);
    ASSERT_EQ(MAP_tran(-15, 300, &x2, &y2), 1);
    const double across = (x2 - x1) * 100.0 / 80.0;
    const double up = (y2 - y1) * 100.0 / (std::log(1050.0) - std::log(100.0));
    EXPECT_NEAR(across, up, 1e-3);
    // The factor was derived from the view at the first transform: a new
    // view changes nothing until the projection is marked again. A view
    // half as wide doubles the factor: 0 + (ln 1050 - ln 500) 68.045285.
    const float narrow[4] = {0, 50, 0, 100};
    MAP_set_view(narrow);
    ASSERT_EQ(MAP_tran(0, 500, &x1, &y1), 1);
    EXPECT_NEAR(x1, 25.242669, 1e-3);
    MAP_proj(40);
    ASSERT_EQ(MAP_tran(0, 500, &x1, &y1), 1);
    EXPECT_NEAR(x1, 50.485338, 1e-3);
}

TEST(MapDiagram, SkewTWithoutViewGivesMissing) {
    install(make_domain(DOM_PROJ_SKEWT, -40, 1050, 25, 17, 80, -950));
    float x = 1.0f;
    float y = 1.0f;
    EXPECT_EQ(MAP_tran(0, 500, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
    EXPECT_EQ(MAP_untran(0, -6, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
    // A view set afterwards takes effect at the next transform.
    const float view[4] = {0, 100, 0, 100};
    MAP_set_view(view);
    ASSERT_EQ(MAP_tran(0, 500, &x, &y), 1);
    EXPECT_NEAR(x, 25.242669, 1e-3);
}

TEST(MapDiagram, UnrotatedTephigram) {
    // ln(273.15 * 2^0.286) = 5.8082612; back 1000 (273.15/333.04)^3.5 =
    // 499.65355, not 500: the exponents 0.286 and 3.5 differ.
    install(make_domain(DOM_PROJ_UNROTATED_TEPHIGRAM, -40, 1050, 25, 17, 80, -950));
    check_frame({{"0 C at 500 hPa", 0, 500, 0, 5.8082612, 0, 499.65355, 2e-3}});
}

TEST(MapDiagram, UnrotatedTephigramMissingTemperature) {
    install(make_domain(DOM_PROJ_UNROTATED_TEPHIGRAM, -40, 1050, 25, 17, 80, -950));
    float x = 1.0f;
    float y = 1.0f;
    EXPECT_EQ(MAP_tran(kMiss, 500, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
    EXPECT_EQ(MAP_untran(kMiss, 5.8f, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
}

// Tephigram frame of -40..40 C by ln theta 5.5..6.0: the set-up pass reads
// clon and clon + dy as potential temperatures e^5.5 and e^6.
DomainRecord tephigram() {
    return make_domain(DOM_PROJ_TEPHIGRAM, -40, 244.69193f, 25, 17, 80, 158.73686f);
}

TEST(MapDiagram, TephigramSetUpLimits) {
    install(tephigram());
    float l[4];
    MAP_get_limits(l);
    EXPECT_NEAR(l[0], -40, 1e-5);
    EXPECT_NEAR(l[1], 40, 1e-5);
    EXPECT_NEAR(l[2], 5.5, 1e-6);
    EXPECT_NEAR(l[3], 6.0, 1e-6);
}

TEST(MapDiagram, TephigramRotation) {
    install(tephigram());
    const float view[4] = {0, 100, 0, 100};
    MAP_set_view(view);
    // Hand calculation: factors 100/80 = 1.25 and 100/0.5 = 200 view units
    // per frame unit; u' = (u + v)/2, v' = (v - u)/2. Pressures from
    // p = 1000 (T / theta)^(1/0.286) with T = 233.15 K: theta = e^5.5 at
    // 844.55622 hPa, theta = e^6 at 147.01867 hPa. Back, p comes out as
    // 1000 (p/1000)^(0.286 * 3.5).
    check_frame({
        {"lower left corner maps to itself", -40, 844.55622f, -40, 5.5, -40,
         1000 * std::pow(0.84455622, 1.001), 2e-3},
        {"up the full range: half way up and across", -40, 147.01867f, 0, 5.75, -40,
         1000 * std::pow(0.14701867, 1.001), 2e-3},
        {"0 C at 700 hPa", 0, 700, -3.0375897, 5.4810151, 0, 699.75037, 2e-3},
    });
}

TEST(MapDiagram, TephigramWithoutViewOrTemperatureGivesMissing) {
    install(tephigram());
    float x = 1.0f;
    float y = 1.0f;
    // No view: missing, and again (no fall into the set-up pass).
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MAP_tran(0, 700, &x, &y), 0);
        EXPECT_EQ(x, kMiss);
        EXPECT_EQ(y, kMiss);
    }
    EXPECT_EQ(MAP_untran(0, 5.5f, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    const float view[4] = {0, 100, 0, 100};
    MAP_set_view(view);
    EXPECT_EQ(MAP_tran(kMiss, 700, &x, &y), 0);
    EXPECT_EQ(x, kMiss);
    EXPECT_EQ(y, kMiss);
    EXPECT_EQ(MAP_tran(0, 0, &x, &y), 0); // no potential temperature at p = 0
    EXPECT_EQ(x, kMiss);
    ASSERT_EQ(MAP_tran(0, 700, &x, &y), 1);
    EXPECT_NEAR(x, -3.0375897, 2e-3);
}

} // namespace
