// Test reset of the projection module (internal, not installed).
#pragma once

#include <cstddef>

namespace qmx::testing {

// Puts the module back to its start: no projection, every derived constant
// marked, the start-up satellite radius, no plot-occupancy grid.
void reset_maptran();

// The number of points from which the array forms split an array across
// threads (65,536; 0 restores it), so that a test can split small arrays.
void set_array_split_threshold(size_t points);

} // namespace qmx::testing
