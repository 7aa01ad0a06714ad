/* Line reading, station-number conversion and byte order; also the
 * library-wide missing value and the single-precision rounding helper. */
#ifndef QMX_UTIL_TOOLS_H
#define QMX_UTIL_TOOLS_H

#include <stdio.h>
#include <stdint.h>

/* The missing value of every integer and real in the library. */
#define QMX_MISSING (-9999)
#define QMX_MISSING_F (-9999.0f)

#ifdef __cplusplus
namespace qmx {
inline constexpr int kMissing = -9999;
inline constexpr float kMissingF = -9999.0f;
inline constexpr double kMissingD = -9999.0;
// Every "rounded to 32 bits" step of a formula goes through this one helper,
// so the rounding is visible where the formula asks for it.
constexpr float f32(double v) { return static_cast<float>(v); }
}  // namespace qmx
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* (functions of the module follow) */

#ifdef __cplusplus
}
#endif

#endif
