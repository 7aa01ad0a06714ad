// Meteorological formulas. Every function promotes its 32-bit inputs to
// double on entry, computes in double and rounds its result to 32 bits once.
// A NaN or infinite input, and any result that is not finite (a division by
// zero or the logarithm of a non-positive number on an input that passed the
// guards), gives the missing value instead: callers test against -9999,
// never NaN.
#include "calc/calc.h"

#include <cmath>

#include "util/missing_internal.h"
#include "util/parallel_internal.h"

namespace {

using qmx::f32;

constexpr double kMissing = qmx::kMissingD;
// R/cp of dry air (2/7 = 0.2857...), rounded to three digits as the formulas
// of this module state it. Deliberately not the projection module's 0.285714
// (the Stuve diagram's exponent): each keeps its own published digits, and
// "unifying" them would move every potential temperature or every diagram
// by a last digit.
constexpr double kKappa = 0.286;
constexpr double kRefPres = 1000.0;    // reference pressure of potential temperature (hPa)
constexpr double kEpsG = 622.0;        // 1000 Rd/Rv: mixing ratio in g/kg
constexpr double kVirtFactor = 0.609;  // Rv/Rd - 1, per (g/kg)/1000 of mixing ratio
constexpr double kLOverCp = 2.6518986; // L/cp in K per g/kg of mixing ratio
constexpr double kKelvin = 273.15;
constexpr double kSkinTemp = 306.15; // 33 C, the skin temperature of the Siple-Passel index
// Earth radius of the distance formula, 6371.3 km in units of 100 km. It
// differs on purpose from the projection sphere (63.7122, 6371.22 km): the
// great-circle distance uses the mean radius to its stated digits, the map
// projections the sphere their reference values were computed on; neither
// may be "corrected" to the other.
constexpr double kEarthRadius = 63.713;
constexpr double kDegToRad = 0.017453292519943334; // the library's own factor, not pi/180

// The vapour-pressure and mixing-ratio arguments that may also be a
// temperature: a value above this is a temperature in kelvin.
constexpr double kTempThreshold = 100.0;

// The array forms split large arrays into parts of whole cache lines of
// results, so that no two threads write one line.
constexpr size_t kSplitGrain = 16;

bool is_missing(double v) {
    return v == kMissing;
}

// Rounds a result to 32 bits, turning anything non-finite into missing.
float result(double v) {
    const float r = f32(v);
    return std::isfinite(r) ? r : qmx::kMissingF;
}

// True when any input is NaN or infinite: such inputs are outside every
// function's domain and give the missing value.
template <typename... T> bool any_bad(T... v) {
    return (!std::isfinite(static_cast<double>(v)) || ...);
}

// Saturation vapour pressure over water: Goff and Gratch (1946) with its
// terms gathered into one exponent of ten; the caller has checked T >= 100.
double svp(double t) {
    const double expo = 23.832241 - 5.02808 * std::log10(t) -
                        1.3816e-07 * std::pow(10.0, 11.344 - 0.0303998 * t) +
                        0.008132801 * std::pow(10.0, 3.49149 - 1302.8844 / t) - 2949.076 / t;
    return std::pow(10.0, expo);
}

// Fahrenheit from kelvin.
double to_fahrenheit(double t) {
    return (t - kKelvin) * 9.0 / 5.0 + 32.0;
}

// The 16-term heat-index regression in degrees Fahrenheit and percent (the
// fit to Steadman's 1979 apparent-temperature table). Its constant term is
// 16.0 here, where the published fit has 16.923: the library's heat indices
// have always been computed with 16.0, and the tests pin that value.
double heat_index_regression(double t, double r) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double r2 = r * r;
    const double r3 = r2 * r;
    return 16.0 + 0.185212 * t + 5.37941 * r - 0.100254 * t * r + 0.00941695 * t2 +
           0.00728898 * r2 + 0.000345372 * t2 * r - 0.000814971 * t * r2 + 1.02102e-05 * t2 * r2 -
           3.8646e-05 * t3 + 2.91583e-05 * r3 + 1.42721e-06 * t3 * r + 1.97483e-07 * t * r3 -
           2.18429e-08 * t3 * r2 + 8.43296e-10 * t2 * r3 - 4.81975e-11 * t3 * r3;
}

// Siple-Passel wind-chill factor (10 sqrt(V) + 10.45 - V) with the wind
// limited to the index's range of 2 to 26 m/s.
double siple_factor(double v) {
    const double vv = std::fmin(std::fmax(v, 2.0), 26.0);
    return 10.0 * std::sqrt(vv) + 10.45 - vv;
}

// The domain shared by the functions of a parcel given as temperature, a
// humidity (dew point, vapour pressure or mixing ratio) and pressure: all
// finite, the temperature positive, neither humidity nor pressure negative.
bool parcel_invalid(double t, double x, double p) {
    return any_bad(t, x, p) || t <= 0.0 || x < 0.0 || p < 0.0;
}

// The domain shared by the comfort indices of a temperature and a second
// quantity (wind speed or dew point): both finite and not negative.
bool pair_invalid(double t, double y) {
    return any_bad(t, y) || t < 0.0 || y < 0.0;
}

// Vapour (g/kg) per mass of dry air (mixing ratio) or, with `specific`, of
// moist air (specific humidity), from a vapour pressure in hPa or, above
// 100, a temperature in kelvin whose saturation vapour pressure is meant.
float vapour_ratio(float x_in, float p_in, bool specific) {
    const double x = x_in;
    const double p = p_in;
    if (any_bad(x, p)) return qmx::kMissingF;
    if (is_missing(x) || is_missing(p)) return qmx::kMissingF;
    if (x <= 0.0 || p <= 0.0) return 0.0f;
    const double e = x <= kTempThreshold ? x : static_cast<double>(vapor_pr(x_in));
    return result(kEpsG * e / (specific ? p : p - e));
}

// The wet-bulb temperature of a parcel brought moist-adiabatically to p_end.
float wet_bulb_at(float t_in, float td_in, float p_in, float p_end) {
    if (parcel_invalid(t_in, td_in, p_in)) return qmx::kMissingF;
    if (td_in == 0.0f) return 0.0f;
    return temp_on_satad(eq_pot_temp(t_in, td_in, p_in), p_end);
}

// The array forms: out[i] = f(in[i]...). Each value is read before out[i]
// is written, so out may be one of the inputs. A large array is split
// across threads as the projection engine's arrays are: every value comes
// from the same per-value function, so the bits do not depend on the split.
template <typename F, typename... In> void apply(size_t n, float *out, F f, const In *...in) {
    if (out == nullptr || ((in == nullptr) || ...)) return;
    const auto range = [&](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i)
            out[i] = f(in[i]...);
        return size_t{0};
    };
    qmx::parallel::run_parts(n, qmx::parallel::split_count(n, qmx::parallel::kSplitThreshold),
                             kSplitGrain, range);
}

} // namespace

extern "C" {

float vapor_pr(float t_in) {
    const double t = t_in;
    if (any_bad(t)) return qmx::kMissingF;
    if (t < 0.0) return qmx::kMissingF;
    if (t < 100.0) return 0.0f;
    return result(svp(t));
}

float temp_vapor_pr(float e_in) {
    const double e = e_in;
    if (any_bad(e)) return qmx::kMissingF;
    if (e <= 0.0) return 0.0f;
    // The fitted inverse of the saturation vapour pressure used for
    // mixing-ratio lines (Stipanuk, "Algorithms for generating a skew-T
    // log p diagram", NASA GSFC X-651-73-94, 1973); it inverts svp only to
    // about 0.02 K.
    const double q = std::pow(e, 0.0915) - 1.2035;
    return result(std::pow(10.0, 0.0498646455 * std::log10(e) + 2.4082965) - 7.08475 +
                  38.9114 * q * q);
}

float dew_temp(float t_in, float rh_in) {
    const double t = t_in;
    double rh = rh_in;
    if (any_bad(t, rh)) return qmx::kMissingF;
    if (is_missing(rh) || t <= 0.0) return qmx::kMissingF;
    rh = std::fmin(std::fmax(rh, 2.0), 100.0);
    const float e = vapor_pr(t_in);
    if (e == qmx::kMissingF) return qmx::kMissingF;
    return result(temp_vapor_pr(f32(e * rh / 100.0)));
}

float rel_hum(float t_in, float td_in) {
    const double t = t_in;
    const double td = td_in;
    if (any_bad(t, td)) return qmx::kMissingF;
    if (t <= 0.0 || td <= 0.0) return qmx::kMissingF;
    if (t <= kTempThreshold && td <= kTempThreshold) return result(100.0 * td / t);
    const double es = vapor_pr(t_in);
    const double e = vapor_pr(td_in);
    return result(100.0 * e / es);
}

float mix_ratio(float x_in, float p_in) {
    return vapour_ratio(x_in, p_in, false);
}

float spec_hum(float x_in, float p_in) {
    return vapour_ratio(x_in, p_in, true);
}

float temp_on_mixrat(float w_in, float p_in) {
    const double w = w_in;
    const double p = p_in;
    if (any_bad(w, p)) return qmx::kMissingF;
    if (w <= 0.0 || p <= 0.0) return 0.0f;
    const double e = p * w / (w + kEpsG);
    return temp_vapor_pr(f32(e));
}

float pot_temp(float t_in, float p_in) {
    const double t = t_in;
    const double p = p_in;
    if (any_bad(t, p)) return qmx::kMissingF;
    if (p <= 0.0 || t <= 0.0) return qmx::kMissingF;
    return result(t * std::pow(kRefPres / p, kKappa));
}

float temp_on_dryad(float theta_in, float p_in) {
    const double theta = theta_in;
    const double p = p_in;
    if (any_bad(theta, p)) return qmx::kMissingF;
    if (theta <= 0.0 || p <= 0.0) return 0.0f;
    return result(theta * std::pow(p / kRefPres, kKappa));
}

float virt_temp(float t_in, float x_in, float p_in) {
    const double t = t_in;
    const double x = x_in;
    if (parcel_invalid(t_in, x_in, p_in)) return qmx::kMissingF;
    if (x == 0.0) return t_in;
    const double w = x <= kTempThreshold ? x : static_cast<double>(mix_ratio(x_in, p_in));
    if (is_missing(w)) return qmx::kMissingF;
    return result(t * (1.0 + kVirtFactor * w / 1000.0));
}

float virt_pot_temp(float t_in, float x_in, float p_in) {
    const double p = p_in;
    if (parcel_invalid(t_in, x_in, p_in)) return qmx::kMissingF;
    if (x_in == 0.0f) return pot_temp(t_in, p_in);
    const double tv = virt_temp(t_in, x_in, p_in);
    if (is_missing(tv)) return qmx::kMissingF;
    return result(tv * std::pow(kRefPres / p, kKappa));
}

float thetae_on_satad(float t_in, float p_in) {
    const double t = t_in;
    const double p = p_in;
    if (any_bad(t, p)) return qmx::kMissingF;
    if (t <= 0.0 || p <= 0.0) return 0.0f;
    const double w = mix_ratio(t_in, p_in);
    if (is_missing(w)) return qmx::kMissingF;
    return result(t * std::pow(kRefPres / p, kKappa) / std::exp(-kLOverCp * w / t));
}

float temp_on_satad(float thetae_in, float p_in) {
    const double thetae = thetae_in;
    const double p = p_in;
    if (any_bad(thetae, p)) return qmx::kMissingF;
    if (thetae <= 0.0 || p <= 0.0 || p > 2000.0) return qmx::kMissingF;
    // Halving search: the first move is 60 K, the last possible 120 / 2^12 K,
    // so the temperature always stays between 133 and 373 K.
    float t = 253.16f;
    double step = 120.0;
    for (int i = 0; i < 12; ++i) {
        const double w = mix_ratio(t, p_in);
        const double theta = pot_temp(t, p_in);
        const double f = f32(thetae * std::exp(-kLOverCp * w / t) - theta);
        if (f * f < 2e-05) break;
        step /= 2.0;
        t = f > 0.0 ? f32(t + step) : f32(t - step);
    }
    return t;
}

float lcl_pres(float t_in, float td_in, float p_in) {
    const double t = t_in;
    const double td = td_in;
    const double p = p_in;
    if (any_bad(t, td, p)) return qmx::kMissingF;
    if (t <= 100.0 || td <= 100.0 || p <= 0.0 || p > 1100.0) return qmx::kMissingF;
    const float w = mix_ratio(td_in, p_in);
    const float theta = pot_temp(t_in, p_in);
    // Moves P along the difference between the mixing-ratio line and the dry
    // adiabat; 2^(0.02 d) shrinks the difference by a factor of about 20 per
    // step near the condensation level.
    float pp = p_in;
    double d = static_cast<double>(temp_on_mixrat(w, pp)) - temp_on_dryad(theta, pp);
    for (int i = 0; i < 8 && !(d * d <= 0.0001); ++i) {
        pp = f32(pp * std::pow(2.0, 0.02 * d));
        if (i == 7) break;
        d = static_cast<double>(temp_on_mixrat(w, pp)) - temp_on_dryad(theta, pp);
    }
    return result(pp);
}

float lcl_temp(float t_in, float p_in, float plcl_in) {
    if (any_bad(t_in, p_in, plcl_in)) return qmx::kMissingF;
    return temp_on_dryad(pot_temp(t_in, p_in), plcl_in);
}

float eq_pot_temp(float t_in, float td_in, float p_in) {
    if (parcel_invalid(t_in, td_in, p_in)) return qmx::kMissingF;
    if (td_in == 0.0f) return pot_temp(t_in, p_in);
    const float plcl = lcl_pres(t_in, td_in, p_in);
    // A parcel without a condensation level (pressure out of range, dew
    // point not a temperature) has no equivalent potential temperature.
    if (plcl == qmx::kMissingF) return qmx::kMissingF;
    const float thetae = thetae_on_satad(lcl_temp(t_in, p_in, plcl), plcl);
    return thetae > 0.0f ? thetae : qmx::kMissingF;
}

float wet_bulb(float t_in, float td_in, float p_in) {
    return wet_bulb_at(t_in, td_in, p_in, p_in);
}

float wet_bulb_pot_temp(float t_in, float td_in, float p_in) {
    return wet_bulb_at(t_in, td_in, p_in, 1000.0f);
}

float conv_temp(float w_in, float p1_in, float p2_in) {
    if (any_bad(w_in, p1_in, p2_in)) return qmx::kMissingF;
    return temp_on_dryad(pot_temp(temp_on_mixrat(w_in, p1_in), p1_in), p2_in);
}

float interp_temp(float t1_in, float t2_in, float p1_in, float p2_in, float p_in) {
    const double t1 = t1_in;
    const double t2 = t2_in;
    const double p1 = p1_in;
    const double p2 = p2_in;
    const double p = p_in;
    if (any_bad(p1, p2)) return qmx::kMissingF;
    if (p1 <= 0.0 || p2 <= 0.0) return qmx::kMissingF;
    if (any_bad(t1, t2)) return qmx::kMissingF;
    if (is_missing(t1)) return result(t2);
    if (is_missing(t2)) return result(t1);
    if (any_bad(p)) return qmx::kMissingF;
    return result(t1 - (t2 - t1) * std::log(p / p1) / std::log(p1 / p2));
}

float wind_chill_temp(float t_in, float v_in) {
    const double t = t_in;
    const double v = v_in;
    if (pair_invalid(t, v)) return qmx::kMissingF;
    if (v < 2.0) return result(t);
    if (t > kSkinTemp) return result(t);
    // Siple and Passel (1945) index divided by its calm value 22.034
    // (10 sqrt(V) + 10.45 - V at 1.79 m/s): the temperature of equal cooling.
    const double vv = std::fmin(v, 26.0);
    return result(kSkinTemp -
                  (0.474266 + 0.453843 * std::sqrt(vv) - 0.0453843 * vv) * (kSkinTemp - t));
}

float wind_chill_temp2(float t_in, float v_in) {
    const double t = t_in;
    const double v = v_in;
    if (pair_invalid(t, v)) return qmx::kMissingF;
    // The 2001 wind-chill temperature index (Osczevski and Bluestein 2005),
    // its coefficients converted to kelvin and m/s.
    const double c = std::pow(v, 0.16);
    const double w = f32(0.6215 * t + 116.514 + c * (0.4863 * t - 146.774));
    return result(std::fmin(w, t));
}

float wind_chill(float t_in, float v_in) {
    const double t = t_in;
    const double v = v_in;
    if (pair_invalid(t, v)) return qmx::kMissingF;
    // No cooling at or above the skin temperature; below 2 m/s the index is
    // taken at its calm limit of 2 m/s.
    if (t > kSkinTemp) return 0.0f;
    // Siple and Passel (1945), kcal/(m^2 h) converted to W/m^2.
    return result(siple_factor(v) * 1.1627 * (kSkinTemp - t));
}

float heat_index(float t_in, float td_in) {
    const double t = t_in;
    const double td = td_in;
    if (any_bad(t, td)) return qmx::kMissingF;
    if (t < 0.0 || td < 0.0 || td > t) return qmx::kMissingF;
    const double tf = to_fahrenheit(t);
    const double es = vapor_pr(t_in);
    if (es <= 0.0) return qmx::kMissingF; // below 100 K: no humidity to speak of
    const double rh = 100.0 * static_cast<double>(vapor_pr(td_in)) / es;
    double hi = f32(60.8 + 1.2 * (tf - 68.0) + 0.0936 * rh);
    if (hi >= 77.0) hi = heat_index_regression(tf, rh);
    return result((hi - 32.0) * 5.0 / 9.0 + kKelvin);
}

float humiture(float t_in, float td_in) {
    const double t = t_in;
    const double td = td_in;
    if (pair_invalid(t, td)) return qmx::kMissingF;
    const double e = vapor_pr(td_in);
    if (e < 21.0) return result(t);
    // Humiture adds the vapour-pressure excess over 21 hPa to the Fahrenheit
    // temperature; the excess is converted to kelvin so that both branches
    // give kelvin and meet at 21 hPa.
    return result(t + (e - 21.0) * 5.0 / 9.0);
}

float temp_hum_index(float a_in, float b_in) {
    const double a = a_in;
    const double b = b_in;
    if (pair_invalid(a, b)) return qmx::kMissingF;
    return result(0.55 * a + 0.2 * b + 17.5);
}

float sfc_pr_alt(float alt_in, float z_in) {
    const double alt = alt_in;
    const double z = z_in;
    if (any_bad(alt, z)) return qmx::kMissingF;
    if (alt <= 0.0) return qmx::kMissingF;
    if (is_missing(z)) return qmx::kMissingF;
    // Standard atmosphere: 288.15 K at sea level, lapse rate 6.5 K/km,
    // exponent g/(R L) = 5.2558.
    return result(alt * std::pow((288.15 - 0.0065 * z) / 288.15, 5.2558));
}

float pres_alt(float p_in) {
    const double p = p_in;
    if (any_bad(p)) return qmx::kMissingF;
    // Standard atmosphere: isothermal at 216.65 K above the tropopause
    // (11 km, 226.32 hPa), lapse rate 6.5 K/km below.
    if (p < 226.32) return result(11000.0 + 6341.62 * std::log(226.32 / p));
    return result((288.15 - 288.15 * std::pow(p / 1013.25, 0.190263)) / 0.0065);
}

float calc_earth_dist(float lat1_in, float lon1_in, float lat2_in, float lon2_in) {
    if (any_bad(lat1_in, lon1_in, lat2_in, lon2_in)) return qmx::kMissingF;
    const double lat1 = lat1_in * kDegToRad;
    const double lon1 = lon1_in * kDegToRad;
    const double lat2 = lat2_in * kDegToRad;
    const double lon2 = lon2_in * kDegToRad;
    // The central angle of the spherical law of cosines,
    // acos(sin lat1 sin lat2 + cos lat1 cos lat2 cos dlon), in its haversine
    // form: the same angle, but the cosine form loses the small angles to
    // rounding (a point and itself would come out 0.1 m apart).
    const double sdlat = std::sin((lat2 - lat1) / 2.0);
    const double sdlon = std::sin((lon2 - lon1) / 2.0);
    double h = sdlat * sdlat + std::cos(lat1) * std::cos(lat2) * sdlon * sdlon;
    h = std::fmin(std::fmax(h, 0.0), 1.0);
    return result(2.0 * std::asin(std::sqrt(h)) * 100.0 * kEarthRadius);
}

// ---- Array forms: one loop over the per-value function ----

void vapor_pr_array(size_t n, const float *t, float *out) {
    apply(n, out, vapor_pr, t);
}

void temp_vapor_pr_array(size_t n, const float *e, float *out) {
    apply(n, out, temp_vapor_pr, e);
}

void dew_temp_array(size_t n, const float *t, const float *rh, float *out) {
    apply(n, out, dew_temp, t, rh);
}

void rel_hum_array(size_t n, const float *t, const float *td, float *out) {
    apply(n, out, rel_hum, t, td);
}

void mix_ratio_array(size_t n, const float *x, const float *p, float *out) {
    apply(n, out, mix_ratio, x, p);
}

void spec_hum_array(size_t n, const float *x, const float *p, float *out) {
    apply(n, out, spec_hum, x, p);
}

void temp_on_mixrat_array(size_t n, const float *w, const float *p, float *out) {
    apply(n, out, temp_on_mixrat, w, p);
}

void pot_temp_array(size_t n, const float *t, const float *p, float *out) {
    apply(n, out, pot_temp, t, p);
}

void temp_on_dryad_array(size_t n, const float *theta, const float *p, float *out) {
    apply(n, out, temp_on_dryad, theta, p);
}

void virt_temp_array(size_t n, const float *t, const float *x, const float *p, float *out) {
    apply(n, out, virt_temp, t, x, p);
}

void virt_pot_temp_array(size_t n, const float *t, const float *x, const float *p, float *out) {
    apply(n, out, virt_pot_temp, t, x, p);
}

void thetae_on_satad_array(size_t n, const float *t, const float *p, float *out) {
    apply(n, out, thetae_on_satad, t, p);
}

void temp_on_satad_array(size_t n, const float *thetae, const float *p, float *out) {
    apply(n, out, temp_on_satad, thetae, p);
}

void lcl_pres_array(size_t n, const float *t, const float *td, const float *p, float *out) {
    apply(n, out, lcl_pres, t, td, p);
}

void lcl_temp_array(size_t n, const float *t, const float *p, const float *plcl, float *out) {
    apply(n, out, lcl_temp, t, p, plcl);
}

void eq_pot_temp_array(size_t n, const float *t, const float *td, const float *p, float *out) {
    apply(n, out, eq_pot_temp, t, td, p);
}

void wet_bulb_array(size_t n, const float *t, const float *td, const float *p, float *out) {
    apply(n, out, wet_bulb, t, td, p);
}

void wet_bulb_pot_temp_array(size_t n, const float *t, const float *td, const float *p,
                             float *out) {
    apply(n, out, wet_bulb_pot_temp, t, td, p);
}

void conv_temp_array(size_t n, const float *w, const float *p1, const float *p2, float *out) {
    apply(n, out, conv_temp, w, p1, p2);
}

void interp_temp_array(size_t n, const float *t1, const float *t2, const float *p1, const float *p2,
                       const float *p, float *out) {
    apply(n, out, interp_temp, t1, t2, p1, p2, p);
}

void wind_chill_temp_array(size_t n, const float *t, const float *v, float *out) {
    apply(n, out, wind_chill_temp, t, v);
}

void wind_chill_temp2_array(size_t n, const float *t, const float *v, float *out) {
    apply(n, out, wind_chill_temp2, t, v);
}

void wind_chill_array(size_t n, const float *t, const float *v, float *out) {
    apply(n, out, wind_chill, t, v);
}

void heat_index_array(size_t n, const float *t, const float *td, float *out) {
    apply(n, out, heat_index, t, td);
}

void humiture_array(size_t n, const float *t, const float *td, float *out) {
    apply(n, out, humiture, t, td);
}

void temp_hum_index_array(size_t n, const float *a, const float *b, float *out) {
    apply(n, out, temp_hum_index, a, b);
}

void sfc_pr_alt_array(size_t n, const float *alt, const float *z, float *out) {
    apply(n, out, sfc_pr_alt, alt, z);
}

void pres_alt_array(size_t n, const float *p, float *out) {
    apply(n, out, pres_alt, p);
}

void calc_earth_dist_array(size_t n, const float *lat1, const float *lon1, const float *lat2,
                           const float *lon2, float *out) {
    apply(n, out, calc_earth_dist, lat1, lon1, lat2, lon2);
}
} // extern "C"
