// Test reset of the system module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start.
void reset_system();

} // namespace qmx::testing
