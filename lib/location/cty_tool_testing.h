// Test reset of the location table (internal, not installed).
#pragma once

namespace qmx::testing {

// Releases the table and its data texts and brings every setting back to
// its initial value.
void reset_cty_tool();

} // namespace qmx::testing
