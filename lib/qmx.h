/* The whole library: every module's interface, with C linkage.
 *
 * Memory. The library keeps one policy at its C boundary: allocation
 * failure is reported, never hidden.
 * - A function whose interface names a failure value for it reports it so:
 *   the resource store (RES_new and RES_append return -1, a value that
 *   cannot be copied is stored as none), and every function that hands the
 *   caller heap memory to free() returns null, as malloc does
 *   (RES_get_progname, create_string, QMX_prompts, ...). Every pointer such
 *   a function returns may be passed to free().
 * - Inside any other function an allocation failure ends the process: it
 *   leaves the function as std::bad_alloc, for which a C program has no
 *   handler, so the C++ run time calls std::terminate. No function returns
 *   a result computed from memory it could not get. */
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
#include "map/domain_object.h"
#include "location/cty_read.h"
#include "location/table.h"
#include "location/cty_tool.h"
#include "calc/calc.h"
#include "plot/plt_labl.h"

#endif
