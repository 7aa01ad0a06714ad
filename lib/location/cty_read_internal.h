// The location file's record format and key match (internal, not
// installed): one parser for the reader of the current file (CTY_read,
// CTY_get) and for the shared, read-only look-ups of the reentrant domain
// interface.
#pragma once

#include <string_view>

#include "location/cty_read.h"

namespace qmx::cty {

// One record line ("%20s %2s %2s %9s %s %f %f %f %d %d", never read beyond
// the line): true with `rec` filled in; false (rec unchanged) when the line
// does not hold the ten fields.
bool parse_record(std::string_view line, CtyRecord &rec);

// True when `key` names the record: its identifier, its name or its WMO
// number written with five digits, letter case ignored.
bool matches(const char *key, const CtyRecord &rec);

} // namespace qmx::cty
