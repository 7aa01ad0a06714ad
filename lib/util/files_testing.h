// Test reset of the files module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start.
void reset_files();

} // namespace qmx::testing
