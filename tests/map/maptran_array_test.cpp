// The array forms of the transforms and grid conversions: bit for bit the
// per-point calls, failures included, in place or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "map/map_testing.h"
#include "map/maptran.h"
#include "map/maptran_internal.h"
#include "map/maptran_testing.h"
#include "testing/fixtures.h"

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

// Domains that take each projection through its branches: both
// hemispheres of the polar and conic maps, the polar aspects of the Lambert
// azimuthal, the satellite with the ellipsoid and with scan angles.
std::vector<DomainRecord> sweep_domains() {
    std::vector<DomainRecord> out = {
        make_domain(DOM_PROJ_PS, 40, -100),
        make_domain(DOM_PROJ_PS, -60, 30),
        make_domain(DOM_PROJ_LATLON, 0, 20),
        make_domain(DOM_PROJ_MERCATOR, 20, -60),
        make_domain(DOM_PROJ_LAMBERT, 40, -100),
        make_domain(DOM_PROJ_LAMBERT, -35, 140),
        make_domain(DOM_PROJ_ORTHOGRAPHIC, 40, -100),
        make_domain(DOM_PROJ_ORTHOGRAPHIC, -90, 0),
        make_domain(DOM_PROJ_GNOMONIC, 40, -100),
        make_domain(DOM_PROJ_GNOMONIC, 0, 170),
        make_domain(DOM_PROJ_MOLLWEIDE, 0, -100),
        make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100),
        make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 90, 0),
        make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, -90, 45),
        make_domain(DOM_PROJ_SATELLITE, 0, -75),
    };
    DomainRecord ell = make_domain(DOM_PROJ_SATELLITE, 0, -75);
    ell.ellipsoid = 1;
    out.push_back(ell);
    DomainRecord angles = make_domain(DOM_PROJ_SATELLITE, 0, 0);
    angles.param1 = 421.64f;
    angles.param2 = 1.0f;
    out.push_back(angles);
    DomainRecord lc = make_domain(DOM_PROJ_LAMBERT, 50, 10);
    lc.param1 = 45.0f; // a tangent cone
    out.push_back(lc);
    return out;
}

// Random earth points, mostly on the globe and within a turn of longitude
// (the blocks' own path), some beyond the poles and the turn (the per-point
// path), and the exact values that sit on a branch: poles, the date line,
// one turn either way, signed zero. The plane points are the earth points'
// images under the domain plus random points over and beyond the map, and
// the origin.
void sweep_inputs(size_t n, std::vector<float> &lat, std::vector<float> &lon,
                  std::vector<float> &px, std::vector<float> &py) {
    std::mt19937 gen(2024);
    std::uniform_real_distribution<float> ulat(-92.0f, 92.0f);
    std::uniform_real_distribution<float> ulon(-545.0f, 545.0f);
    std::uniform_real_distribution<float> uplane(-450.0f, 450.0f);
    const float edges[] = {90.0f, -90.0f, 0.0f, -0.0f, 180.0f, -180.0f, 540.0f, -540.0f};
    lat.resize(n);
    lon.resize(n);
    for (size_t i = 0; i < n; ++i) {
        lat[i] = i % 37 == 0 ? edges[i % 8] : ulat(gen);
        lon[i] = i % 41 == 0 ? edges[(i / 41) % 8] : ulon(gen);
    }
    px.resize(n);
    py.resize(n);
    MAP_tran_array(n, lat.data(), lon.data(), px.data(), py.data());
    for (size_t i = 0; i < n; i += 3) {
        px[i] = i % 29 == 0 ? 0.0f : uplane(gen);
        py[i] = i % 29 == 0 ? 0.0f : uplane(gen) / (i % 2 == 0 ? 1.0f : 8.0f);
    }
}

// The arrays against the per-point calls, bit for bit: out of place, in
// place, and split across threads (three, by the thread variable, from a
// threshold small enough for these arrays).
TEST(MapArray, DenseSweepsEqualPerPointCallsOnEveryProjection) {
    // An odd length: the last block is a part block.
    constexpr size_t kPoints = 40007;
    for (const DomainRecord &d : sweep_domains()) {
        SCOPED_TRACE("proj " + std::to_string(d.proj) + " at " + std::to_string(d.clat) + ", " +
                     std::to_string(d.clon));
        install(d);
        std::vector<float> lat, lon, px, py;
        sweep_inputs(kPoints, lat, lon, px, py);
        struct Pass {
            const char *name;
            PerPoint point;
            Array array;
            const std::vector<float> &a;
            const std::vector<float> &b;
        };
        const Pass passes[] = {{"MAP_tran", MAP_tran, MAP_tran_array, lat, lon},
                               {"MAP_untran", MAP_untran, MAP_untran_array, px, py}};
        for (const Pass &p : passes) {
            SCOPED_TRACE(p.name);
            std::vector<float> wx(kPoints), wy(kPoints);
            size_t want = 0;
            for (size_t i = 0; i < kPoints; ++i)
                want += p.point(p.a[i], p.b[i], &wx[i], &wy[i]) == 1 ? 1 : 0;
            auto check = [&](const char *how, const std::vector<float> &x,
                             const std::vector<float> &y) {
                for (size_t i = 0; i < kPoints; ++i) {
                    ASSERT_TRUE(same_bits(x[i], wx[i]) && same_bits(y[i], wy[i]))
                        << how << ", point " << i << ": " << p.a[i] << ", " << p.b[i] << " gives "
                        << x[i] << ", " << y[i] << " instead of " << wx[i] << ", " << wy[i];
                }
            };
            std::vector<float> x(kPoints), y(kPoints);
            EXPECT_EQ(p.array(kPoints, p.a.data(), p.b.data(), x.data(), y.data()), want);
            check("out of place", x, y);
            std::vector<float> ia = p.a, ib = p.b;
            EXPECT_EQ(p.array(kPoints, ia.data(), ib.data(), ia.data(), ib.data()), want);
            check("in place", ia, ib);
            {
                const qmxtest::EnvGuard threads("QMX_THREADS", "3");
                qmx::testing::set_array_split_threshold(1000);
                std::vector<float> tx(kPoints), ty(kPoints);
                const size_t done = p.array(kPoints, p.a.data(), p.b.data(), tx.data(), ty.data());
                qmx::testing::set_array_split_threshold(0);
                EXPECT_EQ(done, want);
                check("on three threads", tx, ty);
            }
        }
    }
}

// The number of threads a large array is split across: the variable when
// it holds a count from 1 to 64, else the processors; never below the
// threshold, never more parts than leave half the threshold each.
TEST(MapArray, ThreadVariableCapsTheSplit) {
    const int processors = std::max(1u, std::min(64u, std::thread::hardware_concurrency()));
    struct Row {
        const char *why;
        const char *value;
        size_t n;
        int want;
    };
    const Row rows[] = {
        {"below the threshold: one thread", "8", 65535, 1},
        {"1 turns threads off", "1", 10000000, 1},
        {"a count is taken as it stands", "8", 10000000, 8},
        {"no more parts than half thresholds", "8", 65536 * 2, 4},
        {"unset: the processors", nullptr, 10000000, processors},
        {"0 is no count", "0", 10000000, processors},
        {"beyond 64 is no count", "65", 10000000, processors},
        {"not a number", "two", 10000000, processors},
        {"trailing text", "3x", 10000000, processors},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        const qmxtest::EnvGuard threads("QMX_THREADS", r.value);
        EXPECT_EQ(qmx::maptran::split_threads(r.n), r.want);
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
