// Test reset of the date module (internal, not installed): the time zone,
// the decode window and the module's records back to the program's start.
#pragma once

namespace qmx::testing {

void reset_date();

} // namespace qmx::testing
