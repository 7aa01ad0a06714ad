// One place that knows every module reset. A module that gains state adds
// its reset here.
#include "testing/reset.h"

#include "map/maptran_testing.h"

namespace qmxtest {

void reset_all() {
    qmx::testing::reset_maptran();
}

} // namespace qmxtest
