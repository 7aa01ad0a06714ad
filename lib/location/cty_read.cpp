// Location (city and station) database files: the record reader over one
// current file, the opening rule with its resource overrides, and the
// look-up of one place by identifier, name or WMO number.
#include "location/cty_read.h"
#include "location/cty_read_internal.h"
#include "location/cty_read_testing.h"

#include <strings.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "console/mess.h"
#include "resource/resrc.h"
#include "util/data_file_internal.h"
#include "util/files.h"
#include "util/missing_internal.h"
#include "util/text_internal.h"
#include "util/tools.h"

namespace {

constexpr int kBytesPerRecord = 59; // typical length of one record line
constexpr int kMaxEstimate = 4000;
constexpr size_t kMaxPath = 79;              // full paths stay under 80 characters
constexpr float kHighestElevation = 9000.0f; // above: a missing-value code
constexpr int32_t kBadPriority = 9;          // a code without its digit plots last
constexpr int kFields = 10;                  // fields of a record

struct State {
    FILE *city_file = nullptr;
    int file_type = 1;
    int cty_fd = -1;
    std::string file_name; // the current file's name, for warnings
    long line_no = 0;      // lines of the current file read so far
};
State st;

bool is_blank(const std::string &line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return qmx::text::is_space(c); });
}

// One line of the current file, without its end; false at the end of the
// file. Lines of any length are read whole.
bool read_line(FILE *fp, std::string &line) {
    line.clear();
    int c;
    while ((c = std::getc(fp)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    return c != EOF || !line.empty();
}

// The fields of one record line, read in order as the record format gives
// them ("%20s %2s %2s %9s %s %f %f %f %d %d"), but never beyond the line.
class FieldScanner {
  public:
    explicit FieldScanner(std::string_view line) : rest_(line) {}

    // A text field of at most `width` characters: a longer word is cut and
    // its rest is the next field. False when the line has no word left.
    bool text(char *dst, size_t width) {
        skip_blanks();
        size_t n = 0;
        while (n < width && n < rest_.size() && !qmx::text::is_space(rest_[n]))
            ++n;
        if (n == 0) return false;
        qmx::text::copy_bounded(dst, width + 1, rest_.substr(0, n));
        rest_.remove_prefix(n);
        return true;
    }
    // A whole word, of which the first `width` characters are kept.
    bool word(char *dst, size_t width) {
        if (!text(dst, width)) return false;
        while (!rest_.empty() && !qmx::text::is_space(rest_[0]))
            rest_.remove_prefix(1);
        return true;
    }
    // The longest prefix of what follows that forms a number.
    bool real(float *dst) { return number(qmx::text::scan_float(rest_), dst); }
    bool integer(int32_t *dst) { return number(qmx::text::scan_int(rest_), dst); }

  private:
    template <typename S, typename T> bool number(const S &scanned, T *dst) {
        if (!scanned.ok()) return false;
        *dst = scanned.value;
        rest_.remove_prefix(scanned.used);
        return true;
    }
    void skip_blanks() {
        while (!rest_.empty() && qmx::text::is_space(rest_[0]))
            rest_.remove_prefix(1);
    }
    std::string_view rest_;
};

// Sets the priority fields from the priority code: an optional "*", the
// digit, an optional "*".
void decode_priority(const char *code, CtyRecord *rec) {
    rec->star1 = ' ';
    rec->star2 = ' ';
    const char *p = code;
    if (*p == '*') {
        rec->star1 = '*';
        ++p;
    }
    rec->prior = qmx::text::is_digit(*p) ? *p - '0' : kBadPriority;
    if (*p != '\0') ++p;
    if (*p == '*') rec->star2 = '*';
}

} // namespace

namespace qmx::cty {

bool parse_record(std::string_view line, CtyRecord &rec) {
    FieldScanner scan(line);
    CtyRecord r = rec;
    char code[4] = ""; // the priority code: only "*3*" matters of it
    if (scan.text(r.name, 20) && scan.text(r.state, 2) && scan.text(r.country, 2) &&
        scan.text(r.id, 9) && scan.word(code, 3) && scan.real(&r.lat) && scan.real(&r.lon) &&
        scan.real(&r.elev) && scan.integer(&r.wmo) && scan.integer(&r.extra)) {
        decode_priority(code, &r);
        if (r.elev > kHighestElevation) r.elev = qmx::kMissingF;
        rec = r;
        return true;
    }
    return false;
}

bool matches(const char *key, const CtyRecord &rec) {
    char wmo[16];
    std::snprintf(wmo, sizeof wmo, "%05d", static_cast<int>(rec.wmo));
    return qmx::text::iequals(key, rec.id) || qmx::text::iequals(key, rec.name) ||
           qmx::text::iequals(key, wmo);
}

} // namespace qmx::cty

extern "C" {

int CTY_open(const char *name, int mode, int info) {
    if (mode != 0 && mode != 1) return -1;
    if (st.city_file != nullptr) {
        FILE_close(st.city_file);
        st.city_file = nullptr;
    }
    // A location file is data whatever its name came from (a domain text,
    // the city_file resource, its environment variable): never a command,
    // and read only when it is a regular file.
    FILE *fp = nullptr;
    if (mode == 0)
        fp = qmx::files::open_data_file(name, "CTY_open");
    else if (name == nullptr || name[0] != '|')
        fp = FILE_open(name, "w");
    if (fp == nullptr) return -1;
    st.city_file = fp;
    st.file_type = info;
    st.file_name = name != nullptr ? name : "";
    st.line_no = 0;
    const int fd = fileno(fp);
    return fd >= 0 ? fd : 0;
}

int CTY_read(int /*fd*/, CtyRecord *rec) {
    FILE *fp = st.city_file;
    if (fp == nullptr || rec == nullptr) return -1;
    // Each record is read from a line of its own: a line without the ten
    // fields is skipped with a warning, so that it cannot shift the fields
    // of the records after it. Blank lines are passed over silently.
    std::string line;
    while (read_line(fp, line)) {
        ++st.line_no;
        if (qmx::cty::parse_record(line, *rec)) return kFields;
        if (!is_blank(line))
            MESS_print(MESS_WARN, "CTY_read: %s: line %ld: not a record of ten fields, skipped\n",
                       st.file_name.c_str(), st.line_no);
    }
    return -1;
}

int CTY_rewind(int /*fd*/) {
    if (st.city_file == nullptr) return -1;
    std::rewind(st.city_file);
    st.line_no = 0;
    return 0;
}

int CTY_close(int /*fd*/) {
    if (st.city_file == nullptr) return -1;
    FILE_close(st.city_file);
    st.city_file = nullptr;
    return 0;
}

int CTY_getinfo(int /*fd*/, int *info) {
    if (st.city_file == nullptr) return -1;
    std::rewind(st.city_file);
    st.line_no = 0;
    if (info != nullptr) *info = st.file_type;
    return 0;
}

int CTY_open_file(const char *name, int *count) {
    const char *file = nullptr;
    const char *city = RES_get("city_file");
    if (city != nullptr && city[0] != '\0') {
        if (qmx::text::iequals(city, "none")) return -1;
        file = city;
    } else {
        file = (name != nullptr && name[0] != '\0') ? name : "sao.cty";
    }

    // Joined into a buffer wider than the limit, so that a path too long is
    // seen as such rather than cut.
    char joined[4 * (kMaxPath + 1)];
    FILE_add_path(RES_get("file_path"), file, joined, sizeof joined);
    const std::string path = joined;
    if (path.size() > kMaxPath) {
        MESS_print(MESS_WARN, "CTY_open_file: Database file not found: %s\n", path.c_str());
        st.cty_fd = -1;
        return -1;
    }

    if (count != nullptr) {
        const int size = FILE_size(path.c_str());
        const int estimate = size > 0 ? size / kBytesPerRecord : 0;
        *count = estimate > kMaxEstimate ? kMaxEstimate : estimate;
    }
    st.cty_fd = CTY_open(path.c_str(), 0, 0);
    if (st.cty_fd == -1)
        MESS_print(MESS_WARN, "CTY_open_file: Database file not found: %s\n", path.c_str());
    return st.cty_fd;
}

int CTY_get(const char *name, const char *key, CtyRecord *rec) {
    if (key == nullptr || rec == nullptr) return 0;
    int count = 0;
    const int fd = CTY_open_file(name, &count);
    if (fd == -1) return 0;
    MESS_print(MESS_MESS, "Searching the city database file for: %s ...\n", key);

    CTY_rewind(fd);
    bool found = false;
    while (!found && CTY_read(fd, rec) > 0)
        found = qmx::cty::matches(key, *rec);
    CTY_close(fd);
    return found ? 1 : 0;
}

int CTY_get_loc(const char *name, const char *key, float *lat, float *lon) {
    CtyRecord rec{};
    rec.lat = qmx::kMissingF;
    rec.lon = qmx::kMissingF;
    rec.elev = qmx::kMissingF;
    rec.wmo = qmx::kMissing;
    if (CTY_get(name, key, &rec) != 1) return 0;
    if (lat != nullptr) *lat = rec.lat;
    if (lon != nullptr) *lon = rec.lon;
    return 1;
}

} // extern "C"

namespace qmx::testing {

void reset_cty_read() {
    if (st.city_file != nullptr) FILE_close(st.city_file);
    st = State{};
}

} // namespace qmx::testing
