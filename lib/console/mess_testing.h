// Test reset of the mess module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start, closing the streams it owns.
void reset_mess();

} // namespace qmx::testing
