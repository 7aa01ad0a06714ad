// Message classes beyond the public MESS_ names, and the codes of MESS_set
// (internal, not installed). Every module writes a class through these names
// or the MESS_ ones, never as a bare mask.
#pragma once

#include "console/mess.h"

namespace qmx::mess {

// The classes that go to standard error.
inline constexpr unsigned int kStderr = MESS_ERROR | MESS_WARN;
// Print, error and warning: the level of a quiet run (batch mode, or a
// command's default when the user set none).
inline constexpr unsigned int kQuiet = MESS_PRINT | MESS_ERROR | MESS_WARN;

// A level word's trailing letter a to d keeps one bit of each 4-bit group.
inline constexpr unsigned int kPartA = 0x11111111u;
inline constexpr unsigned int kPartB = 0x22222222u;
inline constexpr unsigned int kPartC = 0x44444444u;
inline constexpr unsigned int kPartD = 0x88888888u;

// Single bits used by the library: the fourth print bit ("printd") lists the
// resource store, the fourth message bit ("messd") frames that listing at the
// prompt, the third and fourth debug bits ("debugc", "debugd") trace the
// domain decoding and the resource resolution.
inline constexpr unsigned int kPrintD = MESS_PRINT & kPartD;
inline constexpr unsigned int kMessD = MESS_MESS & kPartD;
inline constexpr unsigned int kDebugC = MESS_DEBUG & kPartC;
inline constexpr unsigned int kDebugD = MESS_DEBUG & kPartD;

// Codes of MESS_set: remove, set or add the mask. The first three count as
// an explicit setting; the "always" ones do not count; the "default" ones act
// only while no explicit setting was made.
inline constexpr int kRemove = -1;
inline constexpr int kSet = 0;
inline constexpr int kAdd = 1;
inline constexpr int kRemoveAlways = 9;
inline constexpr int kSetAlways = 10;
inline constexpr int kAddAlways = 11;
inline constexpr int kRemoveDefault = 19;
inline constexpr int kSetDefault = 20;
inline constexpr int kAddDefault = 21;

} // namespace qmx::mess
