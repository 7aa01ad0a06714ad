// Test reset of the flag module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start.
void reset_flag();

} // namespace qmx::testing
