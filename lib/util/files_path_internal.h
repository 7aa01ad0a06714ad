// Paths of the data files (internal, not installed): the one join of a
// directory and a file name, and the data directory of a caller that named
// none.
#pragma once

#include <string>
#include <string_view>

namespace qmx::files {

// The environment variable that names the data directory: the variable of
// the file_path resource (-fp), honoured also by a caller that never
// resolves its resources.
inline constexpr const char *kDataDirVariable = "qmxfile";

// `dir` and `name` joined with one "/" between them (none added after an
// empty `dir` or one that ends in "/"). No rule of FILE_add_path applies:
// `name` is taken as a name inside `dir` even when it begins with "." (a
// ".qmxdef" file, a "../share" directory). FILE_add_path joins through it.
std::string join_path(std::string_view dir, std::string_view name);

// The data directory of a caller that named none (a library caller that
// never called RES_init, the reentrant domain interface without a look-up
// directory): the qmxfile environment variable when it is set and not
// empty, else the installed data directory (FILE_data_dir). The text is the
// environment's or the library's own, valid until the environment changes.
const char *default_data_dir();

} // namespace qmx::files
