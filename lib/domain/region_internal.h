// What the two files of the domain module share (internal, not installed):
// the region file's name and the rule for a database named in a domain text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "domain/decode_internal.h"

namespace qmx::region {

// The region database looked up along the file_path resource.
using qmx::domain::kRegionFile;

// A database named inside a domain text is data, never a command: false for
// a "|" name or path (it would run a shell command) and for a device (which
// never ends); the standard-input names stay allowed.
bool data_file_allowed(const char *name, const char *path);

// The look-up of a region file: over its lines from `next_line` (null at
// the end), the specification of entry `abbr` (null: the first entry).
// Comment lines ("#") are passed over; an empty or blank line ends the
// look-up; a line of fewer than four fields answers with its first word.
bool search_lines(const std::function<const char *()> &next_line, const char *abbr,
                  std::string &spec);

// The same over a whole file's text, line by line as the file reader reads.
bool search_text(std::string_view text, const char *abbr, std::string &spec);

} // namespace qmx::region
