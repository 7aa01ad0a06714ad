// One place that knows every module reset. A module that gains state adds
// its reset here.
#include "testing/reset.h"

namespace qmxtest {

void reset_all() {}

} // namespace qmxtest
