// The file-name template engine: one parser that cuts a template into
// segments, and the four readings of those segments: expansion for a date,
// the listing pattern, the search pattern of the latest-file search, and the
// matching of a given name. Plus the bounded latest-file search itself.
//
// Everything here is a plain function of its inputs: the naming state, the
// name keys and the resources reach it as values (TemplateContext), and the
// results, including what the callers print as traces, come back as values.
// Nothing here prints, reads a resource or a key, or touches a file.
// Internal, not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/date.h"

namespace qmx::files {

inline constexpr int kNoDate = -9999; // an unset date field or period

// Date fields a template code stands for.
enum class Field { Year, Month, Day, Hour, Minute };

// What a segment of a template is.
enum class Kind {
    Literal,   // fixed text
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
    End,       // the template ends inside a code
};

// One segment: a run of literal text, or one "%" code.
struct Segment {
    Kind kind = Kind::End;
    // Literal: the text as names carry it ("{" and "}" dropped, a blank
    // written as "_"; may be empty when the run held only braces).
    // NamedPath: the resource name.
    std::string text;
    int n = 1; // the code's number N, 1 when absent (or 0)
    bool has_n = false;
    char letter = '\0'; // the code's letter (Path and Key codes)
    size_t pos = 0;     // where the segment starts in the template
    size_t length = 0;  // template characters it takes
};

// A parsed template: its text and its segments, in order.
struct Template {
    std::string text;
    std::vector<Segment> segments;
};

// The one parser. Literal runs end at a "%" or the template's end; a code is
// "%", an optional decimal N (held to 999) and a letter; "%{name}" runs to
// the closing brace (or the end).
Template parse_template(std::string_view text);

// The field of a date code (Year for Year2, Month for MonthName, Day for
// YearDay); only for the date kinds.
Field field_of(Kind kind);

// True for the kinds that write or read date digits or a month name.
bool is_date_code(Kind kind);

// The resource of a path code letter (C, D, F, R, G, I, W, T, M, S), or null
// when the letter is no path code.
const char *path_resource(char letter);

// A name that begins with "/", "." or "~" is a full path.
bool is_full_path(std::string_view name);

// Number of "/" and ":" characters of a text.
int count_separators(std::string_view text);

// The directory part of the full-path `name` that stands in for the path code
// of a template having `separators` "/" and ":" characters after it: the
// name up to its `separators`-th "/" from the end (a ":" at the second
// position counts too); none when there is no such separator.
std::optional<std::string> extract_path(std::string_view name, int separators);

// Fits a number into the int range.
int clamp_count(long long n);

// What the naming state, the keys and the resources give a template.
struct TemplateContext {
    std::string ext;                              // the convention's extension
    std::map<char, std::string> keys;             // name keys; absent: empty
    std::map<std::string, std::string> resources; // path resources; absent: unset
    std::optional<std::string> extracted_path;    // stands in for every path code
};

// The resource names the template's path codes read, for the caller to fill
// TemplateContext::resources.
std::vector<std::string> resources_read(const Template &t);

// The text of a key code: the key, "0" when it is empty; with N exactly N
// characters (a shorter key is padded with "_").
std::string key_text(const TemplateContext &ctx, const Segment &code);

// The directory a path code gives without an extracted path: its resource's
// value, "." when that is unset or empty; a %{name} gives nothing when unset.
std::string path_text(const TemplateContext &ctx, const Segment &code);

// ---- Expansion --------------------------------------------------------------

struct Expansion {
    std::string name;
    // The date the name shows: the fields of `kept` with every field a date
    // code wrote replaced (kNoDate where the record's field was negative).
    DateRecord date{};
    int period = kNoDate; // seconds of the file set's step; kNoDate: none
};

// Expands the template for the record `rec` under the selected time `sel`
// (fields kNoDate when not selected; negative values are cycles). `kept` is
// the date the result's date starts from.
Expansion expand(const Template &t, const DateRecord &rec, const DateRecord &sel,
                 const DateRecord &kept, const TemplateContext &ctx);

// ---- Listing and search patterns ------------------------------------------

// The listing pattern: date codes become file-name patterns, path codes
// their directories (the extracted path is not used), keys their texts;
// "*" for an empty template.
std::string list_pattern(const Template &t, const TemplateContext &ctx);

// A glob pattern that every expansion of the template under the same context
// matches: each date code and each empty key becomes "*", every other text
// is escaped so that it matches only itself.
std::string search_pattern(const Template &t, const TemplateContext &ctx);

// ---- Matching a given name ------------------------------------------------

// One step of the walk (a code), as the caller's trace shows it.
struct MatchStep {
    std::string template_rest; // the template after the code
    std::string name_rest;     // the name not yet read
    std::string out;           // the completed name so far
    std::string code;          // the code's template text
    std::string piece;         // what the code wrote
    int value = 0;             // the number it read
};

struct Match {
    std::string name; // the completed name
    DateRecord date{};
    int period = kNoDate;
    std::string ext;              // the extension after the walk (learned when it was empty)
    std::vector<MatchStep> steps; // only when asked for
};

// Walks the template and the name together and writes the completed name:
// the template completes what the name leaves out, and never changes what it
// holds. Literal text is consumed or supplied, date codes copy and read their
// digits into the date (which starts as `start`), path codes take the
// directory of a full-path name (else their resource), %e and key codes take
// the name's text up to the next literal. Where the name departs from the
// template (a date that cannot be read, other literal text), the rest of the
// name is copied and the walk ends. `sel` decides the period as in
// expansion.
Match match(const Template &t, std::string_view name, const DateRecord &start,
            const DateRecord &sel, const TemplateContext &ctx, bool with_steps);

// ---- The latest-file search -----------------------------------------------

// How far the time a name shows can lie from the time it was expanded for,
// for the search to skip periods that cannot give a file: a name expanded
// for t shows a time in (t - below, t + above). None when the template and
// selected time give no such bound (no year code, a selected year, a cycle).
struct NameSpread {
    long long below = 0;
    long long above = 0;
};
std::optional<NameSpread> name_spread(const Template &t, const DateRecord &sel);

// The time in seconds a matched name shows: its year with the month and day
// 1 and the hour and minute 0 where the name gives none; none without a
// year.
std::optional<long long> shown_time(const DateRecord &date);

struct SearchPlan {
    long long start = 0;  // the first time tried
    int sign = -1;        // -1: back in time, 1: forward
    long long period = 0; // seconds of one step (above 0)
    long long count = 0;  // periods to try at most
    // What the directory holds: the number of files that fit the template,
    // and with a spread the times they show; the search then never tries a
    // period whose name cannot be one of them, and ends past the last. No
    // file: nothing to find, nothing tried. Without a spread the names for
    // a template without a year of its own repeat within eight years (the
    // leap cycle of the day of the year), so no more is tried than that.
    size_t files = 0;
    std::vector<long long> shown;
    std::optional<NameSpread> spread;
};

struct SearchResult {
    bool found = false;
    long long index = 0; // the period found, or `count` when none
    long long tried = 0; // names tried
};

// Steps from `start` one period at a time and asks `present(k, t)` for each
// period k tried; stops at the first present one. Periods that the plan
// shows cannot give a file are skipped, and the search ends as soon as no
// later period can.
SearchResult search_latest(const SearchPlan &plan,
                           const std::function<bool(long long k, long long t)> &present);

} // namespace qmx::files
