// The library's own elementary functions (internal, not installed): sin,
// cos, tan, atan, atan2, asin, exp, log and pow in double precision, written
// so that one code serves a single value and a whole block of values.
//
// Why not the C library's: its functions are scalar calls the compiler
// cannot vectorise, and a vector math library rounds differently from them,
// so an array form built on it could not give the per-point bits. These
// cores use only +, -, *, /, sqrt, comparisons and bit operations, without
// branches: the compiler vectorises a loop over them (2 doubles per
// instruction on the x86-64 baseline, 4 with AVX2), and every operation is
// one IEEE rounding whatever the width, so a value gets the same bits in a
// block as alone. That holds only without contraction into fused
// multiply-adds (-ffp-contract=off) and without fast-math, as the library is
// built.
//
// Each function has a core (valid on a stated domain), a test of that
// domain, the scalar function (core inside the domain, the C library
// outside it: huge, infinite or NaN arguments, subnormals, zero) and an
// array form (the core over the block, then the C library for the few
// values outside). Scalar and array forms give the same bits.
//
// Algorithms: argument reduction and polynomial kernels after Sun's fdlibm
// (the freely distributable math library of 4.4BSD and FreeBSD's libm):
// Cody-Waite reduction by pi/2 in two steps of 33 bits plus a tail, the
// minimax kernels of k_sin, k_cos, s_atan, e_exp and e_log. Accuracy
// against a 64-bit-mantissa evaluation (tests/util/vecmath_test.cpp): sin,
// cos, atan, exp and log under 1 ulp; atan2 under 2 ulp; tan (sin / cos)
// and asin (by atan2) under 2.5 ulp; pow (exp of y log x) loses about
// |y log x| ulp more, through log.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// The cores must be inlined into the loops that call them: a call left in
// a loop stops its vectorisation, and the compiler's size limits would leave
// the larger cores (atan2 with its reduction) as calls.
#if defined(__GNUC__)
#define QMX_VM_INLINE inline __attribute__((always_inline))
#else
#define QMX_VM_INLINE inline
#endif

namespace qmx::vm {

namespace detail {

QMX_VM_INLINE double from_bits(uint64_t u) {
    return std::bit_cast<double>(u);
}
QMX_VM_INLINE uint64_t to_bits(double d) {
    return std::bit_cast<uint64_t>(d);
}
// All ones where `bit` (0 or 1) is 1: a lane mask built without a compare.
QMX_VM_INLINE uint64_t mask_of(uint64_t bit) {
    return uint64_t{0} - bit;
}
QMX_VM_INLINE double select_bits(uint64_t mask, double yes, double no) {
    return from_bits((to_bits(yes) & mask) | (to_bits(no) & ~mask));
}

// 1.5 * 2^52: adding it to a value below 2^51 in size rounds the value to
// an integer (ties to even) and leaves that integer, modulo 2^51, in the low
// bits of the sum.
inline constexpr double kShift = 0x1.8p52;

// ---- Trigonometric functions ----

// Cody-Waite: pi/2 = kPio2_1 + kPio2_2 + kPio2_2t, the first two with 33
// significant bits so that k * kPio2_1 and k * kPio2_2 are exact for
// |k| < 2^20; together 118 bits of pi/2.
inline constexpr double kInvPio2 = 6.36619772367581382433e-01;
inline constexpr double kPio2_1 = 1.57079632673412561417e+00;
inline constexpr double kPio2_1t = 6.07710050650619224932e-11;
inline constexpr double kPio2_2 = 6.07710050630396597660e-11;
inline constexpr double kPio2_2t = 2.02226624879595063154e-21;

// sin on [-pi/4, pi/4] (fdlibm k_sin), x + y the reduced argument.
inline constexpr double kS1 = -1.66666666666666324348e-01;
inline constexpr double kS2 = 8.33333333332248946124e-03;
inline constexpr double kS3 = -1.98412698298579493134e-04;
inline constexpr double kS4 = 2.75573137070700676789e-06;
inline constexpr double kS5 = -2.50507602534068634195e-08;
inline constexpr double kS6 = 1.58969099521155010221e-10;
// cos on [-pi/4, pi/4] (fdlibm k_cos).
inline constexpr double kC1 = 4.16666666666666019037e-02;
inline constexpr double kC2 = -1.38888888888741095749e-03;
inline constexpr double kC3 = 2.48015872894767294178e-05;
inline constexpr double kC4 = -2.75573143513906633035e-07;
inline constexpr double kC5 = 2.08757232129817482790e-09;
inline constexpr double kC6 = -1.13596475577881948265e-11;

QMX_VM_INLINE double kernel_sin(double x, double y) {
    const double z = x * x;
    const double w = z * z;
    const double r = kS2 + z * (kS3 + z * kS4) + z * w * (kS5 + z * kS6);
    const double v = z * x;
    return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}

QMX_VM_INLINE double kernel_cos(double x, double y) {
    const double z = x * x;
    const double w = z * z;
    const double r = z * (kC1 + z * (kC2 + z * kC3)) + w * w * (kC4 + z * (kC5 + z * kC6));
    const double hz = 0.5 * z;
    const double v = 1.0 - hz;
    return v + (((1.0 - v) - hz) + (z * r - x * y));
}

// The reduced argument y0 + y1 of x (|y0 + y1| <= pi/4 and a little) and
// the quadrant's number in the low bits of q.
QMX_VM_INLINE void reduce_pio2(double x, double &y0, double &y1, uint64_t &q) {
    const double shifted = x * kInvPio2 + kShift;
    const double fn = shifted - kShift;
    q = to_bits(shifted);
    double r = x - fn * kPio2_1;
    const double t = r;
    double w = fn * kPio2_2;
    r = t - w;
    w = fn * kPio2_2t - ((t - r) - w);
    y0 = r - w;
    y1 = (r - y0) - w;
}

// ---- atan (fdlibm s_atan): the argument reduced into |t| < 7/16 by
// atan x = atan c + atan((x - c) / (1 + c x)) with c = 0.5, 1, 1.5 or inf ----
inline constexpr double kAtanHi[4] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                      9.82793723247329054082e-01, 1.57079632679489655800e+00};
inline constexpr double kAtanLo[4] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                      1.39033110312309984516e-17, 6.12323399573676603587e-17};
inline constexpr double kAT[11] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};
inline constexpr double kPiHi = 3.14159265358979311600e+00;
inline constexpr double kPiLo = 1.22464679914735317720e-16;

// The polynomial of s_atan on the reduced t (|t| <= 7/16) with the centre's
// atan as hi + lo; below 7/16 (no centre) t - t (s1 + s2).
QMX_VM_INLINE double atan_reduced(double t, bool centre, double hi, double lo) {
    const double z = t * t;
    const double w = z * z;
    const double s1 =
        z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
    const double s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
    return centre ? hi - ((t * (s1 + s2) - lo) - t) : t - t * (s1 + s2);
}

// atan(ay / ax) for ay, ax >= 0, not both zero unless ay is: the reduced
// argument of each centre c is formed from ay and ax themselves,
// (ay - c ax) / (ax + c ay), so that one division serves the quotient and
// the reduction. The centre is chosen by compares only. With c = 0.5 and
// c = 1 the numerator is exact (Sterbenz), as in s_atan.
QMX_VM_INLINE double atan_quotient(double ay, double ax) {
    // Flat selects from the largest centre down (nested ones defeat the
    // vectoriser's if-conversion).
    double num = -ax;
    double den = ay;
    double hi = kAtanHi[3];
    double lo = kAtanLo[3];
    const bool r3 = ay < 2.4375 * ax;
    num = r3 ? ay - 1.5 * ax : num;
    den = r3 ? ax + 1.5 * ay : den;
    hi = r3 ? kAtanHi[2] : hi;
    lo = r3 ? kAtanLo[2] : lo;
    const bool r2 = ay < 1.1875 * ax;
    num = r2 ? ay - ax : num;
    den = r2 ? ay + ax : den;
    hi = r2 ? kAtanHi[1] : hi;
    lo = r2 ? kAtanLo[1] : lo;
    const bool r1 = ay < 0.6875 * ax;
    num = r1 ? 2.0 * ay - ax : num;
    den = r1 ? 2.0 * ax + ay : den;
    hi = r1 ? kAtanHi[0] : hi;
    lo = r1 ? kAtanLo[0] : lo;
    // Below 7/16, and for ay = 0 (x may be 0 too): t = ay / ax without a
    // centre.
    const bool zero = ay == 0.0;
    const bool r0 = ay < 0.4375 * ax;
    num = r0 ? ay : num;
    den = r0 ? ax : den;
    num = zero ? 0.0 : num;
    den = zero ? 1.0 : den;
    return atan_reduced(num / den, !(r0 | zero), hi, lo);
}

// ---- exp (fdlibm e_exp): x = k ln 2 + r, exp r by a rational form ----
inline constexpr double kLn2Hi = 6.93147180369123816490e-01;
inline constexpr double kLn2Lo = 1.90821492927058770002e-10;
inline constexpr double kInvLn2 = 1.44269504088896338700e+00;
inline constexpr double kP1 = 1.66666666666666019037e-01;
inline constexpr double kP2 = -2.77777777770155933842e-03;
inline constexpr double kP3 = 6.61375632143793436117e-05;
inline constexpr double kP4 = -1.65339022054652515390e-06;
inline constexpr double kP5 = 4.13813679705723846039e-08;

// ---- log (fdlibm e_log): x = 2^k (1 + f) with 1 + f in [sqrt 2 / 2,
// sqrt 2), log(1 + f) = 2s + 2s^3/3 + ... with s = f / (2 + f) ----
inline constexpr double kLg1 = 6.666666666666735130e-01;
inline constexpr double kLg2 = 3.999999999940941908e-01;
inline constexpr double kLg3 = 2.857142874366239149e-01;
inline constexpr double kLg4 = 2.222219843214978396e-01;
inline constexpr double kLg5 = 1.818357216161805012e-01;
inline constexpr double kLg6 = 1.531383769920937332e-01;
inline constexpr double kLg7 = 1.479819860511658591e-01;
// 2^52 as the bits 0x4330000000000000: OR-ing a small integer into its low
// bits and subtracting 2^52 converts it to a double without a conversion
// instruction (which the x86-64 baseline lacks for packed 64-bit integers).
inline constexpr uint64_t kTwo52Bits = 0x4330000000000000ull;
inline constexpr double kTwo52 = 0x1p52;

} // namespace detail

// ---- Domains of the cores ----

// Up to 1e5 radians the two-step reduction keeps every bit that matters
// (|k| < 2^17); the map projections' angles stay within a few turns.
inline constexpr double kTrigLimit = 1.0e5;

QMX_VM_INLINE bool trig_ok(double x) {
    return std::fabs(x) <= kTrigLimit;
}
// Finite arguments; NaN and infinities go to the C library.
QMX_VM_INLINE bool atan_ok(double x) {
    return std::fabs(x) <= 1.7976931348623157e308;
}
// Finite, and small enough that 2.4375 x and 2 x + y stay finite.
QMX_VM_INLINE bool atan2_ok(double y, double x) {
    return std::fabs(y) <= 1e300 && std::fabs(x) <= 1e300;
}
QMX_VM_INLINE bool asin_ok(double x) {
    return std::fabs(x) <= 1.0;
}
// 2^k stays a normal number.
QMX_VM_INLINE bool exp_ok(double x) {
    return std::fabs(x) <= 700.0;
}
// Normal, positive and finite.
QMX_VM_INLINE bool log_ok(double x) {
    return x >= 2.2250738585072014e-308 && x <= 1.7976931348623157e308;
}
// |y log x| <= 10 * 69.1 < 700, inside exp's domain.
QMX_VM_INLINE bool pow_ok(double x, double y) {
    return x >= 1e-30 && x <= 1e30 && std::fabs(y) <= 10.0;
}

// ---- Cores (valid inside their domains; other arguments give unspecified
// values) ----

namespace detail {
// The sine and the cosine of the argument reduced into [-pi/4, pi/4], and
// the quadrant's number in the low bits of q: every trigonometric core
// starts here (a core that uses one kernel only lets the compiler drop the
// other).
QMX_VM_INLINE void reduced_sincos(double x, double &s, double &c, uint64_t &q) {
    double y0, y1;
    reduce_pio2(x, y0, y1, q);
    s = kernel_sin(y0, y1);
    c = kernel_cos(y0, y1);
}
} // namespace detail

// Quadrants 1 and 3 swap sine and cosine; the sine changes sign in 2 and 3,
// the cosine in 1 and 2.
QMX_VM_INLINE void sincos_core(double x, double &sv, double &cv) {
    double s, c;
    uint64_t q;
    detail::reduced_sincos(x, s, c, q);
    const uint64_t odd = detail::mask_of(q & 1);
    sv = detail::from_bits(detail::to_bits(detail::select_bits(odd, c, s)) ^ ((q & 2) << 62));
    cv = detail::from_bits(detail::to_bits(detail::select_bits(odd, s, c)) ^ (((q + 1) & 2) << 62));
}

QMX_VM_INLINE double sin_core(double x) {
    double s, c;
    sincos_core(x, s, c);
    return s;
}

QMX_VM_INLINE double cos_core(double x) {
    double s, c;
    sincos_core(x, s, c);
    return c;
}

// tan = sin / cos of the reduced argument; in quadrants 1 and 3,
// -cos / sin.
QMX_VM_INLINE double tan_core(double x) {
    double s, c;
    uint64_t q;
    detail::reduced_sincos(x, s, c, q);
    const uint64_t odd = detail::mask_of(q & 1);
    const double v = detail::select_bits(odd, c, s) / detail::select_bits(odd, s, c);
    return detail::from_bits(detail::to_bits(v) ^ ((q & 1) << 63));
}

QMX_VM_INLINE double atan_core(double x) {
    return std::copysign(detail::atan_quotient(std::fabs(x), 1.0), x);
}

// The quadrant from the signs of x and y; y = 0 gives +-0 or +-pi as the C
// function does (a negative zero x counts as negative).
QMX_VM_INLINE double atan2_core(double y, double x) {
    const double z = detail::atan_quotient(std::fabs(y), std::fabs(x));
    // The sign bit of x as a lane mask (a signbit() test would not vectorise).
    const uint64_t negative = detail::mask_of(detail::to_bits(x) >> 63);
    const double v = detail::select_bits(negative, detail::kPiHi - (z - detail::kPiLo), z);
    return std::copysign(v, y);
}

// asin x = atan2(x, sqrt(1 - x^2)), with (1 - x)(1 + x) keeping the bits of
// 1 - x^2 near |x| = 1.
QMX_VM_INLINE double asin_core(double x) {
    return atan2_core(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

QMX_VM_INLINE double exp_core(double x) {
    const double shifted = x * detail::kInvLn2 + detail::kShift;
    const double k = shifted - detail::kShift;
    const double hi = x - k * detail::kLn2Hi;
    const double lo = k * detail::kLn2Lo;
    const double r = hi - lo;
    const double t = r * r;
    const double c =
        r - t * (detail::kP1 +
                 t * (detail::kP2 + t * (detail::kP3 + t * (detail::kP4 + t * detail::kP5))));
    const double y = 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
    // 2^k: k + 1023 into the exponent field (the low 12 bits of the shifted
    // sum plus the bias; the rest shifts out).
    const double scale = detail::from_bits((detail::to_bits(shifted) + 1023) << 52);
    return y * scale;
}

QMX_VM_INLINE double log_core(double x) {
    const uint64_t u = detail::to_bits(x);
    const uint64_t hx = (u >> 32) & 0x000fffff;
    // 1 where the mantissa is at or above about sqrt 2: halve it then.
    const uint64_t i = (hx + 0x95f64) & 0x100000;
    const double m = detail::from_bits(((hx | (i ^ 0x3ff00000)) << 32) | (u & 0xffffffffull));
    const uint64_t biased = ((u >> 52) & 0x7ff) + (i >> 20);
    const double k = detail::from_bits(detail::kTwo52Bits | biased) - (detail::kTwo52 + 1023.0);
    const double f = m - 1.0;
    const double hfsq = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (detail::kLg2 + w * (detail::kLg4 + w * detail::kLg6));
    const double t2 =
        z * (detail::kLg1 + w * (detail::kLg3 + w * (detail::kLg5 + w * detail::kLg7)));
    const double r = t2 + t1;
    return s * (hfsq + r) + k * detail::kLn2Lo - hfsq + f + k * detail::kLn2Hi;
}

QMX_VM_INLINE double pow_core(double x, double y) {
    return exp_core(y * log_core(x));
}

// ---- Scalar functions ----

QMX_VM_INLINE double sin(double x) {
    return trig_ok(x) ? sin_core(x) : std::sin(x);
}
QMX_VM_INLINE double cos(double x) {
    return trig_ok(x) ? cos_core(x) : std::cos(x);
}
QMX_VM_INLINE void sincos(double x, double &s, double &c) {
    if (trig_ok(x)) {
        sincos_core(x, s, c);
    } else {
        s = std::sin(x);
        c = std::cos(x);
    }
}
QMX_VM_INLINE double tan(double x) {
    return trig_ok(x) ? tan_core(x) : std::tan(x);
}
QMX_VM_INLINE double atan(double x) {
    return atan_ok(x) ? atan_core(x) : std::atan(x);
}
QMX_VM_INLINE double atan2(double y, double x) {
    return atan2_ok(y, x) ? atan2_core(y, x) : std::atan2(y, x);
}
QMX_VM_INLINE double asin(double x) {
    return asin_ok(x) ? asin_core(x) : std::asin(x);
}
QMX_VM_INLINE double exp(double x) {
    return exp_ok(x) ? exp_core(x) : std::exp(x);
}
QMX_VM_INLINE double log(double x) {
    return log_ok(x) ? log_core(x) : std::log(x);
}
QMX_VM_INLINE double pow(double x, double y) {
    return pow_ok(x, y) ? pow_core(x, y) : std::pow(x, y);
}

// ---- Array forms: out[i] = f(in[i]) for i < m, the same bits as the
// scalar function. The first loop vectorises; the second rarely calls
// anything. `out` must not alias an argument: the second loop reads the
// arguments again. ----

namespace detail {
// One argument: the core over the block, then the scalar function (the C
// library's there) where the argument is outside the core's domain.
template <double (*F)(double), double (*Core)(double), bool (*Ok)(double)>
QMX_VM_INLINE void each(int m, const double *x, double *out) {
    for (int i = 0; i < m; ++i)
        out[i] = Core(x[i]);
    for (int i = 0; i < m; ++i)
        if (!Ok(x[i])) out[i] = F(x[i]);
}
} // namespace detail

QMX_VM_INLINE void sin_n(int m, const double *x, double *out) {
    detail::each<sin, sin_core, trig_ok>(m, x, out);
}
QMX_VM_INLINE void cos_n(int m, const double *x, double *out) {
    detail::each<cos, cos_core, trig_ok>(m, x, out);
}
QMX_VM_INLINE void tan_n(int m, const double *x, double *out) {
    detail::each<tan, tan_core, trig_ok>(m, x, out);
}
QMX_VM_INLINE void atan_n(int m, const double *x, double *out) {
    detail::each<atan, atan_core, atan_ok>(m, x, out);
}
QMX_VM_INLINE void asin_n(int m, const double *x, double *out) {
    detail::each<asin, asin_core, asin_ok>(m, x, out);
}
QMX_VM_INLINE void exp_n(int m, const double *x, double *out) {
    detail::each<exp, exp_core, exp_ok>(m, x, out);
}
QMX_VM_INLINE void log_n(int m, const double *x, double *out) {
    detail::each<log, log_core, log_ok>(m, x, out);
}
QMX_VM_INLINE void sincos_n(int m, const double *x, double *s, double *c) {
    for (int i = 0; i < m; ++i)
        sincos_core(x[i], s[i], c[i]);
    for (int i = 0; i < m; ++i)
        if (!trig_ok(x[i])) sincos(x[i], s[i], c[i]);
}
QMX_VM_INLINE void atan2_n(int m, const double *y, const double *x, double *out) {
    for (int i = 0; i < m; ++i)
        out[i] = atan2_core(y[i], x[i]);
    for (int i = 0; i < m; ++i)
        if (!atan2_ok(y[i], x[i])) out[i] = atan2(y[i], x[i]);
}
QMX_VM_INLINE void pow_n(int m, const double *x, double y, double *out) {
    for (int i = 0; i < m; ++i)
        out[i] = pow_core(x[i], y);
    for (int i = 0; i < m; ++i)
        if (!pow_ok(x[i], y)) out[i] = pow(x[i], y);
}

} // namespace qmx::vm
