// The library's own elementary functions: accuracy against the C library's
// 64-bit-mantissa (long double) functions, the C library's results outside
// each core's domain, and the same bits from the array forms, built for the
// x86-64 baseline and for AVX2, as from the scalar functions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "util/vecmath_internal.h"

namespace {

namespace vm = qmx::vm;

// The error of `got` in units of the last place of the double nearest the
// reference.
double ulps(double got, long double ref) {
    const double r = static_cast<double>(ref);
    if (r == 0.0) return got == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    const double u =
        std::nextafter(std::fabs(r), std::numeric_limits<double>::infinity()) - std::fabs(r);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - ref) / u);
}

struct AccuracyCase {
    const char *name;
    double lo, hi;
    std::function<double(double)> f;
    std::function<long double(long double)> ref;
    double bound; // ulp
};

// Ranges: the map projections' angles and ratios, a wide range per
// function, and the places where a reduction or a formula changes.
const double kYn = 0.7155668; // a Lambert cone constant
const std::vector<AccuracyCase> kAccuracy = {
    {"sin", -7.0, 7.0, vm::sin, sinl, 1.0},
    {"sin far", -1e5, 1e5, vm::sin, sinl, 1.0},
    {"sin small", -1e-3, 1e-3, vm::sin, sinl, 1.0},
    {"cos", -7.0, 7.0, vm::cos, cosl, 1.0},
    {"cos far", -1e5, 1e5, vm::cos, cosl, 1.0},
    {"cos near pi/2", 1.5707, 1.5709, vm::cos, cosl, 1.0},
    {"tan", -1.5707, 1.5707, vm::tan, tanl, 2.5},
    {"tan far", -1e4, 1e4, vm::tan, tanl, 2.5},
    {"atan", -3.0, 3.0, vm::atan, atanl, 1.0},
    {"atan wide", -1e8, 1e8, vm::atan, atanl, 1.0},
    {"atan small", -1e-6, 1e-6, vm::atan, atanl, 1.0},
    {"asin", -1.0, 1.0, vm::asin, asinl, 2.5},
    {"asin near 1", 0.999, 1.0, vm::asin, asinl, 2.5},
    {"exp", -700.0, 700.0, vm::exp, expl, 1.0},
    {"exp", -3.0, 3.0, vm::exp, expl, 1.0},
    {"log", 1e-300, 1e300, vm::log, logl, 1.0},
    {"log", 0.5, 2.0, vm::log, logl, 1.0},
    {"log near 1", 0.999, 1.001, vm::log, logl, 1.0},
    // exp(y log x): the error of log, about |y log x| times an ulp, carries
    // into the result.
    {"pow cone", 1e-3, 200.0, [](double x) { return vm::pow(x, kYn); },
     [](long double x) { return powl(x, static_cast<long double>(kYn)); }, 8.0},
    {"pow cone inverse", 1e-3, 20.0, [](double x) { return vm::pow(x, 1.0 / kYn); },
     [](long double x) { return powl(x, static_cast<long double>(1.0 / kYn)); }, 14.0},
};

TEST(VecMath, AccuracyAgainstLongDouble) {
    for (const AccuracyCase &c : kAccuracy) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 gen(20261213);
        std::uniform_real_distribution<double> dist(c.lo, c.hi);
        double worst = 0.0;
        double worst_at = 0.0;
        for (int i = 0; i < 200000; ++i) {
            const double x = dist(gen);
            const double e = ulps(c.f(x), c.ref(x));
            if (e > worst) {
                worst = e;
                worst_at = x;
            }
        }
        EXPECT_LE(worst, c.bound) << "at " << worst_at;
    }
}

// atan2 over the whole circle and both signs of zero, and at ratios far
// beyond the range of a double's exponent difference.
TEST(VecMath, Atan2Quadrants) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> angle(-3.2, 3.2);
    std::uniform_real_distribution<double> radius(1e-3, 1e3);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const double r = radius(gen);
        const double y = r * std::sin(angle(gen));
        const double x = r * std::cos(angle(gen));
        worst = std::max(worst, ulps(vm::atan2(y, x), atan2l(y, x)));
    }
    EXPECT_LE(worst, 2.0);
    const double z = 0.0;
    const struct {
        double y, x;
    } kExact[] = {{z, z},       {-z, z},         {z, -z},          {-z, -z},          {z, 1.0},
                  {-z, 1.0},    {z, -1.0},       {-z, -1.0},       {1.0, z},          {-1.0, z},
                  {1.0, -z},    {1e300, 1e-300}, {1e-300, -1e300}, {-1e-300, -1e300}, {1.0, 1.0},
                  {-1.0, -1.0}, {5e-324, 1.0}};
    for (const auto &p : kExact) {
        SCOPED_TRACE(::testing::Message() << "atan2(" << p.y << ", " << p.x << ")");
        EXPECT_LE(ulps(vm::atan2(p.y, p.x), atan2l(p.y, p.x)), 1.0);
        EXPECT_EQ(std::signbit(vm::atan2(p.y, p.x)), std::signbit(std::atan2(p.y, p.x)));
    }
}

// Outside a core's domain the scalar function is the C library's, bit for
// bit: infinities, NaN, zero and negative logarithms, subnormals, exp
// beyond the range, arguments of asin beyond 1, huge trigonometric
// arguments.
TEST(VecMath, OutsideTheCoresTheCLibrary) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sub = 1e-310;
    auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) ||
               std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    for (double x : {inf, -inf, nan, 1e6, -3e17, 1e300}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(same(vm::sin(x), std::sin(x)));
        EXPECT_TRUE(same(vm::cos(x), std::cos(x)));
        EXPECT_TRUE(same(vm::tan(x), std::tan(x)));
        EXPECT_TRUE(same(vm::exp(x), std::exp(x)));
        EXPECT_TRUE(same(vm::log(x), std::log(x)));
    }
    for (double x : {0.0, -0.0, -1.0, sub, -inf, nan}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(same(vm::log(x), std::log(x)));
        EXPECT_TRUE(same(vm::pow(x, 0.7), std::pow(x, 0.7)));
    }
    for (double x : {1.0000001, -2.0, inf, nan}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(same(vm::asin(x), std::asin(x)));
    }
    EXPECT_TRUE(same(vm::atan(nan), std::atan(nan)));
    EXPECT_TRUE(same(vm::atan(inf), std::atan(inf)));
    EXPECT_TRUE(same(vm::atan2(inf, inf), std::atan2(inf, inf)));
    EXPECT_TRUE(same(vm::exp(710.0), std::exp(710.0)));
    EXPECT_TRUE(same(vm::exp(-746.0), std::exp(-746.0)));
    EXPECT_TRUE(same(vm::pow(2.0, 50.0), std::pow(2.0, 50.0)));
    // Values the projections rely on exactly.
    EXPECT_EQ(vm::asin(1.0), std::asin(1.0));
    EXPECT_EQ(vm::asin(-1.0), std::asin(-1.0));
    EXPECT_EQ(vm::sin(0.0), 0.0);
    EXPECT_EQ(vm::cos(0.0), 1.0);
    EXPECT_EQ(vm::exp(0.0), 1.0);
    EXPECT_EQ(vm::log(1.0), 0.0);
}

// The array forms, compiled here for the baseline and for AVX2 as the
// library's block kernels are, against the scalar functions: one block of
// every kind of argument, inside and outside the cores.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VM_TEST_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VM_TEST_CLONES
#endif

VM_TEST_CLONES
void all_arrays(int m, const double *a, const double *b, std::vector<std::vector<double>> &out) {
    out.assign(11, std::vector<double>(static_cast<size_t>(m)));
    vm::sin_n(m, a, out[0].data());
    vm::cos_n(m, a, out[1].data());
    vm::sincos_n(m, a, out[2].data(), out[3].data());
    vm::tan_n(m, a, out[4].data());
    vm::atan_n(m, a, out[5].data());
    vm::atan2_n(m, a, b, out[6].data());
    vm::asin_n(m, b, out[7].data());
    vm::exp_n(m, a, out[8].data());
    vm::log_n(m, a, out[9].data());
    vm::pow_n(m, a, 0.7155668, out[10].data());
}

TEST(VecMath, ArrayFormsGiveTheScalarBits) {
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> wide(-10.0, 10.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<double> a, b;
    for (int i = 0; i < 4000; ++i) {
        a.push_back(wide(gen));
        b.push_back(unit(gen));
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v :
         {0.0, -0.0, 1.0, -1.0, 1e6, 800.0, -800.0, 1e-310, inf, -inf, nan, 1.5707963267948966}) {
        a.push_back(v);
        b.push_back(v);
    }
    const int m = static_cast<int>(a.size());
    std::vector<std::vector<double>> got;
    all_arrays(m, a.data(), b.data(), got);
    std::vector<std::vector<double>> want(11, std::vector<double>(a.size()));
    for (size_t i = 0; i < a.size(); ++i) {
        want[0][i] = vm::sin(a[i]);
        want[1][i] = vm::cos(a[i]);
        vm::sincos(a[i], want[2][i], want[3][i]);
        want[4][i] = vm::tan(a[i]);
        want[5][i] = vm::atan(a[i]);
        want[6][i] = vm::atan2(a[i], b[i]);
        want[7][i] = vm::asin(b[i]);
        want[8][i] = vm::exp(a[i]);
        want[9][i] = vm::log(a[i]);
        want[10][i] = vm::pow(a[i], 0.7155668);
    }
    for (size_t f = 0; f < want.size(); ++f) {
        for (size_t i = 0; i < a.size(); ++i) {
            const double w = want[f][i];
            const double g = got[f][i];
            if (std::isnan(w) && std::isnan(g)) continue;
            ASSERT_EQ(std::bit_cast<uint64_t>(w), std::bit_cast<uint64_t>(g))
                << "function " << f << " at " << a[i] << ", " << b[i];
        }
    }
    // sincos is sin and cos of one reduction.
    EXPECT_EQ(std::memcmp(got[2].data(), got[0].data(), a.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(got[3].data(), got[1].data(), a.size() * sizeof(double)), 0);
}

} // namespace
