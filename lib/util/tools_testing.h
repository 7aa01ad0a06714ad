// Test reset of the tools module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start.
void reset_tools();

} // namespace qmx::testing
