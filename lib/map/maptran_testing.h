// Test reset of the projection module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start: no domain installed,
// derived factors missing, no plot grid.
void reset_maptran();

} // namespace qmx::testing
