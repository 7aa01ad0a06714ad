// One place that knows every module reset. A module that gains state adds
// its reset here.
#include "testing/reset.h"

#include "location/cty_tool_testing.h"
#include "map/maptran_testing.h"
#include "util/date_tz_testing.h"

namespace qmxtest {

void reset_all() {
    qmx::testing::reset_maptran();
    qmx::testing::reset_cty_tool();
    qmx::testing::reset_date();
}

} // namespace qmxtest
