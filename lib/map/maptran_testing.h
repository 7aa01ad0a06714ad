// Test reset of the projection module (internal, not installed).
#pragma once

namespace qmx::testing {

// Puts the module back to its start: no projection, every derived constant
// marked, the start-up satellite radius, no plot-occupancy grid.
void reset_maptran();

} // namespace qmx::testing
