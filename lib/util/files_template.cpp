// The file-name template engine: one parser, and expansion, listing, search
// patterns, matching and the bounded latest-file search over its segments.
// Plain functions of their inputs; see files_template_internal.h.
#include "util/files_template_internal.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "util/text_internal.h"

namespace qmx::files {

namespace {

constexpr int kMaxCount = 999; // largest N of a template code
constexpr long long kSecondsPerMinute = 60;
constexpr long long kSecondsPerHour = 3600;
constexpr long long kSecondsPerDay = 86400;
constexpr long long kLongestMonth = 31 * kSecondsPerDay;
constexpr long long kLongestYear = 366 * kSecondsPerDay;
// Names of a template whose year does not follow the time repeat within
// eight years: the day of the year of a leap year comes back within any
// eight consecutive years (1897-1904 has 1904, though 1900 is no leap year).
constexpr long long kRepeatSpan = 8 * kLongestYear;
// Such names are tried one by one (each period expanded and looked for), so
// their number is held too, to 20,000 names: two years of hourly files, 55
// years of daily ones; eight years of minute files (4.2 million names) would
// take minutes. Names that follow the time are not tried this way: their
// search skips to the files the directory holds, whatever the count.
constexpr long long kMaxRepeatNames = 20000;

struct PathCode {
    char code;
    const char *resource;
};
constexpr PathCode kPathCodes[] = {
    {'C', "con_path"},   {'D', "data_path"},  {'F', "file_path"},  {'R', "raw_path"},
    {'G', "grid_path"},  {'I', "image_path"}, {'W', "watch_path"}, {'T', "text_path"},
    {'M', "model_path"}, {'S', "sat_path"},
};

int field(const DateRecord &d, Field f) {
    switch (f) {
    case Field::Year:
        return d.year;
    case Field::Month:
        return d.month;
    case Field::Day:
        return d.day;
    case Field::Hour:
        return d.hour;
    case Field::Minute:
        return d.minute;
    }
    return kNoDate;
}

void set_field(DateRecord &d, Field f, int v) {
    switch (f) {
    case Field::Year:
        d.year = v;
        break;
    case Field::Month:
        d.month = v;
        break;
    case Field::Day:
        d.day = v;
        break;
    case Field::Hour:
        d.hour = v;
        break;
    case Field::Minute:
        d.minute = v;
        break;
    }
}

// A negative selected hour or minute -(100*H + K) names the last K-hourly
// (K-minutely) cycle plus H; K outside 1-99 is no cycle.
bool cycle_of(int selected, long long &k, long long &h) {
    if (selected == kNoDate || selected >= 0) return false;
    const long long v = -static_cast<long long>(selected);
    k = v % 100;
    h = v / 100;
    return k >= 1;
}

// The value a date code writes: the selected time's field when it is set
// (hour and minute cut down to a multiple of N), else the record's field by
// the selected cycle rules or cut down to a multiple of N. kNoDate when the
// record's field is negative.
int date_value(Field f, int n, const DateRecord &rec, const DateRecord &sel) {
    const int s = field(sel, f);
    if (s != kNoDate && s >= 0) {
        if (f == Field::Hour || f == Field::Minute) return s - s % n;
        return s;
    }
    const int r = field(rec, f);
    if (r < 0) return kNoDate;
    if (s != kNoDate && s < 0) {
        if (f == Field::Day) {
            const long long k = -static_cast<long long>(s);
            return static_cast<int>(r / k * k);
        }
        long long k = 0;
        long long h = 0;
        if (cycle_of(s, k, h)) return clamp_count(k * (r / k) + h);
    }
    return r - r % n;
}

// Lowers the period to the span of one date code (N days, hours or minutes),
// or sets it from a negative selected day, hour or minute.
void apply_period(int &period, Field f, int n, const DateRecord &sel) {
    long long span = 0;
    if (f == Field::Day) {
        const int s = sel.day;
        if (s != kNoDate && s < 0) {
            period = clamp_count(-static_cast<long long>(s) * kSecondsPerDay);
            return;
        }
        span = static_cast<long long>(n) * kSecondsPerDay;
    } else {
        const long long unit = f == Field::Hour ? kSecondsPerHour : kSecondsPerMinute;
        long long k = 0;
        long long h = 0;
        if (cycle_of(field(sel, f), k, h)) {
            period = clamp_count(k * unit);
            return;
        }
        span = static_cast<long long>(n) * unit;
    }
    if (period == kNoDate || span < period) period = clamp_count(span);
}

std::string padded(int value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.*d", width, width, value);
    return buf;
}

Kind kind_of_letter(char letter) {
    switch (letter) {
    case '%':
        return Kind::Percent;
    case 'Y':
        return Kind::Year;
    case 'y':
        return Kind::Year2;
    case 'm':
        return Kind::Month;
    case 'b':
        return Kind::MonthName;
    case 'd':
        return Kind::Day;
    case 'j':
        return Kind::YearDay;
    case 'h':
        return Kind::Hour;
    case 'n':
        return Kind::Minute;
    case 'e':
        return Kind::Ext;
    case '{':
        return Kind::NamedPath;
    default:
        return path_resource(letter) != nullptr ? Kind::Path : Kind::Key;
    }
}

// The code that starts at the "%" at `pos`.
Segment parse_code(std::string_view tmpl, size_t pos) {
    Segment c;
    c.pos = pos;
    size_t i = pos + 1;
    long long n = 0;
    while (i < tmpl.size() && text::is_digit(tmpl[i])) {
        c.has_n = true;
        n = std::min<long long>(n * 10 + (tmpl[i] - '0'), kMaxCount);
        ++i;
    }
    c.n = n >= 1 ? static_cast<int>(n) : 1;
    if (i >= tmpl.size()) {
        c.kind = Kind::End;
        c.length = i - pos;
        return c;
    }
    c.letter = tmpl[i];
    c.length = i + 1 - pos;
    c.kind = kind_of_letter(c.letter);
    if (c.kind == Kind::NamedPath) {
        // %{name}: the name runs to the closing brace (or the template's end).
        const size_t close = tmpl.find('}', i + 1);
        const size_t end = close == std::string_view::npos ? tmpl.size() : close;
        c.text.assign(tmpl.substr(i + 1, end - i - 1));
        c.length = (close == std::string_view::npos ? tmpl.size() : close + 1) - pos;
    }
    return c;
}

// The literal run that starts at `pos` (up to the next "%").
Segment parse_literal(std::string_view tmpl, size_t pos) {
    Segment s;
    s.kind = Kind::Literal;
    s.pos = pos;
    size_t i = pos;
    for (; i < tmpl.size() && tmpl[i] != '%'; ++i) {
        if (tmpl[i] == '{' || tmpl[i] == '}') continue;
        s.text += tmpl[i] == ' ' ? '_' : tmpl[i];
    }
    s.length = i - pos;
    return s;
}

// Text that a glob pattern matches only as itself.
std::string glob_escaped(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '*' || ch == '?' || ch == '[' || ch == '\\') out += '\\';
        out += ch;
    }
    return out;
}

std::string template_rest(const Template &t, const Segment &s) {
    return t.text.substr(std::min(t.text.size(), s.pos + s.length));
}

// The first character of the literal text that follows segment `i`, or 0
// when a code or the end comes first.
char next_literal(const Template &t, size_t i) {
    if (i + 1 >= t.segments.size()) return '\0';
    const Segment &next = t.segments[i + 1];
    if (next.kind != Kind::Literal || next.text.empty()) return '\0';
    return next.text[0];
}

// The name's text from `ni` up to the template's next literal character
// (the rest of the name when there is none or it is absent).
std::string_view up_to_literal(std::string_view name, size_t ni, const Template &t, size_t i) {
    const char lit = next_literal(t, i);
    size_t end = name.size();
    if (lit != '\0') {
        const size_t at = name.find(lit, ni);
        if (at != std::string_view::npos) end = at;
    }
    return name.substr(ni, end - ni);
}

// Reads exactly `width` digits at `pos`.
bool read_digits(std::string_view s, size_t pos, size_t width, long long &value) {
    if (pos + width > s.size()) return false;
    value = 0;
    for (size_t k = 0; k < width; ++k) {
        if (!text::is_digit(s[pos + k])) return false;
        value = value * 10 + (s[pos + k] - '0');
    }
    return true;
}

int four_digit_year(long long v, size_t width) {
    if (width == 4) return static_cast<int>(v);
    return static_cast<int>(v < 50 ? 2000 + v : 1900 + v);
}

// The month of a three-letter name (letter case ignored), or 0.
int month_of(std::string_view s) {
    if (s.size() < 3) return 0;
    for (int m = 1; m <= 12; ++m)
        if (text::iequals(s.substr(0, 3), DATE_month_lower(m))) return m;
    return 0;
}

} // namespace

int clamp_count(long long n) {
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

Template parse_template(std::string_view text) {
    Template t;
    t.text.assign(text);
    for (size_t i = 0; i < text.size();) {
        Segment s = text[i] == '%' ? parse_code(text, i) : parse_literal(text, i);
        i += s.length;
        t.segments.push_back(std::move(s));
    }
    return t;
}

Field field_of(Kind kind) {
    switch (kind) {
    case Kind::Year:
    case Kind::Year2:
        return Field::Year;
    case Kind::Month:
    case Kind::MonthName:
        return Field::Month;
    case Kind::Hour:
        return Field::Hour;
    case Kind::Minute:
        return Field::Minute;
    default:
        return Field::Day;
    }
}

bool is_date_code(Kind kind) {
    switch (kind) {
    case Kind::Year:
    case Kind::Year2:
    case Kind::Month:
    case Kind::MonthName:
    case Kind::Day:
    case Kind::YearDay:
    case Kind::Hour:
    case Kind::Minute:
        return true;
    default:
        return false;
    }
}

const char *path_resource(char letter) {
    for (const auto &p : kPathCodes)
        if (p.code == letter) return p.resource;
    return nullptr;
}

bool is_full_path(std::string_view name) {
    return !name.empty() && (name[0] == '/' || name[0] == '.' || name[0] == '~');
}

int count_separators(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '/' || c == ':'; }));
}

std::optional<std::string> extract_path(std::string_view name, int separators) {
    int n = separators;
    size_t mark = std::string_view::npos;
    for (size_t i = name.size(); i-- > 0 && n > 0;) {
        if (name[i] == '/' || (name[i] == ':' && i == 1)) {
            --n;
            mark = i;
        }
    }
    if (mark == std::string_view::npos) return std::nullopt;
    return std::string(name.substr(0, mark));
}

std::vector<std::string> resources_read(const Template &t) {
    std::vector<std::string> names;
    for (const Segment &s : t.segments) {
        if (s.kind == Kind::Path) names.emplace_back(path_resource(s.letter));
        if (s.kind == Kind::NamedPath) names.push_back(s.text);
    }
    return names;
}

std::string key_text(const TemplateContext &ctx, const Segment &code) {
    const auto it = ctx.keys.find(code.letter);
    std::string text = it != ctx.keys.end() ? it->second : std::string();
    if (text.empty()) return "0";
    if (code.has_n) text.resize(static_cast<size_t>(code.n), '_');
    return text;
}

std::string path_text(const TemplateContext &ctx, const Segment &code) {
    const std::string name = code.kind == Kind::Path ? path_resource(code.letter) : code.text;
    const auto it = ctx.resources.find(name);
    if (code.kind == Kind::NamedPath) return it != ctx.resources.end() ? it->second : "";
    return (it == ctx.resources.end() || it->second.empty()) ? std::string(".") : it->second;
}

Expansion expand(const Template &t, const DateRecord &rec, const DateRecord &sel,
                 const DateRecord &kept, const TemplateContext &ctx) {
    Expansion x;
    x.date = kept;
    for (const Segment &c : t.segments) {
        switch (c.kind) {
        case Kind::Literal:
            x.name += c.text;
            break;
        case Kind::End:
            break;
        case Kind::Percent:
            x.name += '%';
            break;
        case Kind::Year:
        case Kind::Year2:
        case Kind::Month:
        case Kind::Hour:
        case Kind::Minute:
        case Kind::Day: {
            const Field f = field_of(c.kind);
            const int v = date_value(f, c.n, rec, sel);
            set_field(x.date, f, v);
            if (c.kind == Kind::Year)
                x.name += padded(v == kNoDate ? 0 : v, 4);
            else
                x.name += padded(v == kNoDate ? 0 : (c.kind == Kind::Year2 ? v % 100 : v), 2);
            if (f == Field::Day || f == Field::Hour || f == Field::Minute)
                apply_period(x.period, f, c.n, sel);
            break;
        }
        case Kind::MonthName: {
            const int v = date_value(Field::Month, c.n, rec, sel);
            x.date.month = v;
            if (v == kNoDate)
                x.name += "xxx";
            else
                x.name += std::string(DATE_month_lower(v)).substr(0, 3);
            break;
        }
        case Kind::YearDay: {
            const int d = date_value(Field::Day, c.n, rec, sel);
            int jday = 0;
            if (d != kNoDate) DATE_monday_julian(rec.year, rec.month, d, &jday);
            x.date.day = d;
            x.date.month = rec.month < 0 ? kNoDate : rec.month;
            x.name += padded(d == kNoDate ? 0 : jday, 3);
            apply_period(x.period, Field::Day, c.n, sel);
            break;
        }
        case Kind::Ext:
            x.name += ctx.ext;
            break;
        case Kind::Path:
        case Kind::NamedPath:
            x.name += ctx.extracted_path ? *ctx.extracted_path : path_text(ctx, c);
            break;
        case Kind::Key:
            x.name += key_text(ctx, c);
            break;
        }
    }
    return x;
}

std::string list_pattern(const Template &t, const TemplateContext &ctx) {
    if (t.text.empty()) return "*";
    std::string out;
    for (const Segment &c : t.segments) {
        switch (c.kind) {
        case Kind::Literal:
            out += c.text;
            break;
        case Kind::End:
            break;
        case Kind::Percent:
            out += '%';
            break;
        case Kind::Year:
            out += "?[0-9]??";
            break;
        case Kind::Year2:
        case Kind::Month:
        case Kind::Day:
        case Kind::Hour:
        case Kind::Minute:
            out += "[0-9]?";
            break;
        case Kind::MonthName:
            out += "?[a-z]?";
            break;
        case Kind::YearDay:
            out += "?[0-9]?";
            break;
        case Kind::Ext:
            out += ctx.ext.empty() ? std::string("*") : ctx.ext;
            break;
        case Kind::Path:
        case Kind::NamedPath:
            out += path_text(ctx, c);
            break;
        case Kind::Key: {
            const auto it = ctx.keys.find(c.letter);
            if (it != ctx.keys.end() && !it->second.empty())
                out += key_text(ctx, c);
            else
                out += c.has_n ? std::string(static_cast<size_t>(c.n), '?') : std::string("*");
            break;
        }
        }
    }
    return out;
}

std::string search_pattern(const Template &t, const TemplateContext &ctx) {
    std::string out;
    for (const Segment &c : t.segments) {
        switch (c.kind) {
        case Kind::Literal:
            out += glob_escaped(c.text);
            break;
        case Kind::End:
            break;
        case Kind::Percent:
            out += '%';
            break;
        case Kind::Ext:
            out += glob_escaped(ctx.ext);
            break;
        case Kind::Path:
        case Kind::NamedPath:
            out += glob_escaped(ctx.extracted_path ? *ctx.extracted_path : path_text(ctx, c));
            break;
        case Kind::Key:
            out += glob_escaped(key_text(ctx, c));
            break;
        default: // a date code: any digits, or a month name
            out += '*';
            break;
        }
    }
    return out;
}

Match match(const Template &t, std::string_view nv, const DateRecord &start, const DateRecord &sel,
            const TemplateContext &ctx, bool with_steps) {
    Match m;
    m.date = start;
    m.ext = ctx.ext;
    std::string &out = m.name;
    size_t ni = 0;
    bool ended = false;
    bool dir_from_resource = false;
    for (size_t i = 0; i < t.segments.size() && !ended; ++i) {
        const Segment &c = t.segments[i];
        if (c.kind == Kind::Literal) {
            // A run of literal text: consumed where the name has it, supplied
            // where the name ends inside it or where a directory came from a
            // resource (the name then holds no separator); any other text of
            // the name is kept as the user wrote it.
            const std::string &run = c.text;
            const std::string_view rest = nv.substr(ni);
            if (rest.substr(0, run.size()) == run) {
                ni += run.size();
            } else if (std::string_view(run).substr(0, rest.size()) == rest) {
                ni = nv.size();
            } else if (!dir_from_resource) {
                out += rest;
                ni = nv.size();
                ended = true;
                break;
            }
            out += run;
            dir_from_resource = false;
            continue;
        }
        dir_from_resource = false;
        std::string piece;
        long long value = 0;
        switch (c.kind) {
        case Kind::Literal:
        case Kind::End:
            break;
        case Kind::Percent:
            piece = "%";
            if (ni < nv.size() && nv[ni] == '%') ++ni;
            break;
        case Kind::Year:
        case Kind::Year2:
        case Kind::Month:
        case Kind::Day:
        case Kind::YearDay:
        case Kind::Hour:
        case Kind::Minute: {
            const size_t width = c.kind == Kind::Year ? 4 : c.kind == Kind::YearDay ? 3 : 2;
            if (!read_digits(nv, ni, width, value)) {
                out += nv.substr(ni);
                ni = nv.size();
                ended = true;
                break;
            }
            piece.assign(nv.substr(ni, width));
            ni += width;
            const Field f = field_of(c.kind);
            if (c.kind == Kind::Year || c.kind == Kind::Year2) {
                m.date.year = four_digit_year(value, width);
            } else if (c.kind == Kind::YearDay) {
                int mon = 0;
                int day = 0;
                DATE_julian_monday(m.date.year, static_cast<int>(value), &mon, &day);
                m.date.month = mon;
                m.date.day = day;
            } else {
                set_field(m.date, f, static_cast<int>(value));
            }
            if (f == Field::Day || f == Field::Hour || f == Field::Minute)
                apply_period(m.period, f, c.n, sel);
            break;
        }
        case Kind::MonthName: {
            const int mon = month_of(nv.substr(ni));
            if (mon == 0) {
                out += nv.substr(ni);
                ni = nv.size();
                ended = true;
                break;
            }
            piece.assign(nv.substr(ni, 3));
            ni += 3;
            m.date.month = mon;
            value = mon;
            break;
        }
        case Kind::Path:
        case Kind::NamedPath: {
            const std::string_view rest = nv.substr(ni);
            std::optional<std::string> dir;
            if (is_full_path(rest)) dir = extract_path(rest, count_separators(template_rest(t, c)));
            if (dir) {
                ni += dir->size();
                piece = *dir;
            } else {
                piece = path_text(ctx, c);
                dir_from_resource = true;
            }
            break;
        }
        case Kind::Ext:
            if (!m.ext.empty()) {
                piece = m.ext;
                if (nv.substr(ni, piece.size()) == piece) ni += piece.size();
            } else {
                piece.assign(up_to_literal(nv, ni, t, i));
                ni += piece.size();
                m.ext = piece;
            }
            break;
        case Kind::Key: {
            const std::string key = key_text(ctx, c);
            if (nv.substr(ni, key.size()) == key) {
                piece = key;
                ni += key.size();
            } else {
                piece.assign(up_to_literal(nv, ni, t, i));
                ni += piece.size();
                if (piece.empty()) piece = key;
            }
            break;
        }
        }
        if (!ended) {
            if (with_steps) {
                m.steps.push_back({template_rest(t, c), std::string(nv.substr(ni)), out,
                                   t.text.substr(c.pos, c.length), piece, clamp_count(value)});
            }
            out += piece;
        }
    }
    if (!ended) out += nv.substr(ni); // text beyond the template stays
    return m;
}

std::optional<NameSpread> name_spread(const Template &t, const DateRecord &sel) {
    if (sel.year != kNoDate) return std::nullopt; // the year no longer follows the time
    NameSpread s;
    // A selected field puts the name's time up to one unit of the next
    // larger field away from the time, in either direction.
    const struct {
        int value;
        long long unit;
    } selected[] = {{sel.month, kLongestYear},
                    {sel.day, kLongestMonth},
                    {sel.hour, kSecondsPerDay},
                    {sel.minute, kSecondsPerHour}};
    for (const auto &f : selected) {
        if (f.value == kNoDate) continue;
        if (f.value < 0) return std::nullopt; // a cycle: left to the cap
        s.above = std::max(s.above, f.unit);
    }

    // The largest N of each field's codes (0: no code). Names of a template
    // without a year repeat every year: no bound from the time.
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    for (const Segment &c : t.segments) {
        if (!is_date_code(c.kind)) continue;
        switch (c.kind) {
        case Kind::Year:
        case Kind::Year2:
            year = std::max(year, c.n);
            break;
        case Kind::Month:
        case Kind::MonthName:
            month = std::max(month, c.n);
            break;
        case Kind::YearDay:
            month = std::max(month, 1);
            day = std::max(day, c.n);
            break;
        case Kind::Day:
            day = std::max(day, c.n);
            break;
        case Kind::Hour:
            hour = std::max(hour, c.n);
            break;
        default:
            minute = std::max(minute, c.n);
            break;
        }
    }
    if (year == 0) return std::nullopt;

    // Each field is cut down to a multiple of its N, and the fields below the
    // first one missing from the name show their least value: the name lies
    // below the time by less than N of the finest field of the unbroken chain
    // from the year down, plus N-1 of each larger one.
    const struct {
        int n;
        long long unit;
    } chain[] = {{year, kLongestYear},
                 {month, kLongestMonth},
                 {day, kSecondsPerDay},
                 {hour, kSecondsPerHour},
                 {minute, kSecondsPerMinute}};
    long long below = 0;
    long long finest = 0;
    for (const auto &f : chain) {
        if (f.n == 0) break;
        below += (f.n - 1) * f.unit;
        finest = f.unit;
    }
    s.below = below + finest + s.above;
    return s;
}

std::optional<long long> shown_time(const DateRecord &date) {
    if (date.year == kNoDate) return std::nullopt;
    const int month = date.month == kNoDate ? 1 : date.month;
    const int day = date.day == kNoDate ? 1 : date.day;
    const long long hour = date.hour == kNoDate ? 0 : date.hour;
    const long long minute = date.minute == kNoDate ? 0 : date.minute;
    const long long days = DATE_date_days(date.year, month, day);
    return (days - 1) * kSecondsPerDay + hour * kSecondsPerHour + minute * kSecondsPerMinute;
}

SearchResult search_latest(const SearchPlan &plan,
                           const std::function<bool(long long k, long long t)> &present) {
    SearchResult r;
    r.index = std::max(0LL, plan.count);
    if (plan.count <= 0 || plan.period <= 0 || plan.files == 0) return r;
    const long long p = plan.period;
    const long long sign = plan.sign < 0 ? -1 : 1;

    if (!plan.spread) {
        const long long limit = std::min({plan.count, kRepeatSpan / p + 1, kMaxRepeatNames});
        for (long long k = 0; k < limit; ++k) {
            ++r.tried;
            if (present(k, plan.start + sign * k * p)) {
                r.found = true;
                r.index = k;
                return r;
            }
        }
        return r;
    }

    std::vector<long long> shown = plan.shown;
    std::sort(shown.begin(), shown.end());
    const long long below = plan.spread->below;
    const long long above = plan.spread->above;
    for (long long k = 0; k < plan.count;) {
        const long long t = plan.start + sign * k * p;
        // A name for t shows a time in (t - below, t + above).
        long long next = k;
        if (sign < 0) {
            const auto it = std::lower_bound(shown.begin(), shown.end(), t + above);
            if (it == shown.begin()) break; // every file is later: none older to find
            const long long latest = *(it - 1);
            if (latest <= t - below) next = (plan.start - latest - below) / p + 1;
        } else {
            const auto it = std::upper_bound(shown.begin(), shown.end(), t - below);
            if (it == shown.end()) break; // every file is earlier
            const long long earliest = *it;
            if (earliest >= t + above) next = (earliest - above - plan.start) / p + 1;
        }
        if (next > k) { // skip the periods that cannot give a file
            k = next;
            continue;
        }
        ++r.tried;
        if (present(k, t)) {
            r.found = true;
            r.index = k;
            return r;
        }
        ++k;
    }
    return r;
}

} // namespace qmx::files
