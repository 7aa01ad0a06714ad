// The missing value and the rounding to single precision that every module
// shares (internal, not installed; no module dependency, so that the leaf
// modules may use it too).
//
// The missing value is -9999 for integers and reals alike, never NaN, and is
// compared with ==. C callers know it as QMX_MISSING and QMX_MISSING_F
// (util/tools.h); the two names stand for the same number.
#pragma once

namespace qmx {

inline constexpr int kMissing = -9999;
inline constexpr float kMissingF = -9999.0f;
inline constexpr double kMissingD = -9999.0;

// Every "rounded to 32 bits" step of a formula goes through this one helper,
// so the rounding is visible where the formula asks for it.
constexpr float f32(double v) {
    return static_cast<float>(v);
}

} // namespace qmx
