// Test reset of the cty_read module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start, closing the streams it owns.
void reset_cty_read();

} // namespace qmx::testing
