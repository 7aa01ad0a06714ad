// What the two files of the domain module share (internal, not installed):
// the region file's name and the rule for a database named in a domain text.
#pragma once

#include "domain/decode_internal.h"

namespace qmx::region {

// The region database looked up along the file_path resource.
using qmx::domain::kRegionFile;

// A database named inside a domain text is data, never a command: false for
// a "|" name or path (it would run a shell command) and for a device (which
// never ends); the standard-input names stay allowed.
bool data_file_allowed(const char *name, const char *path);

} // namespace qmx::region
