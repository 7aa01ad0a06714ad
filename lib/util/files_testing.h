// Test reset of the files module (internal, not installed).
#pragma once

namespace qmx::testing {

// Brings every piece of the module's state back to its initial value: the
// selected time, the name keys, the sharing value, the naming convention
// and the file sequence.
void reset_files();

} // namespace qmx::testing
