// Test reset of the plot-label module (internal, not installed).
#pragma once

namespace qmx::testing {

// Every label text, append point, overlay count, overlay, base overlay,
// label type, label date and forecast code back to the program's start.
void reset_plt_labl();

} // namespace qmx::testing
