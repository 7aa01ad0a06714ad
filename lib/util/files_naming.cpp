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
constexpr const char *kDefaultConvFile = "name_conv";

// The one naming state of the process: naming() hands out this object and reset_naming() replaces
// it with a default-built one.
Naming st;

// Magic texts of the library's data files. "QMXGRID" and "QMXMETA" are
// compared in all seven characters, the others in six.
struct Magic {
    const char *text;
    int type;
};
// FILE_type checks these in order and compares the first strlen(text) bytes of a file against each
// one. A file shorter than a magic text can never match it.
constexpr Magic kMagics[] = {
    {"QMXSFC", FILE_TYPE_SFC},   {"QMXUPA", FILE_TYPE_UPA},   {"QMXRAW", FILE_TYPE_RAW},
    {"QMXGRID", FILE_TYPE_GRID}, {"QMXMETA", FILE_TYPE_META}, {"QMXIMG", FILE_TYPE_IMG},
};

// The next line of `text` from `pos`, of at most kConvLineMax characters;
// the rest of a longer line is skipped. False at the end of the text.
bool read_line(std::string_view text, size_t &pos, std::string &line) {
    // The line is cut to kConvLineMax characters, but next_line has already moved pos past the
    // whole line, so the rest of a long line is dropped rather than read as a new line.
    std::string_view whole;
    if (!next_line(text, pos, whole)) return false;
    line.assign(whole.substr(0, kConvLineMax));
    return true;
}

// Blank-separated words of a line.
std::vector<std::string> words(std::string_view line) {
    // Runs of non-blank characters, in order. A blank or empty line gives an empty vector.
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

// A line reads "name template [header|-] [min_size]", and only a '#' in the first column marks a
// comment. For example, "upa T - 50" gives name "upa", template "T", no header and min_size 50.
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

// Replaces the template, the header template and the minimum size. The extension is left alone;
// FILE_set_name clears it before it scans the file.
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

// A null out is allowed and copies nothing, so callers can ask only for the side effects.
void copy_out(std::string_view text, char *out, size_t size) {
    if (out != nullptr) text::copy_bounded(out, size, text);
}

} // namespace

Naming &naming() {
    return st;
}

void reset_naming() {
    st = Naming{};
}

std::string cut_name(std::string_view text) {
    return std::string(text.substr(0, std::min<size_t>(text.size(), FILE_MAX_PATH)));
}

// Only the keys that the template's Key segments name are fetched, into a buffer of
// FILE_MAX_KEY+1. Resources that RES_get does not know are left out of the map.
TemplateContext template_context(const Template &t) {
    TemplateContext ctx;
    ctx.ext = st.ext;
    for (const Segment &c : t.segments) {
        if (c.kind != Kind::Key) continue;
        char buf[FILE_MAX_KEY + 1];
        FILE_get_key(static_cast<unsigned char>(c.letter), buf, sizeof buf);
        ctx.keys[c.letter] = buf;
    }
    for (const std::string &name : resources_read(t)) {
        if (const char *v = RES_get(name.c_str())) ctx.resources[name] = v;
    }
    return ctx;
}

// Standard-stream names are refused here, before open_data_file applies its own rules.
std::FILE *open_regular(const char *name, const char *who) {
    if (name == nullptr || FILE_is_stdio(name)) return nullptr;
    return open_data_file(name, who);
}

// Every path returns 1. Without a template, the result is the user's name, or the literal
// "filename" when there is none.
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
    // A path is extracted only from a full name that the user gave (filename_type 1), and only as
    // many separators as the template has.
    if (st.filename_type == 1 && FILE_fullpath(st.filename.c_str())) {
        xpath = extract_path(st.filename, count_separators(st.conv));
        if (xpath) MESS_print(kDebugPath, "Extracted path: %s\n", xpath->c_str());
    }

    // st.header is nonzero only while FILE_hdr_set_date runs, and then the header template is
    // expanded instead.
    const Template tmpl = parse_template(st.header ? st.hconv : st.conv);
    // The period stays kMissing if the early return below is taken.
    st.late_off = kMissing;
    const DateRecord rec = date != nullptr ? *date : st.file_date;
    // For a new date, the old minute-and-larger fields of file_date are marked missing, so expand
    // gets no stale fields. The seconds are kept.
    if (date != nullptr) {
        st.file_date.year = kMissing;
        st.file_date.month = kMissing;
        st.file_date.day = kMissing;
        st.file_date.hour = kMissing;
        st.file_date.minute = kMissing;
    }
    // With no year but a stored name, the name is returned as it is, and so is the period already
    // reset above.
    if (rec.year == kMissing && !st.filename.empty()) {
        result = st.filename;
        st.filename_type = 1;
        return 1;
    }

    DateRecord sel;
    FILE_get_time(&sel);
    TemplateContext ctx = template_context(tmpl);
    ctx.extracted_path = xpath;
    const Expansion x = expand(tmpl, rec, sel, st.file_date, ctx);
    st.file_date = x.date;
    st.late_off = x.period;
    result = cut_name(x.name);
    // The expanded name is kept as the current name, but filename_type keeps its old value.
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
    // The key clearing runs only on the first call of the process, so keys set later survive
    // further calls.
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
    // A key part needs a letter, then '=', then a non-empty value that does not start with ':'.
    // For "sfc:a=12:b=x": at p=3 the value is substr(6, 8-3-3) = "12"; at p=8 the value is "x".
    // The request is then cut at 3 to "sfc". Anything after the first key part is dropped, even a
    // ':' that does not have the key form.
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
    // The buffer allows for the file name, a directory of up to FILE_MAX_PATH characters, a
    // separator and the terminator.
    std::vector<char> path(file.size() + FILE_MAX_PATH + 2);
    FILE_add_path(RES_get("file_path"), file.c_str(), path.data(), path.size());
    // A standard-input name is no convention file.
    const std::optional<std::string> text =
        FILE_is_stdio(path.data())
            ? std::nullopt
            : qf::load_data_file(path.data(), "FILE_set_name", qf::kConventionFileLimit);
    // Without a convention file, the request itself becomes the template and 0 is returned, as it
    // is when no line matches.
    if (!text) {
        // path.data() is never null here (path is not empty). GCC 12, once
        // the loader's null test is inlined (the library's own functions are
        // hidden, so no longer interposable), may follow that test's branch
        // to this %s and report a null argument: -Wformat-overflow's known
        // false positive.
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
    size_t pos = 0;
    // The first line that applies wins. A prefix line placed earlier beats an exact line placed
    // later.
    while (qf::read_line(*text, pos, line)) {
        const auto c = qf::parse_conv_line(line);
        if (!c) continue;
        if (qmx::text::iequals(c->name, request)) {
            qf::use_conv_line(*c);
            MESS_print(kDebugConv, "File name match for: %s\n", request.c_str());
            return 1;
        }
        // A partial match sets the extension to the text after the request's last '_'. For
        // example, request "sfc_eu" against name "sfc" gives ext "eu"; "sfcx" gives an empty ext.
        if (qmx::text::istarts_with(request, c->name)) {
            qf::use_conv_line(*c);
            const size_t us = request.rfind('_');
            st.ext = us == std::string::npos ? std::string() : request.substr(us + 1);
            MESS_print(kDebugConv, "File name partial match for: %s-%s ext: %s\n", request.c_str(),
                       c->name.c_str(), st.ext.c_str());
            return 1;
        }
    }
    qf::use_request_as_template(request);
    MESS_print(kDebugConv, "No file name conversion for: %s\n", request.c_str());
    return 0;
}

// The text is "period [template [header|-]]". If the first word is not an integer, nothing
// changes. If it is, the header template is always replaced, and it is cleared when absent. For
// example, "3600 T -" sets period 3600, template "T" and no header. Returns 0 in every case.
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
    // An empty header gives a trailing blank rather than "-". Fed back to FILE_set_name_conv, that
    // still clears the header.
    const std::string text = std::to_string(st.late_off) + " " + st.conv + " " + st.hconv;
    qmx::files::copy_out(text, buf, size);
    return 0;
}

// One save slot only: a second save overwrites the first. The extension, the minimum size and the
// date are not saved.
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

// The returned pointer points into the naming state and stays valid only until the name changes.
const char *FILE_get_filename(char *buf, size_t size) {
    qmx::files::copy_out(st.filename, buf, size);
    return st.filename.c_str();
}

int FILE_set_min_size(int size) {
    st.rmin_size = size;
    return 0;
}

int FILE_get_min_size(void) {
    // A nonzero minimum set by the caller overrides the one from the convention line.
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

// The search starts at the third character, so the first two are never cut. For example, "sfc#12"
// becomes "sfc" and ext_info becomes "#12". If there is no mark, ext_info keeps its old value.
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

// If the year is missing, 0 is returned and the state is left untouched. Otherwise the header flag
// is raised only for this one expansion.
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

// Moves the date by offset seconds and expands it. The return value divides by the period that
// this expansion has just set. For example, offset 7200 with period 3600 gives 2; with no period
// the divisor is 100000, so the result is 0.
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

// If the whole name cannot be opened, the part before the first '-' is tried. For example,
// "x.grd-3" becomes "x.grd". Returns -1 when neither opens or no magic text matches.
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
    // Only the first bytes are read; the longest magic text needs seven of them.
    const size_t got = std::fread(head, 1, sizeof head, fp);
    std::fclose(fp);
    const std::string_view first(head, got);
    for (const auto &m : qmx::files::kMagics) {
        if (first.substr(0, std::strlen(m.text)) == m.text) return m.type;
    }
    return -1;
}

} // extern "C"
