// One place that knows every module reset. A module that gains state adds
// its reset here.
#include "testing/reset.h"

#include "plot/plt_labl_testing.h"
#include "util/date_tz_testing.h"

namespace qmxtest {

void reset_all() {
    qmx::testing::reset_date();
    qmx::testing::reset_plt_labl();
}

} // namespace qmxtest
