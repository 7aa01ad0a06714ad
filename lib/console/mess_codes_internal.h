// The C++ names of the public message masks and MESS_set codes
// (console/mess.h holds the numbers), and the single bits the library uses
// (internal, not installed). Every module writes a class through these names
// or the MESS_ ones, never as a bare mask.
#pragma once

#include "console/mess.h"

namespace qmx::mess {

// The classes that go to standard error.
inline constexpr unsigned int kStderr = MESS_STDERR;
// Print, error and warning: the level of a quiet run (batch mode, or a
// command's default when the user set none).
inline constexpr unsigned int kQuiet = MESS_QUIET;

// A level word's trailing letter a to d keeps one bit of each 4-bit group.
inline constexpr unsigned int kPartA = MESS_PART_A;
inline constexpr unsigned int kPartB = MESS_PART_B;
inline constexpr unsigned int kPartC = MESS_PART_C;
inline constexpr unsigned int kPartD = MESS_PART_D;

// Single bits used by the library: the fourth print bit ("printd") lists the
// resource store, the fourth message bit ("messd") frames that listing at the
// prompt, the third and fourth debug bits ("debugc", "debugd") trace the
// domain decoding and the resource resolution.
inline constexpr unsigned int kPrintD = MESS_PRINT & kPartD;
inline constexpr unsigned int kMessD = MESS_MESS & kPartD;
inline constexpr unsigned int kDebugC = MESS_DEBUG & kPartC;
inline constexpr unsigned int kDebugD = MESS_DEBUG & kPartD;

// Codes of MESS_set (see MESS_LEVEL_ in console/mess.h).
inline constexpr int kRemove = MESS_LEVEL_REMOVE;
inline constexpr int kSet = MESS_LEVEL_SET;
inline constexpr int kAdd = MESS_LEVEL_ADD;
inline constexpr int kRemoveAlways = MESS_LEVEL_REMOVE_ALWAYS;
inline constexpr int kSetAlways = MESS_LEVEL_SET_ALWAYS;
inline constexpr int kAddAlways = MESS_LEVEL_ADD_ALWAYS;
inline constexpr int kRemoveDefault = MESS_LEVEL_REMOVE_DEFAULT;
inline constexpr int kSetDefault = MESS_LEVEL_SET_DEFAULT;
inline constexpr int kAddDefault = MESS_LEVEL_ADD_DEFAULT;

} // namespace qmx::mess
