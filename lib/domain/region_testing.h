// Test reset of the region module (internal, not installed).
#pragma once

namespace qmx::testing {

// Returns the module to its state at program start (the decoder's state and
// the region menu).
void reset_region();

// The region menu's part of the reset, called by reset_region.
void reset_region_file();

} // namespace qmx::testing
