/* Meteorological formulas: moisture, potential and equivalent potential
 * temperature, dry and saturated adiabats, lifting condensation level,
 * wet-bulb temperature, comfort indices, pressure altitude, log-pressure
 * interpolation and great-circle distance.
 *
 * Units unless a function says otherwise: temperatures in kelvin, pressures
 * and vapour pressures in hPa, mixing ratio and specific humidity in g/kg,
 * relative humidity in percent, wind speed in m/s, heights in metres,
 * distances in km, angles in degrees.
 *
 * Every function is pure (no state, no allocation) and returns a 32-bit
 * result computed in double precision. Inputs outside a function's domain
 * give the missing value -9999.0 (QMX_MISSING_F), or 0.0 where stated. A NaN
 * or infinite input, and an input that passes the guards but leaves a formula
 * undefined (a division by zero, the logarithm of zero), give -9999.0: no
 * function returns NaN or an infinity. Iterations are bounded (temp_on_satad
 * 12 steps, lcl_pres 8 updates).
 *
 * Where an argument may be either a vapour pressure (or mixing ratio) or a
 * temperature, a value not above 100 is the former and a value above 100 a
 * temperature in kelvin whose saturation vapour pressure is used. */
#ifndef QMX_CALC_CALC_H
#define QMX_CALC_CALC_H

#include <stddef.h>
#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Moisture. */

/* Saturation vapour pressure over water (hPa) at T (K); T < 0 → -9999.0,
 * T < 100 → 0.0. */
float vapor_pr(float t);
/* Temperature (K) at which vapour pressure e (hPa) is saturated; e ≤ 0 → 0.0. */
float temp_vapor_pr(float e);
/* Dew point (K) from T (K) and relative humidity rh (percent, clamped to
 * 2..100); rh == -9999 or T ≤ 0 → -9999.0. */
float dew_temp(float t, float rh);
/* Relative humidity (percent) from T and Td (both K, or both ≤ 100: the
 * saturation and the actual vapour pressure in hPa); T ≤ 0 or Td ≤ 0 →
 * -9999.0. */
float rel_hum(float t, float td);
/* Mixing ratio (g/kg) from a dew point (K, > 100) or a vapour pressure (hPa,
 * ≤ 100) and pressure p (hPa); x or p == -9999 → -9999.0; x ≤ 0 or p ≤ 0 →
 * 0.0. */
float mix_ratio(float x, float p);
/* Specific humidity (g/kg), same arguments and guards as mix_ratio. */
float spec_hum(float x, float p);
/* Temperature (K) on the saturation mixing-ratio line w (g/kg) at p (hPa);
 * w ≤ 0 or p ≤ 0 → 0.0. */
float temp_on_mixrat(float w, float p);

/* Dry and virtual. */

/* Potential temperature (K); T ≤ 0 or p ≤ 0 → -9999.0. */
float pot_temp(float t, float p);
/* Temperature (K) at p on the dry adiabat theta; theta ≤ 0 or p ≤ 0 → 0.0. */
float temp_on_dryad(float theta, float p);
/* Virtual temperature (K) from T, a mixing ratio (g/kg, ≤ 100) or dew point
 * (K, > 100) x, and p; T ≤ 0, x < 0 or p < 0 → -9999.0; x = 0 → T. */
float virt_temp(float t, float x, float p);
/* Virtual potential temperature (K); guards as virt_temp, x = 0 → pot_temp. */
float virt_pot_temp(float t, float x, float p);

/* Saturated. */

/* Equivalent potential temperature (K) of saturated air at T, p; T ≤ 0 or
 * p ≤ 0 → 0.0. */
float thetae_on_satad(float t, float p);
/* Temperature (K) at p on the saturated adiabat thetae (halving search of at
 * most 12 steps); thetae ≤ 0, p ≤ 0 or p > 2000 → -9999.0. */
float temp_on_satad(float thetae, float p);

/* Lifting condensation level and derived temperatures. */

/* Pressure (hPa) of the lifting condensation level of a parcel T, Td, p (at
 * most 8 updates); T ≤ 100, Td ≤ 100, p ≤ 0 or p > 1100 → -9999.0. */
float lcl_pres(float t, float td, float p);
/* Temperature (K) at the LCL pressure plcl of a parcel starting at T, p:
 * temp_on_dryad(pot_temp(T, p), plcl), so 0.0 when either is out of range. */
float lcl_temp(float t, float p, float plcl);
/* Equivalent potential temperature (K); T ≤ 0, Td < 0 or p < 0 → -9999.0;
 * Td = 0 → pot_temp(T, p); a parcel without a lifting condensation level
 * (lcl_pres gives -9999.0, e.g. p > 1100) → -9999.0. */
float eq_pot_temp(float t, float td, float p);
/* Wet-bulb temperature (K); guards as eq_pot_temp, but Td = 0 → 0.0. */
float wet_bulb(float t, float td, float p);
/* Wet-bulb potential temperature (K); guards as wet_bulb. */
float wet_bulb_pot_temp(float t, float td, float p);
/* Convective temperature (K) at p2: the dry adiabat through the point where
 * the mixing-ratio line w (g/kg) reaches p1; 0.0 when w ≤ 0 or a pressure is
 * ≤ 0 (the guards of temp_on_mixrat and temp_on_dryad). */
float conv_temp(float w, float p1, float p2);
/* Temperature at p interpolated linearly in ln p between (T1, p1) and
 * (T2, p2); p1 ≤ 0 or p2 ≤ 0 → -9999.0; a missing T1 gives T2 and a
 * missing T2 gives T1. */
float interp_temp(float t1, float t2, float p1, float p2, float p);

/* Comfort indices (kelvin in and out unless stated). */

/* Wind-chill temperature (K) from T (K) and wind speed V (m/s); V < 0 or
 * T < 0 → -9999.0; V < 2 or T > 306.15 → T. */
float wind_chill_temp(float t, float v);
/* Wind-chill temperature (K) by the power-law formula, never above T;
 * V < 0 or T < 0 → -9999.0. */
float wind_chill_temp2(float t, float v);
/* Wind-chill heat loss (W/m²) by the Siple-Passel index; V < 0 or T < 0 →
 * -9999.0; T > 306.15 (the skin temperature) → 0.0; winds below 2 m/s count
 * as 2 m/s and above 26 m/s as 26 m/s. */
float wind_chill(float t, float v);
/* Heat index (K) from T and Td (K); T < 0, Td < 0 or Td > T → -9999.0. */
float heat_index(float t, float td);
/* Humiture (K) from T and Td (K); T < 0 or Td < 0 → -9999.0. When the dew
 * point's vapour pressure e is below 21 hPa the result is T; otherwise the
 * Fahrenheit humiture TF + (e - 21) expressed in kelvin, T + (e - 21) · 5/9,
 * so that the two branches meet at 21 hPa. */
float humiture(float t, float td);
/* Temperature-humidity index 0.55 a + 0.2 b + 17.5 of the air temperature a
 * and the dew point b, both in degrees Fahrenheit, result in degrees
 * Fahrenheit (the coefficients are calibrated in that unit: a = b = 70 gives
 * 70); no conversion is made; a < 0 or b < 0 → -9999.0. */
float temp_hum_index(float a, float b);

/* Pressure and height. */

/* Station pressure (hPa) from altimeter setting alt (hPa) and station
 * elevation z (m); alt ≤ 0 or z == -9999 → -9999.0. */
float sfc_pr_alt(float alt, float z);
/* Pressure altitude (m) of p (hPa) in the standard atmosphere. */
float pres_alt(float p);

/* Distance. */

/* Great-circle distance (km) between two earth points (degrees) on a sphere
 * of radius 6371.3 km; 0 for a point and itself. */
float calc_earth_dist(float lat1, float lon1, float lat2, float lon2);

/* Array forms: out[i] = f(a[i], b[i], ...) for i < n, each value exactly as
 * the function of the same name without _array gives it (same guards, same
 * missing values, same bits). out may be one of the inputs (in place);
 * otherwise it must not overlap them. Nothing is allocated; n == 0 or a null
 * pointer does nothing. */
void vapor_pr_array(size_t n, const float *t, float *out);
void temp_vapor_pr_array(size_t n, const float *e, float *out);
void dew_temp_array(size_t n, const float *t, const float *rh, float *out);
void rel_hum_array(size_t n, const float *t, const float *td, float *out);
void mix_ratio_array(size_t n, const float *x, const float *p, float *out);
void spec_hum_array(size_t n, const float *x, const float *p, float *out);
void temp_on_mixrat_array(size_t n, const float *w, const float *p, float *out);
void pot_temp_array(size_t n, const float *t, const float *p, float *out);
void temp_on_dryad_array(size_t n, const float *theta, const float *p, float *out);
void virt_temp_array(size_t n, const float *t, const float *x, const float *p, float *out);
void virt_pot_temp_array(size_t n, const float *t, const float *x, const float *p, float *out);
void thetae_on_satad_array(size_t n, const float *t, const float *p, float *out);
void temp_on_satad_array(size_t n, const float *thetae, const float *p, float *out);
void lcl_pres_array(size_t n, const float *t, const float *td, const float *p, float *out);
void lcl_temp_array(size_t n, const float *t, const float *p, const float *plcl, float *out);
void eq_pot_temp_array(size_t n, const float *t, const float *td, const float *p, float *out);
void wet_bulb_array(size_t n, const float *t, const float *td, const float *p, float *out);
void wet_bulb_pot_temp_array(size_t n, const float *t, const float *td, const float *p, float *out);
void conv_temp_array(size_t n, const float *w, const float *p1, const float *p2, float *out);
void interp_temp_array(size_t n, const float *t1, const float *t2, const float *p1, const float *p2,
                       const float *p, float *out);
void wind_chill_temp_array(size_t n, const float *t, const float *v, float *out);
void wind_chill_temp2_array(size_t n, const float *t, const float *v, float *out);
void wind_chill_array(size_t n, const float *t, const float *v, float *out);
void heat_index_array(size_t n, const float *t, const float *td, float *out);
void humiture_array(size_t n, const float *t, const float *td, float *out);
void temp_hum_index_array(size_t n, const float *a, const float *b, float *out);
void sfc_pr_alt_array(size_t n, const float *alt, const float *z, float *out);
void pres_alt_array(size_t n, const float *p, float *out);
void calc_earth_dist_array(size_t n, const float *lat1, const float *lon1, const float *lat2,
                           const float *lon2, float *out);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
