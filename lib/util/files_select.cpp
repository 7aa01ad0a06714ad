// Data-file selection: the current or latest file of a convention, names
// given by the user matched against the template, the console question for
// the input file, the listing of available files, and sequences of files
// over a span of hours.
#include <glob.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/mess.h"
#include "console/system.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "util/files.h"
#include "util/files_internal.h"
#include "util/files_testing.h"
#include "util/text_internal.h"

namespace qmx::files {

namespace {

constexpr int kDefaultSearchCount = 500;    // periods the latest search tries
constexpr int kAskCount = 4;                // questions for the input file
constexpr int kAnswerMax = 79;              // characters of an answer
constexpr int kExitNotFound = 10;           // status when no input file is found
constexpr size_t kListWidth = 80;           // columns of the file listing
constexpr long long kNumberCap = 100000000; // digits beyond this are ignored
constexpr const char *kCurTimeEnv = "qmxcurtime";

struct Select {
    int numfile = 0;
    std::vector<std::string> files;
    int file_ind = 0;
    DateRecord first_date = {0, 0, 0, 0, 0, 0, 0, 0};
    int num_hour = 0;
    int skip = 0;
    int offset = 0;
    int secs = 0;
    int nsecs = 0;
    int def_hours = 0;
};
Select sel_st;

int to_int(long long v) {
    return clamp_count(v);
}

// Reads at most `width` digits at `pos`; false (nothing read) when the text
// does not begin with a digit there.
bool read_digits(std::string_view s, size_t &pos, size_t width, long long &value) {
    if (pos >= s.size() || !text::is_digit(s[pos])) return false;
    value = 0;
    for (size_t k = 0; k < width && pos < s.size() && text::is_digit(s[pos]); ++k, ++pos)
        value = value * 10 + (s[pos] - '0');
    return true;
}

// Unbounded digits (capped), as "%d" reads an unsigned count.
bool read_number(std::string_view s, size_t &pos, long long &value) {
    if (pos >= s.size() || !text::is_digit(s[pos])) return false;
    value = 0;
    for (; pos < s.size() && text::is_digit(s[pos]); ++pos)
        value = std::min(value * 10 + (s[pos] - '0'), kNumberCap);
    return true;
}

// "YYYY MM DD HH MM" groups at `pos` into the record: each group only when
// it begins with a digit; the fields of groups not read are left. Returns
// the number of groups read.
int read_date_groups(std::string_view s, size_t &pos, DateRecord &d) {
    int32_t *fields[] = {&d.year, &d.month, &d.day, &d.hour, &d.minute};
    const size_t widths[] = {4, 2, 2, 2, 2};
    int n = 0;
    for (int i = 0; i < 5; ++i) {
        long long v = 0;
        if (!read_digits(s, pos, widths[i], v)) break;
        *fields[i] = static_cast<int32_t>(v);
        ++n;
    }
    return n;
}

// Seconds of a full date of the "#YYYYMMDDHHMM" form; a month or day that
// is not given is the first, an hour or minute 0 (day 0 would otherwise
// name the last day of the month before).
int seconds_of_groups(std::string_view s, size_t &pos) {
    DateRecord d;
    DATE_init(&d);
    d.month = 1;
    d.day = 1;
    d.hour = 0;
    d.minute = 0;
    d.second = 0;
    read_date_groups(s, pos, d);
    return DATE_num_sec(&d);
}

// The "qmxcurtime" time when it is a valid "[#]YYYYMMDDHHMM", else the
// clock (with a warning for a value that is not a time).
long long reference_now() {
    const char *env = std::getenv(kCurTimeEnv);
    if (env != nullptr) {
        std::string_view s(env);
        if (!s.empty() && s[0] == '#') s.remove_prefix(1);
        bool ok = s.size() == 12 && std::all_of(s.begin(), s.end(), text::is_digit);
        DateRecord d;
        DATE_init(&d);
        if (ok) {
            size_t pos = 0;
            read_date_groups(s, pos, d);
            d.second = 0;
            const int mdays = d.month >= 1 && d.month <= 12
                                  ? (d.month == 12 ? 31
                                                   : DATE_date_days(d.year, d.month + 1, 1) -
                                                         DATE_date_days(d.year, d.month, 1))
                                  : 0;
            ok = d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= mdays && d.hour <= 23 &&
                 d.minute <= 59;
        }
        if (ok) return DATE_num_sec(&d);
        MESS_print(MESS_WARN, "FILE_set_current: Ignoring %s, not a time: %s\n", kCurTimeEnv, env);
    }
    return DATE_get_time(nullptr);
}

DateRecord date_of(long long t) {
    const int secs = to_int(t);
    DateRecord d;
    DATE_get_gmdate(&secs, &d);
    return d;
}

// Goes back from `t` to the most recent moment that matches the selected
// month, day, hour and minute: the selected fields replace those of t; when
// that lies later than t (the first selected field that differs is later),
// the next larger field that is not selected goes back by one. With one
// selected field this is the familiar rule (a later hour goes back a day, a
// later month a year); with several, the fields stay as selected (a day and a
// later hour go back a month, not to the day before).
long long fit_to_selected(long long t) {
    DateRecord sel;
    FILE_get_time(&sel);
    DateRecord d = date_of(t);
    const int now[5] = {d.year, d.month, d.day, d.hour, d.minute};
    const bool chosen[5] = {false, sel.month >= 1 && sel.month <= 12, sel.day >= 1 && sel.day <= 31,
                            sel.hour >= 0 && sel.hour <= 23, sel.minute >= 0 && sel.minute <= 59};
    const int want[5] = {d.year, sel.month, sel.day, sel.hour, sel.minute};
    int32_t *fields[5] = {&d.year, &d.month, &d.day, &d.hour, &d.minute};
    int later = -1;
    for (int i = 1; i < 5; ++i) {
        if (!chosen[i]) continue;
        *fields[i] = want[i];
        if (later < 0 && want[i] != now[i]) later = want[i] > now[i] ? i : 5;
    }
    if (later < 0 || later == 5) return DATE_num_sec(&d);
    int unit = later - 1;
    while (unit > 0 && chosen[unit])
        --unit;
    switch (unit) {
    case 0:
        --d.year;
        break;
    case 1:
        if (--d.month < 1) {
            d.month = 12;
            --d.year;
        }
        break;
    case 2:
        return DATE_num_sec(&d) - 86400LL;
    default:
        return DATE_num_sec(&d) - 3600LL;
    }
    return DATE_num_sec(&d);
}

// A signed span "[+|-]DdH[:M]" or "[+|-]H[:M]" (no sign: earlier).
struct Offset {
    int sign = -1;
    long long days = 0;
    long long hours = 0;
    long long minutes = 0;
    long long seconds() const { return sign * (86400 * days + 3600 * hours + 60 * minutes); }
};

Offset read_offset(std::string_view s, size_t &pos) {
    Offset o;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) o.sign = s[pos++] == '+' ? 1 : -1;
    long long a = 0;
    if (read_number(s, pos, a)) {
        if (pos < s.size() && s[pos] == 'd') {
            ++pos;
            o.days = a;
            read_number(s, pos, o.hours);
        } else {
            o.hours = a;
        }
    }
    if (pos + 1 < s.size() && s[pos] == ':' && text::is_digit(s[pos + 1])) {
        ++pos;
        read_number(s, pos, o.minutes);
    }
    return o;
}

int min_size_wanted() {
    const Naming &nm = naming();
    return nm.rmin_size > 0 ? nm.rmin_size : nm.min_size;
}

int step_of_period() {
    const int late = naming().late_off;
    return late > 0 ? late : kNoPeriodOffset;
}

std::string expand_for(long long t) {
    const DateRecord d = date_of(t);
    std::string name;
    expand_template(&d, name);
    return name;
}

void copy_out(std::string_view text, char *out, size_t size) {
    if (out != nullptr) text::copy_bounded(out, size, text);
}

// Matches a given name against the current template (the template engine's
// walk) and keeps the completed name's date, the period and a learned
// extension in the naming state, with the walk's trace.
std::string match_template(const std::string &name) {
    Naming &nm = naming();
    const Template tmpl = parse_template(nm.conv);
    DateRecord sel;
    FILE_get_time(&sel);
    const bool trace = MESS_check(kDebugKeys) != 0;
    const Match m = match(tmpl, name, nm.file_date, sel, template_context(tmpl), trace);
    for (const MatchStep &s : m.steps) {
        MESS_print(kDebugKeys, "FILES:%s:%s:%s:%s:%s:%d\n", s.template_rest.c_str(),
                   s.name_rest.c_str(), s.out.c_str(), s.code.c_str(), s.piece.c_str(), s.value);
    }
    nm.file_date = m.date;
    nm.late_off = m.period;
    nm.ext = m.ext;
    MESS_print(kDebugKeys, "FILES:%s:%s:%d\n", name.c_str(), m.name.c_str(), nm.late_off);
    DATE_print(kDebugAll, &nm.file_date);
    return cut_name(m.name);
}

// ---- The latest-file search ------------------------------------------------

// Matches of a pattern, expanded in the process (no command interpreter).
std::vector<std::string> glob_matches(const std::string &pattern) {
    std::vector<std::string> names;
    glob_t g{};
    if (glob(pattern.c_str(), 0, nullptr, &g) == 0) {
        for (size_t i = 0; i < g.gl_pathc; ++i)
            names.emplace_back(g.gl_pathv[i]);
    }
    globfree(&g);
    return names;
}

// The time the name of a file shows, read back through the template; a
// relative name is also tried as "./name", so that a path code finds the
// directory in it.
std::optional<long long> time_shown(const Template &tmpl, const std::string &name,
                                    const DateRecord &sel, const TemplateContext &ctx) {
    DateRecord none;
    DATE_init(&none);
    auto shown = shown_time(match(tmpl, name, none, sel, ctx, false).date);
    if (!shown && !is_full_path(name))
        shown = shown_time(match(tmpl, "./" + name, none, sel, ctx, false).date);
    return shown;
}

// What the directory holds for the search from `start`, whose name is
// `first_name`: the files that fit the template and pass the size rule, and
// the times they show when the template lets the search skip by time.
void survey(SearchPlan &plan, const std::string &first_name) {
    const Template tmpl = parse_template(naming().conv);
    const TemplateContext ctx = template_context(tmpl);
    DateRecord sel;
    FILE_get_time(&sel);
    plan.spread = name_spread(tmpl, sel);
    if (plan.spread) {
        const auto shown = time_shown(tmpl, first_name, sel, ctx);
        if (!shown || *shown <= plan.start - plan.spread->below ||
            *shown >= plan.start + plan.spread->above)
            plan.spread.reset(); // the names do not follow the time as assumed
    }
    const int min = min_size_wanted();
    for (const std::string &name : glob_matches(search_pattern(tmpl, ctx))) {
        if (FILE_size(name.c_str()) <= min) continue;
        ++plan.files;
        if (!plan.spread) continue;
        const auto shown = time_shown(tmpl, name, sel, ctx);
        if (shown)
            plan.shown.push_back(*shown);
        else
            plan.spread.reset();
    }
}

// Searches from `start` for the latest present file, `count` periods at
// most, one period back (sign -1) or on (1) at a time; `name` becomes the
// name of the last period tried. Returns the time of the file found, or the
// time `count` periods on when none is: the directory's files bound the
// search, so that any count ends soon.
long long find_latest(long long start, int sign, long long count, std::string &name) {
    if (count <= 0) return start;
    const int min = min_size_wanted();
    auto present = [&](long long k, long long t) {
        const DateRecord d = date_of(t);
        MESS_print(kDebugAll, "LATE:%d %d %d %d %d\n", to_int(k), d.year, d.day, d.hour, d.minute);
        name = expand_for(t);
        MESS_print(kDebugAll, "LATE: %s\n", name.c_str());
        return FILE_size(name.c_str()) > min;
    };
    const std::string first_name = expand_for(start); // also sets the period
    SearchPlan plan;
    plan.start = start;
    plan.sign = sign;
    plan.period = step_of_period();
    plan.count = count;
    const Naming &nm = naming();
    SearchResult r;
    if (nm.conv.empty() || FILE_is_stdio(nm.conv.c_str())) {
        // One name whatever the time: one look is enough.
        r.index = count;
        if (present(0, start)) r = SearchResult{true, 0, 1};
    } else {
        survey(plan, first_name);
        r = qmx::files::search_latest(plan, present);
    }
    if (!r.found && MESS_check(kDebugAll))
        name = expand_for(start + sign * (count - 1) * plan.period);
    return start + sign * r.index * plan.period;
}

// The name a user's answer or a given name stands for.
std::string resolve_given(const std::string &answer) {
    std::vector<char> buf(FILE_MAX_PATH + 1);
    if (answer.rfind("cu", 0) == 0 || answer.rfind("la", 0) == 0 ||
        (!answer.empty() && answer[0] == '#')) {
        const bool cu = answer.rfind("cu", 0) == 0;
        FILE_set_current(cu ? answer.c_str() + 2 : answer.c_str(), buf.data(), buf.size());
        if (cu) MESS_print(MESS_MESS, "Current filename: %s\n", buf.data());
    } else {
        FILE_set_file(answer.c_str(), buf.data(), buf.size());
    }
    return buf.data();
}

// The steps of FILE_get_file; `once` asks one question and never ends the
// program for a missing file.
int get_file(const char *prompt, char *out, size_t size, bool once) {
    std::vector<char> buf(FILE_MAX_PATH + 1);
    {
        int count = 0;
        char **list = nullptr;
        RES_getvals("filename", &count, &list);
        const std::string first = count > 0 ? list[0] : "";
        free_parsed_array(count, list);
        if (count > 0) {
            if (text::iequals(first, "list")) {
                FILE_list_file();
                QMX_exit(0);
            }
            naming().filename_type = 1;
            FILE_set_file(first.c_str(), buf.data(), buf.size());
            copy_out(buf.data(), out, size);
            return FILE_exist(buf.data()) ? 1 : 0;
        }
    }

    const char *cur = RES_get("current");
    std::string request = (cur != nullptr && *cur != '\0') ? cur : "";
    if (request.empty() && FLAG_batch()) request = "la";
    if (!request.empty()) {
        FILE_set_current(request.c_str(), buf.data(), buf.size());
        copy_out(buf.data(), out, size);
        if (FILE_exist(buf.data())) {
            MESS_print(MESS_MESS, "Current filename: %s\n", buf.data());
            return 1;
        }
        MESS_print(MESS_WARN, "File not found: %s\n", buf.data());
        if (once) return 0;
        QMX_exit(kExitNotFound);
    }

    MESS_print(MESS_PRINT, "List of available files:\n");
    FILE_list_file();
    for (int k = 0; k < (once ? 1 : kAskCount); ++k) {
        char answer[kAnswerMax + 1] = "";
        QMX_prompts(prompt != nullptr ? prompt : "", answer, sizeof answer);
        if (text::iequals(answer, "exit")) QMX_exit(0);
        if (text::iequals(answer, "list")) {
            FILE_list_file();
            continue;
        }
        const std::string name = resolve_given(answer);
        copy_out(name, out, size);
        if (FILE_exist(name.c_str())) return 1;
        MESS_print(MESS_WARN, "File not found: %s\n", name.c_str());
    }
    if (once) return 0;
    QMX_exit(kExitNotFound);
}

// The listing pattern of the current template.
std::string current_list_pattern() {
    const Template tmpl = parse_template(naming().conv);
    return qmx::files::list_pattern(tmpl, template_context(tmpl));
}

// Prints the names across the line in columns, as a directory listing does.
void print_columns(const std::vector<std::string> &names) {
    size_t widest = 0;
    for (const auto &n : names)
        widest = std::max(widest, n.size());
    const size_t colw = widest + 2;
    const size_t ncols = std::max<size_t>(1, kListWidth / colw);
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = (i + 1) % ncols == 0 || i + 1 == names.size();
        if (last)
            MESS_print(MESS_PRINT, "%s\n", names[i].c_str());
        else
            MESS_print(MESS_PRINT, "%-*s", static_cast<int>(colw), names[i].c_str());
    }
}

// Span and step texts of the num_hour resource ("hours[:minutes]"): a
// leading "-" makes the whole span negative, also without whole hours.
int span_of(std::string_view s) {
    size_t pos = 0;
    while (pos < s.size() && text::is_space(s[pos]))
        ++pos;
    int sign = 1;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) sign = s[pos++] == '-' ? -1 : 1;
    long long h = 0;
    long long m = 0;
    read_number(s, pos, h);
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        read_number(s, pos, m);
    }
    return to_int(sign * (3600 * h + 60 * m));
}

const char *num_hour_text() {
    const char *v = RES_get("num_hour");
    return (v != nullptr && *v != '\0') ? v : nullptr;
}

} // namespace

} // namespace qmx::files

namespace qmx::testing {

void reset_files() {
    qmx::files::reset_paths();
    qmx::files::reset_naming();
    qmx::files::sel_st = qmx::files::Select{};
    const DateRecord initial = {-9999, -9999, -9999, -9999, -9999, -9999, -9999, 0};
    FILE_set_time(&initial);
    for (int k = 0; k < 256; ++k)
        FILE_set_key(k, "");
    QMX_share(1);
}

} // namespace qmx::testing

using qmx::files::kDebugAll;
using qmx::files::kMissing;
using qmx::files::naming;
using qmx::files::sel_st;

extern "C" {

int FILE_set_current(const char *request_in, char *out, size_t size) {
    namespace qf = qmx::files;
    qf::Naming &nm = naming();
    nm.filename_type = 0;
    const std::string request = request_in != nullptr ? request_in : "la";
    const std::string_view s(request);
    size_t pos = qmx::text::istarts_with(s, "cu") ? 2 : 0;

    long long t = 0;
    if (pos < s.size() && s[pos] == '#' && pos + 1 < s.size() && qmx::text::is_digit(s[pos + 1])) {
        ++pos;
        t = qf::seconds_of_groups(s, pos);
    } else {
        if (pos < s.size() && s[pos] == '#') ++pos; // "#" without a time: now
        t = qf::reference_now();
    }
    t = qf::fit_to_selected(t);

    const qf::Offset first = qf::read_offset(s, pos);
    t += first.seconds();
    MESS_print(kDebugAll, "CUR1:%d %d %d %d\n", qf::to_int(t), qf::to_int(first.days),
               qf::to_int(first.hours), qf::to_int(first.minutes));
    MESS_print(kDebugAll, "CUR1:%s %d\n", request.c_str() + pos, qf::to_int(t));

    if (pos < s.size() && s[pos] == 'l') {
        ++pos;
        if (pos < s.size() && s[pos] == 'a') ++pos;
        long long count = qf::kDefaultSearchCount;
        std::string name;
        if (pos < s.size() && s[pos] == '#') {
            ++pos;
            const auto n = qmx::text::scan_int(s.substr(pos));
            count = n.ok() ? n.value : 0;
            pos += n.used;
        }
        t = qf::find_latest(t, first.sign, count, name);
        MESS_print(kDebugAll, "LATEST: %s %s %d\n", request.c_str() + pos, name.c_str(),
                   qf::to_int(t));
    }

    const qf::Offset second = qf::read_offset(s, pos);
    t += second.seconds();
    MESS_print(kDebugAll, "CUR2:%d %d %d %d\n", qf::to_int(t), qf::to_int(second.days),
               qf::to_int(second.hours), qf::to_int(second.minutes));
    MESS_print(kDebugAll, "CUR2:%d\n", qf::to_int(t));

    const DateRecord d = qf::date_of(t);
    MESS_print(kDebugAll, "%d %d %d %d\n", d.year, d.day, d.hour, d.minute);
    qf::copy_out(qf::expand_for(t), out, size);
    const long long period = nm.late_off;
    if (period > 0) t -= ((t % period) + period) % period;
    return qf::to_int(t);
}

int FILE_set_file(const char *name_in, char *out, size_t size) {
    namespace qf = qmx::files;
    qf::Naming &nm = naming();
    std::string name = name_in != nullptr ? name_in : "";
    nm.file_date.year = kMissing;
    nm.file_date.month = kMissing;
    nm.file_date.day = kMissing;
    nm.file_date.hour = kMissing;
    nm.file_date.minute = kMissing;

    // Current and latest specifications keep their own "#" (a time or a
    // count); only other names carry a selected time after "#".
    const bool current = name.rfind("cu", 0) == 0 || name.rfind("la", 0) == 0;
    if (nm.file_type == 0) {
        const size_t hash = name.find('#', 1);
        if (hash != std::string::npos && !current) {
            DateRecord sel;
            FILE_get_time(&sel);
            size_t pos = hash + 1;
            qf::read_date_groups(name, pos, sel);
            FILE_set_time(&sel);
            name.resize(hash);
        }
    } else if (nm.file_type == 1) {
        std::vector<char> buf(name.begin(), name.end());
        buf.push_back('\0');
        FILE_extract_extra_info(buf.data());
        name = buf.data();
    }
    FILE_get_time(&nm.file_date);

    if (qmx::text::iequals(name, "exit")) QMX_exit(0);

    std::string result;
    if (!name.empty() && name[0] == '@') {
        result = qf::cut_name(std::string_view(name).substr(1));
        nm.filename = result;
        nm.filename_type = 1;
    } else if (FILE_is_stdio(name.c_str()) ||
               (!nm.conv.empty() && FILE_is_stdio(nm.conv.c_str()))) {
        result = "-";
        nm.filename = result;
        nm.filename_type = 0;
    } else if (!nm.conv.empty()) {
        if (current || name[0] == '#') {
            std::vector<char> buf(FILE_MAX_PATH + 1);
            FILE_set_current(name.rfind("cu", 0) == 0 ? name.c_str() + 2 : name.c_str(), buf.data(),
                             buf.size());
            result = buf.data();
            MESS_print(MESS_MESS, "Current filename: %s\n", result.c_str());
        } else if (qmx::text::iequals(name, "none") ||
                   (FILE_fullpath(name.c_str()) && FILE_fullpath(nm.conv.c_str()))) {
            result = qf::cut_name(name);
            nm.filename = result;
            nm.filename_type = 1;
        } else {
            result = qf::match_template(name);
            nm.filename = result;
            nm.filename_type = 1;
        }
    } else {
        result = qf::cut_name(name);
        nm.filename = result;
        nm.filename_type = 1;
    }
    qf::copy_out(result, out, size);
    return 0;
}

int FILE_get_file(const char *prompt, char *out, size_t size) {
    return qmx::files::get_file(prompt, out, size, false);
}

int FILE_get_file_only(const char *prompt, char *out, size_t size) {
    return qmx::files::get_file(prompt, out, size, true);
}

int FILE_list_file(void) {
    const std::string pattern = qmx::files::current_list_pattern();
    MESS_print(kDebugAll, "SEARCH: %s\n", pattern.c_str());
    qmx::files::print_columns(qmx::files::glob_matches(pattern));
    return 0;
}

int FILE_first(const DateRecord *date) {
    namespace qf = qmx::files;
    sel_st.files.clear();
    {
        int count = 0;
        char **list = nullptr;
        RES_getvals("filename", &count, &list);
        for (int i = 0; i < count; ++i)
            sel_st.files.emplace_back(list[i]);
        free_parsed_array(count, list);
    }
    if (!sel_st.files.empty() &&
        (sel_st.files[0].rfind("la", 0) == 0 || sel_st.files[0].rfind("cu", 0) == 0))
        sel_st.files.clear();
    sel_st.numfile = static_cast<int>(sel_st.files.size());
    sel_st.file_ind = 0;
    if (date != nullptr) sel_st.first_date = *date;
    sel_st.num_hour = FILE_num_hour();
    sel_st.skip = FILE_get_skip();
    sel_st.offset = FILE_get_offset();
    if (sel_st.skip >= sel_st.offset) sel_st.offset = sel_st.skip / sel_st.offset * sel_st.offset;
    sel_st.secs = 0;
    if (sel_st.num_hour < 0) {
        const long long off = sel_st.offset;
        sel_st.secs = qf::to_int(off * ((sel_st.num_hour + 1LL - off) / off));
    }
    sel_st.nsecs = sel_st.secs;
    return 0;
}

int FILE_get_next(char *out, size_t size) {
    namespace qf = qmx::files;
    const bool list_mode = sel_st.numfile > 1 || (sel_st.numfile == 1 && sel_st.num_hour == 0);
    if (list_mode) {
        if (sel_st.file_ind >= sel_st.numfile) return 0;
        FILE_set_file(sel_st.files[static_cast<size_t>(sel_st.file_ind++)].c_str(), out, size);
        return 1;
    }
    if (sel_st.num_hour >= 0 ? sel_st.nsecs > sel_st.num_hour : sel_st.nsecs > 0) return 0;
    if (sel_st.num_hour == 0) {
        FILE_get_filename(out, size);
    } else {
        FILE_print_first_date(" in: ");
        std::vector<char> buf(FILE_MAX_PATH + 1);
        FILE_set_date_off(&sel_st.first_date, sel_st.nsecs, buf.data(), buf.size());
        DateRecord d;
        FILE_get_date(&d);
        MESS_print(kDebugAll, "out: ");
        DATE_print(kDebugAll, &d);
        MESS_print(kDebugAll, "NEXT: %d %d %d %d %d %s\n", sel_st.nsecs, d.year, d.day, d.hour,
                   d.minute, buf.data());
        qf::copy_out(buf.data(), out, size);
    }
    sel_st.nsecs = qf::to_int(static_cast<long long>(sel_st.nsecs) + sel_st.offset);
    return 1;
}

int FILE_prev_file(char *out, size_t size) {
    FILE_set_date_off(&sel_st.first_date,
                      qmx::files::to_int(static_cast<long long>(sel_st.secs) - sel_st.offset), out,
                      size);
    return 1;
}

int FILE_next_file(char *out, size_t size) {
    FILE_set_date_off(&sel_st.first_date,
                      qmx::files::to_int(static_cast<long long>(sel_st.secs) + sel_st.offset), out,
                      size);
    return 1;
}

int FILE_num_hour(void) {
    const char *v = qmx::files::num_hour_text();
    if (v == nullptr) return sel_st.def_hours;
    return qmx::files::span_of(v);
}

int FILE_get_skip(void) {
    const char *v = qmx::files::num_hour_text();
    const char *comma = v != nullptr ? std::strchr(v, ',') : nullptr;
    if (comma == nullptr) return naming().late_off;
    return qmx::files::span_of(comma + 1);
}

int FILE_get_offset(void) {
    return qmx::files::step_of_period();
}

int FILE_get_num_file(void) {
    if (sel_st.numfile == 1) return sel_st.num_hour != 0 ? sel_st.num_hour : 0;
    if (sel_st.numfile > 1) return sel_st.numfile - 1;
    return sel_st.num_hour;
}

int FILE_set_def_hours(int hours) {
    sel_st.def_hours = qmx::files::to_int(static_cast<long long>(hours) * 3600);
    return 0;
}

int FILE_get_nsecs(void) {
    return sel_st.nsecs;
}

int FILE_set_nsecs(int seconds) {
    sel_st.nsecs = seconds;
    return 0;
}

int FILE_get_num_hour(void) {
    return sel_st.num_hour;
}

int FILE_print_first_date(const char *text) {
    MESS_print(kDebugAll, "%s", text != nullptr ? text : "");
    DATE_print(kDebugAll, &sel_st.first_date);
    return 0;
}

int FILE_get_date(DateRecord *date) {
    if (date != nullptr) *date = naming().file_date;
    return 0;
}

} // extern "C"
