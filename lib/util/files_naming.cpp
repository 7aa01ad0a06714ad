// Data-file naming conventions: selecting a convention from the
// name-convention file, expanding its template for a date, the period of the
// file set, and recognising the library's own data files by their first
// bytes.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/mess.h"
#include "resource/resrc.h"
#include "util/data_file_internal.h"
#include "util/files.h"
#include "util/files_internal.h"
#include "util/text_internal.h"

namespace qmx::files {

namespace {

constexpr size_t kConvLineMax = 160; // characters of a name-convention line
constexpr int kMaxCount = 999;       // largest N of a template code
constexpr int kSecondsPerDay = 86400;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr const char *kDefaultConvFile = "name_conv";

Naming st;

// Path codes and the resources that hold their directories.
struct PathCode {
    char code;
    const char *resource;
};
constexpr PathCode kPathCodes[] = {
    {'C', "con_path"},   {'D', "data_path"},  {'F', "file_path"},  {'R', "raw_path"},
    {'G', "grid_path"},  {'I', "image_path"}, {'W', "watch_path"}, {'T', "text_path"},
    {'M', "model_path"}, {'S', "sat_path"},
};

// Magic texts of the library's data files. "QMXGRID" and "QMXMETA" are
// compared in all seven characters, the others in six.
struct Magic {
    const char *text;
    int type;
};
constexpr Magic kMagics[] = {
    {"QMXSFC", FILE_TYPE_SFC},   {"QMXUPA", FILE_TYPE_UPA},   {"QMXRAW", FILE_TYPE_RAW},
    {"QMXGRID", FILE_TYPE_GRID}, {"QMXMETA", FILE_TYPE_META}, {"QMXIMG", FILE_TYPE_IMG},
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
    return kMissing;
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
    if (selected == kMissing || selected >= 0) return false;
    const long long v = -static_cast<long long>(selected);
    k = v % 100;
    h = v / 100;
    return k >= 1;
}

// The value a date code writes: the selected time's field when it is set
// (day, hour and minute only when 0 or more; hour and minute cut down to a
// multiple of N), else the record's field by the selected cycle rules or cut
// down to a multiple of N. kMissing when the record's field is negative.
int date_value(Field f, int n, const DateRecord &rec, const DateRecord &sel) {
    const int s = field(sel, f);
    if (s != kMissing && s >= 0) {
        if (f == Field::Hour || f == Field::Minute) return s - s % n;
        return s;
    }
    const int r = field(rec, f);
    if (r < 0) return kMissing;
    if (s != kMissing && s < 0) {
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

std::string padded(int value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.*d", width, width, value);
    return buf;
}

// Reads one line of at most kConvLineMax characters; the rest of a longer
// line is skipped. False at the end of the stream.
bool read_line(std::FILE *fp, std::string &line) {
    line.clear();
    int ch = std::fgetc(fp);
    if (ch == EOF) return false;
    while (ch != EOF && ch != '\n') {
        if (line.size() < kConvLineMax) line.push_back(static_cast<char>(ch));
        ch = std::fgetc(fp);
    }
    return true;
}

// Blank-separated words of a line.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && text::is_space(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !text::is_space(line[i]))
            ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// One line of the name-convention file.
struct ConvLine {
    std::string name;
    std::string tmpl;
    std::string header;
    int min_size = 0;
};

std::optional<ConvLine> parse_conv_line(const std::string &line) {
    if (line.empty() || line[0] == '#') return std::nullopt;
    const auto w = words(line);
    if (w.size() < 2) return std::nullopt; // a convention needs a name and a template
    ConvLine c;
    c.name = w[0];
    c.tmpl = w[1];
    if (w.size() > 2 && w[2] != "-") c.header = w[2];
    if (w.size() > 3) c.min_size = text::scan_int(w[3]).value;
    return c;
}

void use_conv_line(const ConvLine &c) {
    st.conv = cut_name(c.tmpl);
    st.hconv = cut_name(c.header);
    st.min_size = c.min_size;
}

// The specification itself becomes the template.
void use_request_as_template(const std::string &request) {
    st.conv = cut_name(request);
    st.hconv.clear();
    st.min_size = 0;
}

void copy_out(std::string_view text, char *out, size_t size) {
    if (out != nullptr) text::copy_bounded(out, size, text);
}

} // namespace

// The text of a key code: the key, "0" when it is empty; with N exactly N
// characters (a shorter key is padded with "_", the character blanks of
// keys become).
std::string key_text(char key, const Code &c) {
    char buf[FILE_MAX_KEY + 1];
    FILE_get_key(static_cast<unsigned char>(key), buf, sizeof buf);
    std::string text = buf;
    if (text.empty()) return "0";
    if (c.has_n) text.resize(static_cast<size_t>(c.n), '_');
    return text;
}

Naming &naming() {
    return st;
}

void reset_naming() {
    st = Naming{};
}

int clamp_count(long long n) {
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

std::string cut_name(std::string_view text) {
    return std::string(text.substr(0, std::min<size_t>(text.size(), FILE_MAX_PATH)));
}

const char *path_resource(char code) {
    for (const auto &p : kPathCodes)
        if (p.code == code) return p.resource;
    return nullptr;
}

std::string path_value(const char *resource) {
    const char *v = RES_get(resource);
    return (v == nullptr || *v == '\0') ? std::string(".") : std::string(v);
}

int count_separators(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '/' || c == ':'; }));
}

bool extract_path(std::string_view name, int separators, std::string &path) {
    int n = separators;
    size_t mark = std::string_view::npos;
    for (size_t i = name.size(); i-- > 0 && n > 0;) {
        if (name[i] == '/' || (name[i] == ':' && i == 1)) {
            --n;
            mark = i;
        }
    }
    if (mark == std::string_view::npos) return false;
    path.assign(name.substr(0, mark));
    return true;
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

Code parse_code(std::string_view tmpl, size_t pos) {
    Code c;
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
    switch (c.letter) {
    case '%':
        c.kind = Kind::Percent;
        break;
    case 'Y':
        c.kind = Kind::Year;
        break;
    case 'y':
        c.kind = Kind::Year2;
        break;
    case 'm':
        c.kind = Kind::Month;
        break;
    case 'b':
        c.kind = Kind::MonthName;
        break;
    case 'd':
        c.kind = Kind::Day;
        break;
    case 'j':
        c.kind = Kind::YearDay;
        break;
    case 'h':
        c.kind = Kind::Hour;
        break;
    case 'n':
        c.kind = Kind::Minute;
        break;
    case 'e':
        c.kind = Kind::Ext;
        break;
    case '{': {
        // %{name}: the name runs to the closing brace (or the template's end).
        c.kind = Kind::NamedPath;
        const size_t close = tmpl.find('}', i + 1);
        const size_t end = close == std::string_view::npos ? tmpl.size() : close;
        c.name.assign(tmpl.substr(i + 1, end - i - 1));
        c.length = (close == std::string_view::npos ? tmpl.size() : close + 1) - pos;
        break;
    }
    default:
        c.kind = path_resource(c.letter) != nullptr ? Kind::Path : Kind::Key;
        break;
    }
    return c;
}

void apply_period(int &late_off, Field f, int n, const DateRecord &selected) {
    long long span = 0;
    if (f == Field::Day) {
        const int s = selected.day;
        if (s != kMissing && s < 0) {
            late_off = clamp_count(-static_cast<long long>(s) * kSecondsPerDay);
            return;
        }
        span = static_cast<long long>(n) * kSecondsPerDay;
    } else {
        const int unit = f == Field::Hour ? kSecondsPerHour : kSecondsPerMinute;
        long long k = 0;
        long long h = 0;
        if (cycle_of(field(selected, f), k, h)) {
            late_off = clamp_count(k * unit);
            return;
        }
        span = static_cast<long long>(n) * unit;
    }
    if (late_off == kMissing || span < late_off) late_off = clamp_count(span);
}

std::FILE *open_regular(const char *name, const char *who) {
    if (name == nullptr || FILE_is_stdio(name)) return nullptr;
    return open_data_file(name, who);
}

int expand_template(const DateRecord *date, std::string &result) {
    if (st.conv.empty()) {
        result = st.filename.empty() ? std::string("filename") : st.filename;
        st.filename_type = 1;
        return 1;
    }
    if (FILE_is_stdio(st.conv.c_str())) {
        result = "-";
        st.filename_type = 0;
        return 1;
    }

    // A full path given by the user supplies the directory of every path
    // code: as many trailing "/" (or a drive ":") as the template has.
    std::optional<std::string> xpath;
    if (st.filename_type == 1 && FILE_fullpath(st.filename.c_str())) {
        std::string p;
        if (extract_path(st.filename, count_separators(st.conv), p)) {
            MESS_print(kDebugPath, "Extracted path: %s\n", p.c_str());
            xpath = p;
        }
    }

    const std::string tmpl = st.header ? st.hconv : st.conv;
    st.late_off = kMissing;
    const DateRecord rec = date != nullptr ? *date : st.file_date;
    if (date != nullptr) {
        for (Field f : {Field::Year, Field::Month, Field::Day, Field::Hour, Field::Minute})
            set_field(st.file_date, f, kMissing);
    }
    if (rec.year == kMissing && !st.filename.empty()) {
        result = st.filename;
        st.filename_type = 1;
        return 1;
    }

    DateRecord sel;
    FILE_get_time(&sel);
    std::string out;
    walk_template(tmpl, out, [&](const Code &c) {
        switch (c.kind) {
        case Kind::End:
            break;
        case Kind::Percent:
            out += '%';
            break;
        case Kind::Year:
        case Kind::Year2:
        case Kind::Month:
        case Kind::Hour:
        case Kind::Minute:
        case Kind::Day: {
            const Field f = field_of(c.kind);
            const int v = date_value(f, c.n, rec, sel);
            set_field(st.file_date, f, v);
            if (c.kind == Kind::Year)
                out += padded(v == kMissing ? 0 : v, 4);
            else
                out += padded(v == kMissing ? 0 : (c.kind == Kind::Year2 ? v % 100 : v), 2);
            if (f == Field::Day || f == Field::Hour || f == Field::Minute)
                apply_period(st.late_off, f, c.n, sel);
            break;
        }
        case Kind::MonthName: {
            const int v = date_value(Field::Month, c.n, rec, sel);
            st.file_date.month = v;
            if (v == kMissing)
                out += "xxx";
            else
                out += std::string(DATE_month_lower(v)).substr(0, 3);
            break;
        }
        case Kind::YearDay: {
            const int d = date_value(Field::Day, c.n, rec, sel);
            int jday = 0;
            if (d != kMissing) DATE_monday_julian(rec.year, rec.month, d, &jday);
            st.file_date.day = d;
            st.file_date.month = rec.month < 0 ? kMissing : rec.month;
            out += padded(d == kMissing ? 0 : jday, 3);
            apply_period(st.late_off, Field::Day, c.n, sel);
            break;
        }
        case Kind::Ext:
            out += st.ext;
            break;
        case Kind::Path:
            out += xpath ? *xpath : path_value(path_resource(c.letter));
            break;
        case Kind::NamedPath:
            if (xpath) {
                out += *xpath;
            } else if (const char *v = RES_get(c.name.c_str())) {
                out += v;
            }
            break;
        case Kind::Key:
            out += key_text(c.letter, c);
            break;
        }
    });
    result = cut_name(out);
    st.filename = result;
    return 1;
}

} // namespace qmx::files

using qmx::files::kDebugConv;
using qmx::files::kDebugKeys;
using qmx::files::kMissing;
using qmx::files::st;

extern "C" {

int FILE_set_name(const char *request_in) {
    namespace qf = qmx::files;
    if (!st.keys_cleared) {
        for (int k = 0; k < 256; ++k)
            FILE_set_key(k, "");
        st.keys_cleared = true;
    }
    st.filename.clear();
    std::string request = request_in != nullptr ? request_in : "";
    if (qmx::text::iequals(request, "none")) {
        st.conv.clear();
        return 0;
    }
    if (!request.empty() && request[0] == '@') {
        qf::use_request_as_template(request.substr(1));
        return 1;
    }

    // ":k=value" parts store name keys and are cut off the name.
    size_t cut = std::string::npos;
    for (size_t p = request.find(':'); p != std::string::npos; p = request.find(':', p + 1)) {
        if (p + 3 >= request.size() || request[p + 2] != '=' || request[p + 3] == ':') continue;
        const size_t end = request.find(':', p + 3);
        const std::string value =
            request.substr(p + 3, end == std::string::npos ? end : end - p - 3);
        FILE_set_key(static_cast<unsigned char>(request[p + 1]), value.c_str());
        MESS_print(kDebugKeys, "KEY: %c = %s\n", request[p + 1], value.c_str());
        if (cut == std::string::npos) cut = p;
    }
    if (cut != std::string::npos) request.resize(cut);

    const char *res = RES_get("name_conv");
    const std::string file = (res != nullptr && *res != '\0') ? res : qf::kDefaultConvFile;
    std::vector<char> path(file.size() + FILE_MAX_PATH + 2);
    FILE_add_path(RES_get("file_path"), file.c_str(), path.data(), path.size());
    std::FILE *fp = qf::open_regular(path.data(), "FILE_set_name");
    if (fp == nullptr) {
        // path.data() is never null here (path is not empty). GCC 12, once
        // open_regular's null test is inlined (the library's own functions are
        // hidden, so no longer interposable), follows that test's branch to
        // this %s and reports a null argument: -Wformat-overflow's known false
        // positive.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif
        MESS_print(MESS_WARN, "FILE_set_name: No file name convention file: %s\n", path.data());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        qf::use_request_as_template(request);
        return 0;
    }
    MESS_print(kDebugConv, "Opening name convention file: %s\n", path.data());
    st.ext.clear();

    std::string line;
    while (qf::read_line(fp, line)) {
        const auto c = qf::parse_conv_line(line);
        if (!c) continue;
        if (qmx::text::iequals(c->name, request)) {
            qf::use_conv_line(*c);
            MESS_print(kDebugConv, "File name match for: %s\n", request.c_str());
            std::fclose(fp);
            return 1;
        }
        if (qmx::text::istarts_with(request, c->name)) {
            qf::use_conv_line(*c);
            const size_t us = request.rfind('_');
            st.ext = us == std::string::npos ? std::string() : request.substr(us + 1);
            MESS_print(kDebugConv, "File name partial match for: %s-%s ext: %s\n", request.c_str(),
                       c->name.c_str(), st.ext.c_str());
            std::fclose(fp);
            return 1;
        }
    }
    std::fclose(fp);
    qf::use_request_as_template(request);
    MESS_print(kDebugConv, "No file name conversion for: %s\n", request.c_str());
    return 0;
}

int FILE_set_name_conv(const char *text) {
    const auto w = qmx::files::words(text != nullptr ? text : "");
    if (w.empty()) return 0;
    const auto period = qmx::text::scan_int(w[0]);
    if (!period.ok()) return 0;
    st.late_off = period.value;
    if (w.size() > 1) st.conv = qmx::files::cut_name(w[1]);
    st.hconv = (w.size() > 2 && w[2] != "-") ? qmx::files::cut_name(w[2]) : std::string();
    return 0;
}

int FILE_get_name_conv(char *buf, size_t size) {
    const std::string text = std::to_string(st.late_off) + " " + st.conv + " " + st.hconv;
    qmx::files::copy_out(text, buf, size);
    return 0;
}

int FILE_save_name_conv(void) {
    st.save_late_off = st.late_off;
    st.save_conv = st.conv;
    st.save_hconv = st.hconv;
    st.save_filename = st.filename;
    st.save_filename_type = st.filename_type;
    return 0;
}

int FILE_restore_name_conv(void) {
    st.late_off = st.save_late_off;
    st.conv = st.save_conv;
    st.hconv = st.save_hconv;
    st.filename = st.save_filename;
    st.filename_type = st.save_filename_type;
    return 0;
}

int FILE_set_late_off(int seconds) {
    st.late_off = seconds;
    return 0;
}

int FILE_get_late_off(void) {
    return st.late_off;
}

int FILE_set_filename(const char *name) {
    st.filename = qmx::files::cut_name(name != nullptr ? name : "");
    st.filename_type = 1;
    return 0;
}

const char *FILE_get_filename(char *buf, size_t size) {
    qmx::files::copy_out(st.filename, buf, size);
    return st.filename.c_str();
}

int FILE_set_min_size(int size) {
    st.rmin_size = size;
    return 0;
}

int FILE_get_min_size(void) {
    return st.rmin_size != 0 ? st.rmin_size : st.min_size;
}

int FILE_set_type(int type) {
    st.file_type = type;
    return 0;
}

int FILE_set_ext_info(const char *text) {
    st.ext_info = text != nullptr ? text : "";
    return 0;
}

const char *FILE_get_ext_info(void) {
    return st.ext_info.c_str();
}

int FILE_extract_extra_info(char *name) {
    if (name == nullptr || name[0] == '\0' || name[1] == '\0') return 0;
    char *mark = std::strpbrk(name + 2, "#-+:");
    if (mark != nullptr) {
        st.ext_info = mark;
        *mark = '\0';
    }
    return 0;
}

int FILE_set_date(const DateRecord *date, char *out, size_t size) {
    std::string result;
    const int r = qmx::files::expand_template(date, result);
    qmx::files::copy_out(result, out, size);
    return r;
}

int FILE_hdr_set_date(const DateRecord *date, char *out, size_t size) {
    const int year = date != nullptr ? date->year : st.file_date.year;
    if (year == kMissing) return 0;
    st.header = 1;
    std::string result;
    qmx::files::expand_template(date, result);
    st.header = 0;
    qmx::files::copy_out(result, out, size);
    return result.empty() ? 0 : 1;
}

int FILE_set_date_off(const DateRecord *date, int offset, char *out, size_t size) {
    DateRecord d = date != nullptr ? *date : st.file_date;
    DATE_print(qmx::files::kDebugAll, &d);
    const int before = DATE_num_sec(&d);
    const int after = qmx::files::clamp_count(static_cast<long long>(before) + offset);
    DATE_get_gmdate(&after, &d);
    MESS_print(qmx::files::kDebugAll, "%d %d = %d %d %d %d\n", before, after, d.year, d.day, d.hour,
               d.minute);
    FILE_set_date(&d, out, size);
    return offset / (st.late_off > 0 ? st.late_off : qmx::files::kNoPeriodOffset);
}

int FILE_type(const char *name) {
    if (name == nullptr) return -1;
    std::string n = name;
    std::FILE *fp = qmx::files::open_regular(n.c_str());
    if (fp == nullptr) {
        const size_t dash = n.find('-');
        if (dash == std::string::npos) return -1;
        n.resize(dash);
        fp = qmx::files::open_regular(n.c_str());
        if (fp == nullptr) return -1;
    }
    char head[10];
    const size_t got = std::fread(head, 1, sizeof head, fp);
    std::fclose(fp);
    const std::string_view first(head, got);
    for (const auto &m : qmx::files::kMagics) {
        if (first.substr(0, std::strlen(m.text)) == m.text) return m.type;
    }
    return -1;
}

} // extern "C"
