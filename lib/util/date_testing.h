// Test reset of the date module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start.
void reset_date();

} // namespace qmx::testing
