/* The whole library: every module's interface, with C linkage. */
#ifndef QMX_QMX_H
#define QMX_QMX_H

#include "util/tools.h"
#include "util/string.h"
#include "util/date.h"
#include "util/files.h"
#include "util/model.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "resource/def_read.h"
#include "console/mess.h"
#include "console/system.h"
#include "domain/region.h"
#include "domain/menu.h"
#include "map/maptran.h"
#include "location/cty_read.h"
#include "location/table.h"
#include "location/cty_tool.h"
#include "calc/calc.h"

#endif
