// The naming-convention state shared by the two halves of the data-file
// support: the template expansion (files_naming.cpp) owns it, the file
// selection (files_select.cpp) reads and steers it. Internal, not installed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "util/date.h"
#include "util/files_template_internal.h"

namespace qmx::files {

inline constexpr int kMissing = -9999;
inline constexpr unsigned int kDebugAll = 0xF0000000u;
inline constexpr unsigned int kDebugKeys = 0x80000000u;
inline constexpr unsigned int kDebugPath = 0x40000000u;
inline constexpr unsigned int kDebugConv = 0x10000000u;
inline constexpr int kNoPeriodOffset = 100000; // step used when the period is unknown

struct Naming {
    std::string conv;  // file-name template, at most FILE_MAX_PATH characters
    std::string hconv; // header template (empty: none)
    int late_off = 3600;
    std::string filename;
    int filename_type = 0; // 1: a plain name given by the user
    std::string ext;
    std::string ext_info;
    int min_size = 0;
    int rmin_size = 0;
    int file_type = 0;
    int header = 0;
    DateRecord file_date = {0, 0, 0, 0, 0, 0, 0, 0};
    int save_late_off = 3600;
    std::string save_conv;
    std::string save_hconv;
    std::string save_filename;
    int save_filename_type = 0;
    bool keys_cleared = false; // the first FILE_set_name clears every key
};

// The one naming state of the process.
Naming &naming();

// Back to the initial state (tests only).
void reset_naming();
// Forgets the open streams, the selected time, the keys and the sharing
// value of the path helpers (for the test reset).
void reset_paths();

// The template engine's view of the naming state, the keys and the
// resources: the extension, the keys and the path resources `t` reads (no
// extracted path).
TemplateContext template_context(const Template &t);

// Copies `text` cut at FILE_MAX_PATH characters.
std::string cut_name(std::string_view text);

// Opens `name` ("~" expanded) for reading by the rules of every data file
// (open_data_file): only a regular file, never a command, never waited on;
// a standard-stream name is no data file here. `who` names the operation in
// the warning about a refused name; none refuses silently (a probe such as
// FILE_type). Null when not opened.
std::FILE *open_regular(const char *name, const char *who = nullptr);

// Expands the current template for `date` (null: the last date) under the
// selected time and keeps the name, its date and the period in the naming
// state: FILE_set_date without the copy out.
int expand_template(const DateRecord *date, std::string &result);

} // namespace qmx::files
