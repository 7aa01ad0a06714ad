// Test reset of the region module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start.
void reset_region();

} // namespace qmx::testing
