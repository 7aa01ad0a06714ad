// Location (city and station) database files: the record reader over one
// current file, the opening rule with its resource overrides, and the
// look-up of one place by identifier, name or WMO number.
#include "location/cty_read.h"
#include "location/cty_read_testing.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/mess.h"
#include "resource/resrc.h"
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

struct State {
    FILE *city_file = nullptr;
    int file_type = 1;
    int cty_fd = -1;
};
State st;

// One text field of at most `width` characters (fscanf "%<width>s"): a
// longer word is cut and its rest left for the next field. 1 when read,
// 0 on a mismatch, EOF at the end of the input.
int scan_text(FILE *fp, char *dst, int width) {
    char fmt[16];
    std::snprintf(fmt, sizeof fmt, "%%%ds", width);
    return std::fscanf(fp, fmt, dst);
}

// Moves over input while `keep(c)` holds; the first other character stays.
template <typename Pred> void pass_over(FILE *fp, Pred keep) {
    int c;
    while ((c = std::getc(fp)) != EOF && keep(c)) {
    }
    if (c != EOF) std::ungetc(c, fp);
}

bool is_space(int c) {
    return std::isspace(c) != 0;
}
bool is_word(int c) {
    return std::isspace(c) == 0;
}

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
    rec->prior = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : kBadPriority;
    if (*p != '\0') ++p;
    if (*p == '*') rec->star2 = '*';
}

} // namespace

extern "C" {

int CTY_open(const char *name, int mode, int info) {
    if (mode != 0 && mode != 1) return -1;
    if (st.city_file != nullptr) {
        FILE_close(st.city_file);
        st.city_file = nullptr;
    }
    FILE *fp = FILE_open(name, mode == 0 ? "r" : "w");
    if (fp == nullptr) return -1;
    st.city_file = fp;
    st.file_type = info;
    const int fd = fileno(fp);
    return fd >= 0 ? fd : 0;
}

int CTY_read(int /*fd*/, CtyRecord *rec) {
    FILE *fp = st.city_file;
    if (fp == nullptr || rec == nullptr || std::feof(fp)) return -1;
    rec->extra = 0;

    int fields = 0;
    int r = scan_text(fp, rec->name, 20);
    if (r == EOF) return -1;
    // Each further field is read only while the previous ones were.
    auto next = [&](int res) {
        if (res == 1) ++fields;
        return res == 1;
    };
    if (next(r) && next(scan_text(fp, rec->state, 2)) && next(scan_text(fp, rec->country, 2)) &&
        next(scan_text(fp, rec->id, 9))) {
        // The priority code is one word; only its first three characters
        // matter ("*3*"), the rest of a longer word is passed over.
        char code[4] = "";
        if (next(scan_text(fp, code, 3))) {
            pass_over(fp, is_word);
            decode_priority(code, rec);
            if (next(std::fscanf(fp, "%f", &rec->lat)) && next(std::fscanf(fp, "%f", &rec->lon)) &&
                next(std::fscanf(fp, "%f", &rec->elev)) && next(std::fscanf(fp, "%d", &rec->wmo)) &&
                next(std::fscanf(fp, "%d", &rec->extra))) {
                // The whitespace after the tenth field ends the record.
                pass_over(fp, is_space);
            }
        }
    }
    if (rec->elev > kHighestElevation) rec->elev = qmx::kMissingF;
    return fields;
}

int CTY_rewind(int /*fd*/) {
    if (st.city_file == nullptr) return -1;
    std::rewind(st.city_file);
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
    while (!found && CTY_read(fd, rec) > 0) {
        char wmo[16];
        std::snprintf(wmo, sizeof wmo, "%05d", static_cast<int>(rec->wmo));
        found = qmx::text::iequals(key, rec->id) || qmx::text::iequals(key, rec->name) ||
                qmx::text::iequals(key, wmo);
    }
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
