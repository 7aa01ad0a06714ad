// One place that knows every module reset. A module that gains state adds
// its reset here.
#include "testing/reset.h"

#include "console/mess_testing.h"
#include "console/system_testing.h"
#include "domain/region_testing.h"
#include "location/cty_read_testing.h"
#include "location/cty_tool_testing.h"
#include "map/maptran_testing.h"
#include "plot/plt_labl_testing.h"
#include "resource/def_read_testing.h"
#include "resource/flag_testing.h"
#include "resource/resrc_testing.h"
#include "util/date_testing.h"
#include "util/files_testing.h"
#include "util/tools_testing.h"

namespace qmxtest {

void reset_all() {
    // Modules that own streams opened through the files module close them
    // before that module forgets its own records.
    qmx::testing::reset_mess();
    qmx::testing::reset_cty_read();
    qmx::testing::reset_cty_tool();
    qmx::testing::reset_def_read();
    qmx::testing::reset_files();
    qmx::testing::reset_system();
    qmx::testing::reset_region();
    qmx::testing::reset_maptran();
    qmx::testing::reset_resrc();
    qmx::testing::reset_flag();
    qmx::testing::reset_date();
    qmx::testing::reset_tools();
    qmx::testing::reset_plt_labl();
}

} // namespace qmxtest
