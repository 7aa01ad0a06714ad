// One place that knows every module reset. A module that gains state adds
// its reset here.
#include "testing/reset.h"

#include "util/files_testing.h"

namespace qmxtest {

void reset_all() {
    qmx::testing::reset_files();
}

} // namespace qmxtest
