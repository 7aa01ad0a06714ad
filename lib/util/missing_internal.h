// The missing value and the rounding to single precision that every module
// shares (internal, not installed; it depends on no module but the public
// missing value, so that the leaf modules may use it too).
//
// The missing value is -9999 for integers and reals alike, never NaN, and is
// compared with ==. C callers know it as QMX_MISSING and QMX_MISSING_F
// (util/missing.h, which holds the number); these are their C++ names.
#pragma once

#include "util/missing.h"

namespace qmx {

inline constexpr int kMissing = QMX_MISSING;
inline constexpr float kMissingF = QMX_MISSING_F;
inline constexpr double kMissingD = QMX_MISSING;

// Every "rounded to 32 bits" step of a formula goes through this one helper,
// so the rounding is visible where the formula asks for it.
constexpr float f32(double v) {
    return static_cast<float>(v);
}

} // namespace qmx
