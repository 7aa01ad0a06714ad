// Test reset of the resrc module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start.
void reset_resrc();

} // namespace qmx::testing
