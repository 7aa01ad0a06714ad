// The library's version text (internal, not installed; no module
// dependency). QMX_version returns it to programs; the option help and the
// program banner print it without reaching into the console module.
#pragma once

namespace qmx {

inline constexpr const char *kVersion = "5.58.3-CYGWIN-X11";

} // namespace qmx
