// The naming-convention state shared by the two halves of the data-file
// support: the template expansion (files_naming.cpp) owns it, the file
// selection (files_select.cpp) reads and steers it. Internal, not installed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "util/date.h"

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

// Date fields a template code stands for.
enum class Field { Year, Month, Day, Hour, Minute };

// One "%" code of a template.
enum class Kind {
    Percent,   // %%
    Year,      // %Y
    Year2,     // %y
    Month,     // %m
    MonthName, // %b
    Day,       // %d
    YearDay,   // %j
    Hour,      // %h
    Minute,    // %n
    Ext,       // %e
    Path,      // %C %D %F %R %G %I %W %T %M %S
    NamedPath, // %{name}
    Key,       // % and any other character
    End,       // the template ends inside the code
};
struct Code {
    Kind kind = Kind::End;
    size_t length = 0; // template characters taken, from the "%" on
    int n = 1;         // the number N, 1 when absent (or 0)
    bool has_n = false;
    char letter = '\0';
    std::string name; // the resource named by %{name}
};

// The code that starts at the "%" at `pos` of `tmpl`.
Code parse_code(std::string_view tmpl, size_t pos);

// Copies the literal text of `tmpl` into `out` ("{" and "}" dropped, a blank
// written as "_") and hands each "%" code to `on_code`.
template <typename F> void walk_template(std::string_view tmpl, std::string &out, F &&on_code) {
    for (size_t i = 0; i < tmpl.size();) {
        const char ch = tmpl[i];
        if (ch != '%') {
            if (ch == ' ')
                out += '_';
            else if (ch != '{' && ch != '}')
                out += ch;
            ++i;
            continue;
        }
        const Code c = parse_code(tmpl, i);
        i += c.length;
        on_code(c);
    }
}

// The field of a date code (Year for Year2, Month for MonthName, Day for
// YearDay).
Field field_of(Kind kind);

// The resource of a path code letter (C, D, F, R, G, I, W, T, M, S), or
// null when the letter is no path code.
const char *path_resource(char code);

// The directory of a path resource: its value, or "." when it is unset or
// empty.
std::string path_value(const char *resource);

// The directory part of the full-path `name` that stands in for the path
// code of a template having `separators` "/" and ":" characters after it;
// false when there is none.
bool extract_path(std::string_view name, int separators, std::string &path);

// Number of "/" and ":" characters of a template text.
int count_separators(std::string_view text);

// Lowers the period `late_off` to the span of one date code (N days, hours
// or minutes), or sets it from a negative selected day, hour or minute.
void apply_period(int &late_off, Field field, int n, const DateRecord &selected);

// Fits a bounded integer for the widths and multiples of template codes.
int clamp_count(long long n);

// The text of a key code: the key, "0" when it is empty; with N exactly N
// characters.
std::string key_text(char key, const Code &c);

// Copies `text` cut at FILE_MAX_PATH characters.
std::string cut_name(std::string_view text);

// Opens `name` ("~" expanded) for reading when it is a regular file, never a
// standard stream or a command; null otherwise.
std::FILE *open_regular(const char *name);

// Expands the current template for `date` (null: the last date) with the
// given selected time; the core of FILE_set_date.
int expand_template(const DateRecord *date, std::string &result);

} // namespace qmx::files
