// Meteorological formulas: the documented values, the guards on
// out-of-range, missing and non-finite inputs, and the promise that no
// input, however awkward, yields NaN or an infinity.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "calc/calc.h"
#include "testing/fixtures.h"
#include "util/tools.h"

namespace {

constexpr float kMiss = QMX_MISSING_F;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct ValueRow {
    const char *why;
    std::function<float()> call;
    double expected;
    double tol;
};

// The values documented for the formulas (worked examples of the module's
// own description; a few recomputed by hand from the stated formula, as
// marked). Tolerance per row, in the unit of the result.
TEST(CalcDocumentedValues, AgreeWithTheWorkedExamples) {
    const std::vector<ValueRow> rows = {
        {"vapor_pr at 273.15 K (hPa)", [] { return vapor_pr(273.15f); }, 6.103, 0.001},
        {"vapor_pr at the boiling point", [] { return vapor_pr(373.15f); }, 1012.85, 0.01},
        {"temp_vapor_pr of 6.11 hPa", [] { return temp_vapor_pr(6.11f); }, 273.15, 0.01},
        {"mix_ratio of a dew point", [] { return mix_ratio(293.15f, 1000.0f); }, 14.88, 0.01},
        {"mix_ratio of a vapour pressure: 622*10/990", [] { return mix_ratio(10.0f, 1000.0f); },
         6.2828, 0.0001},
        {"spec_hum of a vapour pressure: 622*10/1000", [] { return spec_hum(10.0f, 1000.0f); },
         6.22, 0.0001},
        {"pot_temp at 500 hPa", [] { return pot_temp(273.15f, 500.0f); }, 333.04, 0.01},
        {"temp_on_dryad back to 500 hPa (hand: 333.04/2^0.286)",
         [] { return temp_on_dryad(333.04f, 500.0f); }, 273.15, 0.01},
        {"virt_temp with 10 g/kg: 300*1.00609", [] { return virt_temp(300.0f, 10.0f, 1000.0f); },
         301.827, 0.001},
        {"lcl_pres of a 30/20 C parcel", [] { return lcl_pres(303.15f, 293.15f, 1000.0f); }, 865.2,
         0.1},
        {"lcl_pres of a saturated parcel is about 1000.3, not 1000",
         [] { return lcl_pres(293.15f, 293.15f, 1000.0f); }, 1000.3, 0.05},
        {"eq_pot_temp of a 30/20 C parcel", [] { return eq_pot_temp(303.15f, 293.15f, 1000.0f); },
         347.2, 0.1},
        {"wet_bulb of a 30/20 C parcel (search resolution)",
         [] { return wet_bulb(303.15f, 293.15f, 1000.0f); }, 296.0, 0.05},
        {"dew_temp at 100 percent", [] { return dew_temp(300.0f, 100.0f); }, 300.04, 0.01},
        {"rel_hum of vapour pressures: 100*10/20", [] { return rel_hum(20.0f, 10.0f); }, 50.0,
         1e-5},
        {"rel_hum of equal temperatures", [] { return rel_hum(300.0f, 300.0f); }, 100.0, 1e-5},
        {"interp_temp halfway in ln p", [] { return interp_temp(280, 260, 1000, 500, 707.1f); },
         270.0, 0.01},
        {"wind_chill_temp at 10 m/s", [] { return wind_chill_temp(263.15f, 10.0f); }, 243.56, 0.01},
        {"wind_chill at 10 m/s (W/m2)", [] { return wind_chill(263.15f, 10.0f); }, 1603.5, 0.1},
        {"wind_chill_temp2 at 10 m/s", [] { return wind_chill_temp2(263.15f, 10.0f); }, 252.88,
         0.01},
        {"heat_index at 95 F, 56 percent", [] { return heat_index(308.15f, 298.15f); }, 316.17,
         0.01},
        {"pres_alt of the standard sea-level pressure", [] { return pres_alt(1013.25f); }, 0.0,
         0.01},
        {"pres_alt at 500 hPa", [] { return pres_alt(500.0f); }, 5574.4, 0.1},
        {"pres_alt at 100 hPa (above the tropopause)", [] { return pres_alt(100.0f); }, 16179.7,
         0.1},
        {"sfc_pr_alt at 1000 m", [] { return sfc_pr_alt(1013.25f, 1000.0f); }, 898.75, 0.01},
        {"calc_earth_dist one degree of latitude",
         [] { return calc_earth_dist(40, -105, 41, -105); }, 111.2, 0.01},
        {"calc_earth_dist one degree of longitude on the equator",
         [] { return calc_earth_dist(0, 0, 0, 1); }, 111.2, 0.01},
        {"temp_hum_index at 70 F and 70 F dew point (hand: 38.5+14+17.5)",
         [] { return temp_hum_index(70.0f, 70.0f); }, 70.0, 1e-4},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_NEAR(row.call(), row.expected, row.tol);
    }
}

// Guards and branch boundaries: exact, since the bits are pinned.
TEST(CalcGuards, OutOfRangeInputsGiveTheListedResult) {
    const std::vector<ValueRow> rows = {
        {"vapor_pr of a negative temperature", [] { return vapor_pr(-1.0f); }, kMiss, 0},
        {"vapor_pr below 100 K", [] { return vapor_pr(99.0f); }, 0.0, 0},
        {"vapor_pr of the missing value", [] { return vapor_pr(kMiss); }, kMiss, 0},
        {"temp_vapor_pr of zero", [] { return temp_vapor_pr(0.0f); }, 0.0, 0},
        {"temp_vapor_pr of a negative pressure", [] { return temp_vapor_pr(-5.0f); }, 0.0, 0},
        {"dew_temp with missing humidity", [] { return dew_temp(300.0f, kMiss); }, kMiss, 0},
        {"dew_temp at 0 K", [] { return dew_temp(0.0f, 50.0f); }, kMiss, 0},
        {"rel_hum with a zero dew point", [] { return rel_hum(300.0f, 0.0f); }, kMiss, 0},
        {"mix_ratio of the missing value", [] { return mix_ratio(kMiss, 1000.0f); }, kMiss, 0},
        {"mix_ratio at a missing pressure", [] { return mix_ratio(293.15f, kMiss); }, kMiss, 0},
        {"mix_ratio of zero", [] { return mix_ratio(0.0f, 1000.0f); }, 0.0, 0},
        {"mix_ratio at zero pressure", [] { return mix_ratio(293.15f, 0.0f); }, 0.0, 0},
        {"spec_hum of the missing value", [] { return spec_hum(kMiss, 1000.0f); }, kMiss, 0},
        {"spec_hum of a negative value", [] { return spec_hum(-3.0f, 1000.0f); }, 0.0, 0},
        {"temp_on_mixrat of zero", [] { return temp_on_mixrat(0.0f, 1000.0f); }, 0.0, 0},
        {"pot_temp at zero pressure", [] { return pot_temp(273.15f, 0.0f); }, kMiss, 0},
        {"pot_temp of 0 K", [] { return pot_temp(0.0f, 500.0f); }, kMiss, 0},
        {"temp_on_dryad at zero pressure", [] { return temp_on_dryad(300.0f, 0.0f); }, 0.0, 0},
        {"temp_on_dryad of the missing value", [] { return temp_on_dryad(kMiss, 500.0f); }, 0.0, 0},
        {"virt_temp of dry air is the temperature", [] { return virt_temp(300, 0, 1000); }, 300.0,
         0},
        {"virt_temp of dry air, signed zero", [] { return virt_temp(300, -0.0f, 1000); }, 300.0, 0},
        {"virt_temp of a negative mixing ratio", [] { return virt_temp(300, -1, 1000); }, kMiss, 0},
        {"virt_temp of 0 K", [] { return virt_temp(0, 10, 1000); }, kMiss, 0},
        {"virt_pot_temp of dry air is pot_temp", [] { return virt_pot_temp(273.15f, 0, 500); },
         pot_temp(273.15f, 500.0f), 0},
        {"virt_pot_temp at a negative pressure", [] { return virt_pot_temp(300, 5, -1); }, kMiss,
         0},
        {"thetae_on_satad at zero pressure", [] { return thetae_on_satad(300, 0); }, 0.0, 0},
        {"temp_on_satad above 2000 hPa", [] { return temp_on_satad(340.0f, 2500.0f); }, kMiss, 0},
        {"temp_on_satad of a zero thetae", [] { return temp_on_satad(0.0f, 800.0f); }, kMiss, 0},
        {"lcl_pres above 1100 hPa", [] { return lcl_pres(303.15f, 293.15f, 1200.0f); }, kMiss, 0},
        {"lcl_pres of a dew point of 100 K", [] { return lcl_pres(303.15f, 100.0f, 1000); }, kMiss,
         0},
        {"lcl_pres at zero pressure", [] { return lcl_pres(303.15f, 293.15f, 0.0f); }, kMiss, 0},
        {"eq_pot_temp of a zero dew point is pot_temp",
         [] { return eq_pot_temp(303.15f, 0.0f, 850.0f); }, pot_temp(303.15f, 850.0f), 0},
        {"eq_pot_temp of a negative dew point", [] { return eq_pot_temp(303.15f, -1, 1000); },
         kMiss, 0},
        {"wet_bulb of a zero dew point", [] { return wet_bulb(303.15f, 0.0f, 1000.0f); }, 0.0, 0},
        {"wet_bulb of 0 K", [] { return wet_bulb(0.0f, 290.0f, 1000.0f); }, kMiss, 0},
        {"wet_bulb_pot_temp of a zero dew point", [] { return wet_bulb_pot_temp(303, 0, 900); },
         0.0, 0},
        {"interp_temp with a missing first temperature",
         [] { return interp_temp(kMiss, 260, 1000, 500, 700); }, 260.0, 0},
        {"interp_temp with a missing second temperature",
         [] { return interp_temp(280, kMiss, 1000, 500, 700); }, 280.0, 0},
        {"interp_temp at a zero pressure", [] { return interp_temp(280, 260, 0, 500, 700); }, kMiss,
         0},
        {"wind_chill_temp in calm air", [] { return wind_chill_temp(263.15f, 1.0f); }, 263.15f, 0},
        {"wind_chill_temp above the skin temperature", [] { return wind_chill_temp(307, 10); },
         307.0, 0},
        {"wind_chill_temp of a negative wind", [] { return wind_chill_temp(263, -1); }, kMiss, 0},
        {"wind_chill_temp2 never above the temperature", [] { return wind_chill_temp2(290, 0); },
         290.0, 0},
        {"wind_chill_temp2 of a negative temperature", [] { return wind_chill_temp2(-1, 5); },
         kMiss, 0},
        {"wind_chill of a negative wind", [] { return wind_chill(263, -1); }, kMiss, 0},
        {"heat_index with the dew point above the temperature",
         [] { return heat_index(300.0f, 301.0f); }, kMiss, 0},
        {"heat_index of a negative dew point", [] { return heat_index(300.0f, -1.0f); }, kMiss, 0},
        {"humiture of a negative temperature", [] { return humiture(-1.0f, 280.0f); }, kMiss, 0},
        {"humiture of dry air is the temperature", [] { return humiture(300.0f, 280.0f); }, 300.0,
         0},
        {"temp_hum_index of a negative value", [] { return temp_hum_index(-1, 50); }, kMiss, 0},
        {"sfc_pr_alt of a zero altimeter setting", [] { return sfc_pr_alt(0, 100); }, kMiss, 0},
        {"sfc_pr_alt at a missing elevation", [] { return sfc_pr_alt(1013, kMiss); }, kMiss, 0},
        {"sfc_pr_alt at sea level", [] { return sfc_pr_alt(1013.25f, 0); }, 1013.25f, 0},
        {"calc_earth_dist of a point with itself", [] { return calc_earth_dist(0, 0, 0, 0); }, 0.0,
         0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.call(), static_cast<float>(row.expected));
    }
}

// The halving search and the convergence loop stay within their bounds: the
// clamp boundaries of relative humidity and the extreme parcels that drive
// the iterations far from their solution.
TEST(CalcGuards, HumidityIsClampedToTwoToHundredPercent) {
    EXPECT_EQ(dew_temp(300.0f, 150.0f), dew_temp(300.0f, 100.0f));
    EXPECT_EQ(dew_temp(300.0f, 1.0f), dew_temp(300.0f, 2.0f));
    EXPECT_EQ(dew_temp(300.0f, -50.0f), dew_temp(300.0f, 2.0f));
    EXPECT_LT(dew_temp(300.0f, 2.0f), dew_temp(300.0f, 3.0f));
}

TEST(CalcIterations, ExtremeParcelsEndWithinTheSearchRange) {
    // The halving search starts at 253.16 K and moves at most 60+30+...
    // (just under 120 K) either way.
    for (float thetae : {1.0f, 200.0f, 5000.0f, 3.0e38f}) {
        for (float p : {1.0f, 100.0f, 1000.0f, 2000.0f}) {
            const float t = temp_on_satad(thetae, p);
            EXPECT_GT(t, 133.16f) << thetae << " " << p;
            EXPECT_LT(t, 373.16f) << thetae << " " << p;
        }
    }
    // Very dry and supersaturated parcels: eight updates at most, a finite
    // pressure whatever the distance from the condensation level.
    const float dry = lcl_pres(320.0f, 200.0f, 1000.0f);
    EXPECT_GT(dry, 0.0f);
    EXPECT_LT(dry, 1000.0f);
    const float wet = lcl_pres(290.0f, 310.0f, 1000.0f);
    EXPECT_TRUE(std::isfinite(wet));
    EXPECT_GT(wet, 1000.0f);
}

// Where neither iteration converges, the result is the last of exactly as
// many steps as allowed (hand iteration of the stated updates).
TEST(CalcIterations, StopAfterTheirLastAllowedStep) {
    // thetae of 1 K lies below every dry adiabat: each of the 12 halving
    // steps moves down, 253.16 - 120 (1 - 2^-12) = 133.1893 (11 steps would
    // give 133.2186, 13 steps 133.1746).
    EXPECT_NEAR(temp_on_satad(1.0f, 1000.0f), 133.1893, 0.005);
    // A 150 K dew point under 300 K air is still 0.1 K off its mixing-ratio
    // line after 8 updates P = P 2^(0.02 d): 1000, 107.12, 72.85, 61.15,
    // 56.02, 53.53, 52.25, 51.58, 51.227 (a 9th update would give 51.036).
    EXPECT_NEAR(lcl_pres(300.0f, 150.0f, 1000.0f), 51.227, 0.02);
}

// Inputs that pass the guards but leave a formula undefined give the missing
// value, not NaN or an infinity.
TEST(CalcGuards, UndefinedFormulasGiveMissing) {
    const std::vector<ValueRow> rows = {
        {"pres_alt of zero pressure: ln of infinity", [] { return pres_alt(0.0f); }, kMiss, 0},
        {"pres_alt of a negative pressure", [] { return pres_alt(-10.0f); }, kMiss, 0},
        {"interp_temp between equal pressures", [] { return interp_temp(280, 260, 500, 500, 700); },
         kMiss, 0},
        {"interp_temp at a zero target pressure",
         [] { return interp_temp(280, 260, 1000, 500, 0); }, kMiss, 0},
        {"virt_pot_temp at zero pressure", [] { return virt_pot_temp(300, 5, 0); }, kMiss, 0},
        {"mix_ratio of a vapour pressure equal to the pressure", [] { return mix_ratio(50, 50); },
         kMiss, 0},
        {"rel_hum against 0 hPa saturation pressure", [] { return rel_hum(50.0f, 300.0f); }, kMiss,
         0},
        {"heat_index below 100 K: no saturation pressure", [] { return heat_index(90, 80); }, kMiss,
         0},
        // A parcel without a condensation level has no equivalent potential
        // temperature: the composition would otherwise report 0 K.
        {"eq_pot_temp above 1100 hPa", [] { return eq_pot_temp(303.15f, 293.15f, 1200.0f); }, kMiss,
         0},
        {"eq_pot_temp at zero pressure", [] { return eq_pot_temp(303.15f, 293.15f, 0.0f); }, kMiss,
         0},
        {"wet_bulb above 1100 hPa", [] { return wet_bulb(303.15f, 293.15f, 1200.0f); }, kMiss, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.call(), static_cast<float>(row.expected));
    }
}

TEST(CalcGuards, NonFiniteInputsGiveMissing) {
    for (float bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(vapor_pr(bad), kMiss);
        EXPECT_EQ(temp_vapor_pr(bad), kMiss);
        EXPECT_EQ(dew_temp(300, bad), kMiss);
        EXPECT_EQ(mix_ratio(bad, 1000), kMiss);
        EXPECT_EQ(pot_temp(bad, 500), kMiss);
        EXPECT_EQ(pot_temp(273.15f, bad), kMiss);
        EXPECT_EQ(temp_on_satad(bad, 800), kMiss);
        EXPECT_EQ(lcl_pres(303, bad, 1000), kMiss);
        EXPECT_EQ(eq_pot_temp(303, 293, bad), kMiss);
        EXPECT_EQ(wet_bulb(bad, 293, 1000), kMiss);
        EXPECT_EQ(interp_temp(bad, 260, 1000, 500, 700), kMiss);
        EXPECT_EQ(interp_temp(280, 260, 1000, 500, bad), kMiss);
        EXPECT_EQ(wind_chill_temp2(263, bad), kMiss);
        EXPECT_EQ(heat_index(bad, 290), kMiss);
        EXPECT_EQ(pres_alt(bad), kMiss);
        EXPECT_EQ(calc_earth_dist(bad, 0, 10, 10), kMiss);
        EXPECT_EQ(calc_earth_dist(0, 0, 10, bad), kMiss);
    }
}

// Every function on a grid of awkward values (signs, zero, the branch
// thresholds, missing, extremes, NaN, infinities): never NaN, never infinite.
TEST(CalcGuards, NoInputYieldsNaNOrInfinity) {
    const std::vector<float> v = {-kInf,  kMiss,  -1.0f,  -0.0f,  0.0f,    1e-30f,  0.5f,
                                  50.0f,  99.9f,  100.0f, 100.1f, 150.0f,  273.15f, 306.2f,
                                  1000.f, 1100.f, 2000.f, 2500.f, 3.0e38f, kInf,    kNaN};
    const auto finite = [](float r) { return std::isfinite(r); };
    using F1 = float (*)(float);
    using F2 = float (*)(float, float);
    using F3 = float (*)(float, float, float);
    const F1 f1[] = {vapor_pr, temp_vapor_pr, pres_alt};
    const F2 f2[] = {dew_temp,       rel_hum,         mix_ratio,        spec_hum,
                     temp_on_mixrat, pot_temp,        temp_on_dryad,    thetae_on_satad,
                     temp_on_satad,  wind_chill_temp, wind_chill_temp2, wind_chill,
                     heat_index,     humiture,        temp_hum_index,   sfc_pr_alt};
    const F3 f3[] = {virt_temp,   virt_pot_temp, lcl_pres,          lcl_temp,
                     eq_pot_temp, wet_bulb,      wet_bulb_pot_temp, conv_temp};
    for (float a : v) {
        for (const F1 f : f1)
            EXPECT_TRUE(finite(f(a))) << a;
        for (float b : v) {
            for (const F2 f : f2)
                EXPECT_TRUE(finite(f(a, b))) << a << " " << b;
            for (float c : v) {
                for (const F3 f : f3)
                    EXPECT_TRUE(finite(f(a, b, c))) << a << " " << b << " " << c;
            }
        }
    }
    const std::vector<float> w = {kMiss, -1.0f, 0.0f, 1.0f, 90.0f, 180.0f, 500.0f, kInf, kNaN};
    for (float a : w)
        for (float b : w)
            for (float c : w)
                for (float d : w) {
                    EXPECT_TRUE(finite(calc_earth_dist(a, b, c, d)));
                    EXPECT_TRUE(finite(interp_temp(a, b, c, d, 700.0f)));
                    EXPECT_TRUE(finite(interp_temp(280.0f, a, b, c, d)));
                }
}

// Identical and nearly identical points: the cosine of the central angle can
// round past 1, which must give 0 km, not NaN.
TEST(CalcEarthDist, EqualPointsAreZeroApart) {
    const float pts[][2] = {{39.77f, -104.87f}, {-33.95f, 151.18f}, {89.99f, 0.0f},
                            {0.1f, 0.1f},       {45.0f, 10.0f},     {-90.0f, 180.0f}};
    for (const auto &p : pts) {
        SCOPED_TRACE(p[0]);
        EXPECT_EQ(calc_earth_dist(p[0], p[1], p[0], p[1]), 0.0f);
    }
    // Longitudes ±180 and ±540 name one meridian.
    EXPECT_NEAR(calc_earth_dist(10.0f, 180.0f, 10.0f, -180.0f), 0.0, 0.01);
    EXPECT_NEAR(calc_earth_dist(10.0f, 540.0f, 10.0f, 180.0f), 0.0, 0.01);
}

// Decisions where the formulas' units were open, and the mended calm and
// warm cases of the wind-chill heat loss.
TEST(CalcComfort, WindChillHeatLossIsAHeatLoss) {
    // At or above the 33 C skin temperature nothing is lost to the wind.
    EXPECT_EQ(wind_chill(307.0f, 10.0f), 0.0f);
    // Below 2 m/s the index is taken at its calm limit of 2 m/s, continuous
    // with the formula: (10*sqrt(2) + 10.45 - 2) * 1.1627 * 43 = 1129.5.
    EXPECT_NEAR(wind_chill(263.15f, 1.0f), 1129.5, 0.1);
    EXPECT_EQ(wind_chill(263.15f, 0.0f), wind_chill(263.15f, 2.0f));
    // Above 26 m/s the index stays at its 26 m/s value.
    EXPECT_EQ(wind_chill(263.15f, 40.0f), wind_chill(263.15f, 26.0f));
    EXPECT_EQ(wind_chill_temp(263.15f, 40.0f), wind_chill_temp(263.15f, 26.0f));
}

TEST(CalcComfort, HumitureIsInKelvinOnBothBranches) {
    // The vapour pressure over water reaches 21 hPa near 291.45 K (18.3 C).
    // Just below it the result is the temperature; just above it the
    // Fahrenheit excess (e - 21) converted to kelvin is added, so the two
    // branches meet.
    const float below = humiture(300.0f, 291.4f);
    const float above = humiture(300.0f, 291.5f);
    EXPECT_EQ(below, 300.0f);
    EXPECT_GT(above, 300.0f);
    EXPECT_LT(above, 300.05f);
}

// The array forms against the per-value functions, bit for bit, over
// values that reach every guard (missing, NaN, infinities, zero, negative,
// the 100 boundary between vapour pressures and temperatures, pressures
// beyond the ranges) mixed with ordinary ones, out of place and in place.
template <size_t K, typename One, typename Many>
void check_array_form(const char *why, One one, Many many) {
    SCOPED_TRACE(why);
    const std::vector<float> pool = {kMiss,   kNaN,    kInf,   -kInf,  -1.0f,   0.0f,    2.0f,
                                     50.0f,   99.9f,   100.0f, 100.1f, 226.32f, 263.15f, 273.15f,
                                     293.15f, 306.15f, 310.0f, 850.0f, 1000.0f, 1100.5f, 2500.0f};
    constexpr size_t n = 3000;
    std::mt19937 gen(12345);
    std::uniform_int_distribution<size_t> pick(0, 2 * pool.size());
    std::uniform_real_distribution<float> any(-20.0f, 1200.0f);
    std::array<std::vector<float>, K> in;
    for (auto &col : in) {
        col.resize(n);
        for (float &v : col) {
            const size_t k = pick(gen);
            v = k < pool.size() ? pool[k] : any(gen);
        }
    }
    std::vector<float> out(n);
    auto call_many = [&](float *dst) {
        std::apply([&](auto &...col) { many(n, col.data()..., dst); }, in);
    };
    call_many(out.data());
    for (size_t i = 0; i < n; ++i) {
        const float want = std::apply([&](auto &...col) { return one(col[i]...); }, in);
        ASSERT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(want)) << "row " << i;
    }
    // In place: the result overwrites the first argument.
    const std::vector<float> first = in[0];
    std::apply(
        [&](auto &col0, auto &...rest) { many(n, col0.data(), rest.data()..., col0.data()); }, in);
    EXPECT_EQ(0, std::memcmp(in[0].data(), out.data(), n * sizeof(float)));
    in[0] = first;
    // Nothing for n = 0 or a null pointer.
    float untouched = 1.5f;
    std::apply([&](auto &...col) { many(0, col.data()..., &untouched); }, in);
    std::apply([&](auto &...col) { many(1, col.data()..., nullptr); }, in);
    EXPECT_EQ(untouched, 1.5f);
}

TEST(CalcArrays, EveryArrayFormMatchesItsFunctionBitForBit) {
    check_array_form<1>("vapor_pr", vapor_pr, vapor_pr_array);
    check_array_form<1>("temp_vapor_pr", temp_vapor_pr, temp_vapor_pr_array);
    check_array_form<2>("dew_temp", dew_temp, dew_temp_array);
    check_array_form<2>("rel_hum", rel_hum, rel_hum_array);
    check_array_form<2>("mix_ratio", mix_ratio, mix_ratio_array);
    check_array_form<2>("spec_hum", spec_hum, spec_hum_array);
    check_array_form<2>("temp_on_mixrat", temp_on_mixrat, temp_on_mixrat_array);
    check_array_form<2>("pot_temp", pot_temp, pot_temp_array);
    check_array_form<2>("temp_on_dryad", temp_on_dryad, temp_on_dryad_array);
    check_array_form<3>("virt_temp", virt_temp, virt_temp_array);
    check_array_form<3>("virt_pot_temp", virt_pot_temp, virt_pot_temp_array);
    check_array_form<2>("thetae_on_satad", thetae_on_satad, thetae_on_satad_array);
    check_array_form<2>("temp_on_satad", temp_on_satad, temp_on_satad_array);
    check_array_form<3>("lcl_pres", lcl_pres, lcl_pres_array);
    check_array_form<3>("lcl_temp", lcl_temp, lcl_temp_array);
    check_array_form<3>("eq_pot_temp", eq_pot_temp, eq_pot_temp_array);
    check_array_form<3>("wet_bulb", wet_bulb, wet_bulb_array);
    check_array_form<3>("wet_bulb_pot_temp", wet_bulb_pot_temp, wet_bulb_pot_temp_array);
    check_array_form<3>("conv_temp", conv_temp, conv_temp_array);
    check_array_form<5>("interp_temp", interp_temp, interp_temp_array);
    check_array_form<2>("wind_chill_temp", wind_chill_temp, wind_chill_temp_array);
    check_array_form<2>("wind_chill_temp2", wind_chill_temp2, wind_chill_temp2_array);
    check_array_form<2>("wind_chill", wind_chill, wind_chill_array);
    check_array_form<2>("heat_index", heat_index, heat_index_array);
    check_array_form<2>("humiture", humiture, humiture_array);
    check_array_form<2>("temp_hum_index", temp_hum_index, temp_hum_index_array);
    check_array_form<2>("sfc_pr_alt", sfc_pr_alt, sfc_pr_alt_array);
    check_array_form<1>("pres_alt", pres_alt, pres_alt_array);
    check_array_form<4>("calc_earth_dist", calc_earth_dist, calc_earth_dist_array);
}

// Large arrays are split across threads: the bits are those of the
// per-value function whatever the number of threads, with a length that
// leaves the last part short of a whole grain.
TEST(CalcArrays, LargeArraysGiveTheSameBitsOnAnyNumberOfThreads) {
    constexpr size_t n = 3 * 65536 + 7;
    std::mt19937 gen(2024);
    std::uniform_real_distribution<float> temp(180.0f, 330.0f);
    std::uniform_real_distribution<float> pres(50.0f, 1100.0f);
    std::uniform_real_distribution<float> rh(0.0f, 110.0f);
    std::vector<float> t(n), p(n), h(n);
    for (size_t i = 0; i < n; ++i) {
        t[i] = temp(gen);
        p[i] = pres(gen);
        h[i] = rh(gen);
    }
    t[n / 2] = kMiss;
    p[n - 1] = kNaN;
    struct Row {
        const char *why;
        float (*one)(float, float);
        void (*many)(size_t, const float *, const float *, float *);
        const std::vector<float> &b;
    };
    const Row rows[] = {
        {"pot_temp", pot_temp, pot_temp_array, p},
        {"dew_temp", dew_temp, dew_temp_array, h},
        {"thetae_on_satad", thetae_on_satad, thetae_on_satad_array, p},
    };
    for (const Row &r : rows) {
        for (const char *threads : {"1", "2", "5"}) {
            SCOPED_TRACE(std::string(r.why) + " on " + threads + " threads");
            const qmxtest::EnvGuard guard("QMX_THREADS", threads);
            std::vector<float> out(n);
            r.many(n, t.data(), r.b.data(), out.data());
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(std::bit_cast<uint32_t>(out[i]),
                          std::bit_cast<uint32_t>(r.one(t[i], r.b[i])))
                    << "value " << i;
        }
    }
}

} // namespace
