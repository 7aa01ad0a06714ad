// The array forms of the transforms and grid conversions: bit for bit the
// per-point calls, failures included, in place or not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "map/map_testing.h"
#include "map/maptran.h"

namespace {

using maptest::install;
using maptest::kMiss;
using maptest::make_domain;

using PerPoint = int (*)(float, float, float *, float *);
using Array = size_t (*)(size_t, const float *, const float *, float *, float *);

struct Form {
    const char *name;
    PerPoint point;
    Array array;
    int ok;
};

const Form kForms[] = {
    {"MAP_tran", MAP_tran, MAP_tran_array, 1},
    {"MAP_untran", MAP_untran, MAP_untran_array, 1},
    {"MAP_grid_tran", MAP_grid_tran, MAP_grid_tran_array, 0},
    {"MAP_grid_untran", MAP_grid_untran, MAP_grid_untran_array, 0},
};

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Inputs that reach every branch: ordinary points, the far side of a
// globe, poles, the missing value, NaN and infinities.
void inputs(std::vector<float> &a, std::vector<float> &b) {
    a.clear();
    b.clear();
    for (int i = -12; i <= 12; ++i) {
        for (int j = -12; j <= 12; ++j) {
            a.push_back(7.5f * static_cast<float>(i) + 0.3f);
            b.push_back(15.0f * static_cast<float>(j) - 0.7f);
        }
    }
    const float odd[][2] = {{90, 0},
                            {-90, 180},
                            {kMiss, 0},
                            {0, kMiss},
                            {kMiss, kMiss},
                            {0, 0},
                            {std::numeric_limits<float>::quiet_NaN(), 1},
                            {1, std::numeric_limits<float>::infinity()},
                            {1e30f, -1e30f}};
    for (const auto &p : odd) {
        a.push_back(p[0]);
        b.push_back(p[1]);
    }
}

void expect_array_equals_points(const Form &f) {
    SCOPED_TRACE(f.name);
    std::vector<float> a;
    std::vector<float> b;
    inputs(a, b);
    const size_t n = a.size();
    std::vector<float> x(n, 777.0f), y(n, 777.0f), px(n, 777.0f), py(n, 777.0f);
    size_t expected = 0;
    for (size_t i = 0; i < n; ++i) {
        if (f.point(a[i], b[i], &px[i], &py[i]) == f.ok) ++expected;
    }
    EXPECT_EQ(f.array(n, a.data(), b.data(), x.data(), y.data()), expected);
    for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(same_bits(x[i], px[i]) && same_bits(y[i], py[i]))
            << "point " << i << ": " << a[i] << ", " << b[i];
    }
    // In place: the outputs overwrite the inputs point by point.
    std::vector<float> ia = a;
    std::vector<float> ib = b;
    EXPECT_EQ(f.array(n, ia.data(), ib.data(), ia.data(), ib.data()), expected);
    for (size_t i = 0; i < n; ++i) {
        // Where the per-point call writes nothing, the inputs stay.
        const float wx = px[i] == 777.0f ? a[i] : px[i];
        const float wy = py[i] == 777.0f ? b[i] : py[i];
        ASSERT_TRUE(same_bits(ia[i], wx) && same_bits(ib[i], wy)) << "in place, point " << i;
    }
}

TEST(MapArray, EqualsPerPointCallsBitForBit) {
    DomainRecord sat = make_domain(DOM_PROJ_SATELLITE, 0, -75);
    sat.ellipsoid = 1;
    const DomainRecord domains[] = {
        make_domain(DOM_PROJ_PS, 40, -100),
        make_domain(DOM_PROJ_LATLON, 0, 0),
        make_domain(DOM_PROJ_MERCATOR, 20, -60),
        make_domain(DOM_PROJ_LAMBERT, 40, -100),
        make_domain(DOM_PROJ_ORTHOGRAPHIC, 40, -100),
        make_domain(DOM_PROJ_GNOMONIC, 40, -100),
        make_domain(DOM_PROJ_MOLLWEIDE, 0, 0),
        make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100),
        make_domain(DOM_PROJ_SATELLITE, 0, -75),
        sat,
        make_domain(DOM_PROJ_CAT, 0, 0, 100, 50, 10, 5),
        make_domain(DOM_PROJ_XZ, 0, 0), // writes nothing: the outputs stay as they were
    };
    for (const DomainRecord &d : domains) {
        SCOPED_TRACE(d.proj);
        install(d);
        for (const Form &f : kForms) {
            expect_array_equals_points(f);
        }
    }
}

TEST(MapArray, FailuresAreMissingAndUncounted) {
    install(make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0)); // orthographic: the far side is not shown
    const float lat[] = {0, 0, 10};
    const float lon[] = {0, 180, 20};
    float x[3];
    float y[3];
    EXPECT_EQ(MAP_tran_array(3, lat, lon, x, y), 2u);
    EXPECT_EQ(x[1], kMiss);
    EXPECT_EQ(y[1], kMiss);
    EXPECT_NE(x[2], kMiss);
    const float gx[] = {kMiss, 1};
    const float gy[] = {1, 1};
    EXPECT_EQ(MAP_grid_tran_array(2, gx, gy, x, y), 1u);
    EXPECT_EQ(x[0], kMiss);
}

TEST(MapArray, EmptyOrNullWritesNothing) {
    install(make_domain(DOM_PROJ_PS, 40, -100));
    float a = 40.0f;
    float b = -100.0f;
    float x = 5.0f;
    float y = 6.0f;
    EXPECT_EQ(MAP_tran_array(0, &a, &b, &x, &y), 0u);
    EXPECT_EQ(MAP_untran_array(1, nullptr, &b, &x, &y), 0u);
    EXPECT_EQ(MAP_grid_tran_array(1, &a, &b, nullptr, &y), 0u);
    EXPECT_EQ(MAP_grid_untran_array(1, &a, nullptr, &x, &y), 0u);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);
}

} // namespace
