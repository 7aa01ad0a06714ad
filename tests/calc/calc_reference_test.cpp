// Meteorological formulas against independent references on realistic
// soundings and surface observations. Each reference value was computed by
// hand from the textbook formula named in its table (not from this
// library); each table states its tolerance, which is what the library's
// rounded constants and approximations allow against that reference.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/calc.h"

namespace {

// A sounding: 30/20 C at 1000 hPa up to the stratosphere (K, hPa).
struct Level {
    float p;
    float t;
    float td;
    double theta; // Poisson's equation with kappa = 0.2854 (Bolton 1980)
    double w;     // 621.97 e/(p - e), e from Bolton (1980) eq. 10 (g/kg)
};
const Level kSounding[] = {
    {1000.0f, 303.15f, 293.15f, 303.150, 14.8829}, {925.0f, 297.15f, 291.15f, 303.836, 14.1851},
    {850.0f, 290.15f, 283.15f, 303.925, 9.1111},   {700.0f, 280.15f, 268.15f, 310.170, 3.7723},
    {500.0f, 261.15f, 243.15f, 318.276, 0.6355},   {300.0f, 233.15f, 218.15f, 328.749, 0.0731},
    {200.0f, 218.15f, 0.0f, 345.336, 0.0},         {100.0f, 205.15f, 0.0f, 395.796, 0.0},
};

// Potential temperature. Tolerance: the exponent 0.286 against 0.2854
// changes theta by theta * 0.0006 * ln(1000/p); allowed 0.0007 of that
// plus 0.02 K.
TEST(CalcReference, PotentialTemperatureFollowsPoisson) {
    for (const auto &lv : kSounding) {
        SCOPED_TRACE(lv.p);
        const double tol = lv.theta * 0.0007 * std::log(1000.0 / lv.p) + 0.02;
        EXPECT_NEAR(pot_temp(lv.t, lv.p), lv.theta, tol);
        EXPECT_NEAR(temp_on_dryad(pot_temp(lv.t, lv.p), lv.p), lv.t, 0.01); // round trip
    }
}

// Mixing ratio of the dew point. Tolerance 0.5 percent: the saturation
// pressure formula and Bolton's differ by up to 0.4 percent at -30 C.
TEST(CalcReference, MixingRatioFollowsBolton) {
    for (const auto &lv : kSounding) {
        if (lv.td == 0.0f) continue;
        SCOPED_TRACE(lv.p);
        EXPECT_NEAR(mix_ratio(lv.td, lv.p), lv.w, 0.005 * lv.w);
        // The mixing-ratio line through the dew point returns to it.
        EXPECT_NEAR(temp_on_mixrat(mix_ratio(lv.td, lv.p), lv.p), lv.td, 0.05);
    }
}

// Saturation vapour pressure against the Goff-Gratch equation (WMO 1966
// form, steam point 373.16 K, 1013.246 hPa). Tolerance 0.02 percent.
TEST(CalcReference, VapourPressureFollowsGoffGratch) {
    struct Row {
        float t;
        double e;
    };
    const Row rows[] = {{233.15f, 0.1889},  {253.15f, 1.2529},   {273.15f, 6.1034},
                        {283.15f, 12.2641}, {293.15f, 23.3585},  {303.15f, 42.4060},
                        {313.15f, 73.7381}, {373.15f, 1012.8844}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.t);
        EXPECT_NEAR(vapor_pr(r.t), r.e, 0.0002 * r.e + 1e-4);
    }
}

// The inverse relations against the Goff-Gratch equation solved for the
// temperature by bisection. Tolerance 0.06 K: the inverse fit is good to
// about 0.04 K.
TEST(CalcReference, InverseVapourPressureAndDewPoint) {
    struct Inverse {
        float e;
        double t;
    };
    const Inverse inv[] = {{1.0f, 250.5647},   {6.11f, 273.1650}, {10.0f, 280.1407},
                           {23.37f, 293.1580}, {42.4f, 303.1475}, {100.0f, 318.9858}};
    for (const auto &r : inv) {
        SCOPED_TRACE(r.e);
        EXPECT_NEAR(temp_vapor_pr(r.e), r.t, 0.06);
    }
    struct Dew {
        const char *why;
        float t;
        float rh;
        double td;
    };
    const Dew dew[] = {
        {"warm afternoon, 50 percent", 300.0f, 50.0f, 288.7106},
        {"humid evening, 80 percent", 293.15f, 80.0f, 289.5971},
        {"freezing, 30 percent", 273.15f, 30.0f, 257.6380},
        {"desert, 20 percent", 310.0f, 20.0f, 283.3669},
        {"winter fog, 90 percent", 263.15f, 90.0f, 261.8244},
    };
    for (const auto &r : dew) {
        SCOPED_TRACE(r.why);
        EXPECT_NEAR(dew_temp(r.t, r.rh), r.td, 0.06);
    }
    // Relative humidity 100 e(Td)/e(T), Goff-Gratch; tolerance 0.02
    // percentage points.
    struct Rh {
        float t;
        float td;
        double rh;
    };
    const Rh rh[] = {{303.15f, 293.15f, 55.0830},
                     {298.15f, 275.15f, 22.2726},
                     {263.15f, 258.15f, 66.7799},
                     {315.15f, 268.15f, 5.1379}};
    for (const auto &r : rh) {
        SCOPED_TRACE(r.t);
        EXPECT_NEAR(rel_hum(r.t, r.td), r.rh, 0.02);
    }
}

// Specific humidity: exact q = 621.97 e / (p - 0.378 e) with Bolton's e.
// The formula's 622 e / p leaves out 0.378 e / p (about 0.9 percent at
// 1000 hPa and 20 C): tolerance 1.5 percent.
TEST(CalcReference, SpecificHumidityWithinItsApproximation) {
    EXPECT_NEAR(spec_hum(293.15f, 1000.0f), 14.6647, 0.015 * 14.6647);
    EXPECT_NEAR(spec_hum(283.15f, 850.0f), 9.0288, 0.015 * 9.0288);
}

// Virtual temperature: exact T (1 + w/0.62197) / (1 + w) with w in kg/kg.
// The linear factor 0.609 is good to 0.05 K here.
TEST(CalcReference, VirtualTemperatureFollowsTheExactForm) {
    EXPECT_NEAR(virt_temp(300.0f, 10.0f, 1000.0f), 301.8053, 0.05);
    EXPECT_NEAR(virt_temp(303.15f, 14.88f, 1000.0f), 305.8515, 0.05);
    EXPECT_NEAR(virt_temp(280.0f, 3.0f, 700.0f), 280.5090, 0.05);
    // A dew point in place of the mixing ratio (Bolton's w of 20 C at 1000).
    EXPECT_NEAR(virt_temp(303.15f, 293.15f, 1000.0f), 305.8520, 0.05);
    EXPECT_NEAR(virt_pot_temp(303.15f, 293.15f, 1000.0f), 305.8520, 0.05);
}

// Parcels at the surface and aloft against Bolton (1980): LCL temperature
// eq. 15, LCL pressure by Poisson with kappa (1 - 0.28e-3 w), equivalent
// potential temperature eq. 43, wet-bulb and wet-bulb potential temperature
// where the saturated eq. 43 equals the parcel's (solved by bisection).
// Tolerances: LCL 2 hPa and 0.1 K; thetae 0.5 K (the formula's single
// latent-heat term); wet-bulb 0.1 K (the search's last step is 0.03 K).
struct Parcel {
    const char *why;
    float p;
    float t;
    float td;
    double tl;
    double pl;
    double thetae;
    double tw;
    double thw;
};
const Parcel kParcels[] = {
    {"30/20 C at 1000 hPa", 1000, 303.15f, 293.15f, 290.815, 864.02, 347.521, 296.026, 296.026},
    {"Denver afternoon", 840, 298.15f, 275.15f, 270.434, 596.47, 330.272, 284.976, 291.724},
    {"Miami summer", 1012, 305.15f, 297.15f, 295.234, 900.83, 360.694, 299.175, 298.773},
    {"Chicago winter", 1020, 263.15f, 258.15f, 257.175, 941.10, 264.934, 262.041, 260.856},
    {"Phoenix, dry", 970, 315.15f, 268.15f, 259.437, 490.37, 327.098, 289.651, 290.825},
    {"Gulf coast, humid", 1005, 300.15f, 297.15f, 296.422, 961.71, 355.611, 297.931, 297.760},
    {"850 hPa", 850, 290.15f, 283.15f, 281.586, 765.09, 331.421, 285.798, 292.041},
    {"700 hPa", 700, 280.15f, 268.15f, 265.715, 581.45, 322.298, 274.451, 289.390},
    {"500 hPa", 500, 261.15f, 243.15f, 240.075, 372.31, 320.605, 257.061, 288.861},
};

TEST(CalcReference, LiftingCondensationLevelFollowsBolton) {
    for (const auto &r : kParcels) {
        SCOPED_TRACE(r.why);
        const float pl = lcl_pres(r.t, r.td, r.p);
        EXPECT_NEAR(pl, r.pl, 2.0);
        EXPECT_NEAR(lcl_temp(r.t, r.p, pl), r.tl, 0.1);
    }
}

TEST(CalcReference, EquivalentPotentialTemperatureFollowsBolton) {
    for (const auto &r : kParcels) {
        SCOPED_TRACE(r.why);
        EXPECT_NEAR(eq_pot_temp(r.t, r.td, r.p), r.thetae, 0.5);
    }
}

TEST(CalcReference, WetBulbFollowsTheSaturatedAdiabat) {
    for (const auto &r : kParcels) {
        SCOPED_TRACE(r.why);
        EXPECT_NEAR(wet_bulb(r.t, r.td, r.p), r.tw, 0.1);
        EXPECT_NEAR(wet_bulb_pot_temp(r.t, r.td, r.p), r.thw, 0.1);
        // Normand's rule: dew point <= wet bulb <= temperature.
        const float tw = wet_bulb(r.t, r.td, r.p);
        EXPECT_LE(r.td - 0.05f, tw);
        EXPECT_LE(tw, r.t + 0.05f);
    }
}

// The saturated adiabat and its inverse: temp_on_satad undoes
// thetae_on_satad to the search's resolution (last step 120/2^12 K).
TEST(CalcReference, SaturatedAdiabatRoundTrip) {
    const float ts[] = {243.15f, 263.15f, 283.15f, 293.15f, 303.15f};
    const float ps[] = {1000.0f, 850.0f, 700.0f, 500.0f};
    for (float p : ps) {
        for (float t : ts) {
            SCOPED_TRACE(testing::Message() << t << " K at " << p << " hPa");
            EXPECT_NEAR(temp_on_satad(thetae_on_satad(t, p), p), t, 0.05);
        }
    }
}

// Convective temperature: the mixing-ratio line of a 10 C dew point at
// 850 hPa (where the temperature is 10 C), dry-adiabatically to 1000 hPa:
// 283.15 (1000/850)^0.2854 = 296.593 K. Tolerance 0.15 K (exponent and
// inverse vapour-pressure fit).
TEST(CalcReference, ConvectiveTemperature) {
    const float w = mix_ratio(283.15f, 850.0f);
    EXPECT_NEAR(conv_temp(w, 850.0f, 1000.0f), 296.593, 0.15);
}

// Log-pressure interpolation: linear in ln p by hand.
TEST(CalcReference, InterpolationIsLinearInLogPressure) {
    struct Row {
        float t1, t2, p1, p2, p;
        double t;
    };
    const Row rows[] = {
        {280, 260, 1000, 500, 1000, 280.0},  // at p1
        {280, 260, 1000, 500, 500, 260.0},   // at p2
        {290, 270, 850, 700, 775, 280.4846}, // 0.47577 of the way in ln p
        {250, 220, 500, 300, 200, 196.1877}, // extrapolated: 1.79374 of the way
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.p);
        EXPECT_NEAR(interp_temp(r.t1, r.t2, r.p1, r.p2, r.p), r.t, 0.01);
    }
}

// Wind chill. The 2001 index (NWS; Osczevski and Bluestein 2005) in C and
// km/h: 13.12 + 0.6215 T - 11.37 V^0.16 + 0.3965 T V^0.16, never above the
// air temperature; tolerance 0.1 K (coefficients converted to m/s).
// The Siple and Passel (1945) index (10 sqrt(V) + 10.45 - V)(33 - T)
// kcal/(m^2 h), its temperature 33 - index/22.034 C; tolerance 0.02 K and
// 0.1 W/m^2.
TEST(CalcReference, WindChillFollowsTheNwsAndSipleIndices) {
    struct Nws {
        float t, v;
        double wct;
    };
    const Nws nws[] = {{263.15f, 10, 252.847}, {253.15f, 5, 243.192},  {268.15f, 15, 257.884},
                       {273.15f, 3, 269.632},  {243.15f, 20, 221.506}, {283.15f, 8, 279.808}};
    for (const auto &r : nws) {
        SCOPED_TRACE(testing::Message() << r.t << " K, " << r.v << " m/s");
        EXPECT_NEAR(wind_chill_temp2(r.t, r.v), r.wct, 0.1);
    }
    struct Siple {
        float t, v;
        double loss, eqt;
    };
    const Siple siple[] = {{263.15f, 10, 1603.514, 243.559},
                           {253.15f, 5, 1713.780, 239.255},
                           {268.15f, 15, 1510.154, 247.203},
                           {243.15f, 30, 2595.998, 204.819}, // wind above the 26 m/s limit
                           {283.15f, 8, 821.899, 274.068}};
    for (const auto &r : siple) {
        SCOPED_TRACE(testing::Message() << r.t << " K, " << r.v << " m/s");
        EXPECT_NEAR(wind_chill(r.t, r.v), r.loss, 0.1);
        EXPECT_NEAR(wind_chill_temp(r.t, r.v), r.eqt, 0.02);
    }
}

// Heat index against the NWS (Rothfusz 1990) regression with the humidity
// from Bolton's vapour pressure. The two regressions agree to about 1 F;
// tolerance 0.75 K (1.3 F, the stated error of the NWS fit).
TEST(CalcReference, HeatIndexFollowsTheNwsRegression) {
    struct Row {
        const char *why;
        float t, td;
        double hi;
    };
    const Row rows[] = {
        {"95 F, 56 percent", 308.15f, 298.15f, 316.452},
        {"89.6 F, 63 percent", 305.15f, 297.15f, 311.058},
        {"98.6 F, 42 percent", 310.15f, 295.15f, 315.203},
        {"86 F, 55 percent", 303.15f, 293.15f, 305.046},
        {"80.6 F, 84 percent", 300.15f, 297.15f, 303.242},
        {"104 F, 23 percent", 313.15f, 288.15f, 313.525},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_NEAR(heat_index(r.t, r.td), r.hi, 0.75);
    }
    // Mild air stays on the first estimate 60.8 + 1.2 (TF - 68) + 0.0936 RH:
    // 20 C, dew point 10 C (RH 52.50 percent by Goff-Gratch) gives 65.71 F.
    EXPECT_NEAR(heat_index(293.15f, 283.15f), 291.880, 0.01);
}

// Humiture: the Fahrenheit form TF + (e - 21), with e by Goff-Gratch,
// expressed in kelvin. Tolerance 0.01 K.
TEST(CalcReference, HumitureFollowsItsFahrenheitForm) {
    EXPECT_NEAR(humiture(308.15f, 298.15f), 314.068, 0.01);
    EXPECT_NEAR(humiture(305.15f, 297.15f), 310.046, 0.01);
}

// Pressure altitude against the U.S. Standard Atmosphere 1976 (g0 =
// 9.80665, R = 287.053, 6.5 K/km to 11 km, then isothermal at 216.65 K).
// Tolerance 1 m.
TEST(CalcReference, PressureAltitudeFollowsTheStandardAtmosphere) {
    struct Row {
        float p;
        double h;
    };
    const Row rows[] = {{1013.25f, 0.0},    {850.0f, 1457.30},  {700.0f, 3012.18},
                        {500.0f, 5574.43},  {300.0f, 9163.95},  {250.0f, 10362.94},
                        {200.0f, 11784.04}, {100.0f, 16179.71}, {50.0f, 20575.39}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.p);
        EXPECT_NEAR(pres_alt(r.p), r.h, 1.0);
    }
}

// Station pressure from the altimeter setting, by the standard relation
// p = A ((288.15 - 0.0065 H) / 288.15)^5.25588. Tolerance 0.05 hPa.
TEST(CalcReference, StationPressureFromAltimeterSetting) {
    struct Row {
        const char *why;
        float alt, z;
        double p;
    };
    const Row rows[] = {
        {"standard, 1000 m", 1013.25f, 1000.0f, 898.746},
        {"standard, Denver 1611 m", 1013.25f, 1611.0f, 834.106},
        {"high, 300 m", 1020.0f, 300.0f, 984.239},
        {"low, sea level", 995.0f, 0.0f, 995.000},
        {"2000 m", 1005.0f, 2000.0f, 788.479},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_NEAR(sfc_pr_alt(r.alt, r.z), r.p, 0.05);
    }
}

// Great-circle distance by the haversine formula on a sphere of radius
// 6371.3 km. Tolerance 1e-5 of the distance plus 1 m.
TEST(CalcReference, GreatCircleDistanceFollowsTheHaversine) {
    struct Row {
        const char *why;
        float lat1, lon1, lat2, lon2;
        double d;
    };
    const Row rows[] = {
        {"Denver to Chicago", 39.77f, -104.87f, 41.98f, -87.90f, 1445.3986},
        {"New York to London", 40.64f, -73.78f, 51.47f, -0.46f, 5540.1120},
        {"Sydney to Santiago", -33.95f, 151.18f, -33.39f, -70.79f, 11340.4175},
        {"across the date line", 0.0f, 179.0f, 0.0f, -179.0f, 222.4003},
        {"pole to pole", 90.0f, 0.0f, -90.0f, 0.0f, 20016.0293},
        {"antipodes on the equator", 0.0f, 0.0f, 0.0f, 180.0f, 20016.0293},
        {"Anchorage to Honolulu", 61.17f, -150.0f, 21.32f, -157.92f, 4473.7618},
        {"about 80 m apart", 45.0f, 10.0f, 45.0f, 10.001f, 0.0786},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_NEAR(calc_earth_dist(r.lat1, r.lon1, r.lat2, r.lon2), r.d, 1e-5 * r.d + 0.001);
        // Symmetric in its two points.
        EXPECT_NEAR(calc_earth_dist(r.lat2, r.lon2, r.lat1, r.lon1), r.d, 1e-5 * r.d + 0.001);
    }
}

} // namespace
