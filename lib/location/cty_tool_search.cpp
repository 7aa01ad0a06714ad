// Look-ups in the location table: by identifier, plot label or WMO text,
// the nearest station by a ring search over cells of a tenth of a degree,
// the data texts and the walk in load order.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "location/cty_tool.h"
#include "location/cty_tool_internal.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/tools.h"

namespace {

using qmx::cty::State;

constexpr int kKeyId = 1;  // identifier (mode 1) or plot label
constexpr int kKeyWmo = 2; // WMO text
constexpr int kKeyPos = 3; // position text (mode 3)

constexpr double kTenths = 10.0;      // cells are tenths of a degree
constexpr long long kPole = 900;      // 90 degrees in tenths
constexpr long long kHalfTurn = 1800; // 180 degrees
constexpr long long kTurn = 3600;     // 360 degrees
constexpr double kLargestCell = 1e15; // beyond: no earth position, kept as printed
constexpr int kRings = 49;            // the ring search looks at most 49 cells away

constexpr size_t kCellText = 48; // two numbers below kLargestCell, 20 characters each at most

// The cell of a value in tenths, rounded as "%.0f" rounds (to nearest, ties
// to even); false for a value that is not finite or beyond any cell.
bool to_cell(double tenths, long long &cell) {
    if (!(std::fabs(tenths) < kLargestCell)) return false;
    cell = static_cast<long long>(std::nearbyint(tenths));
    return true;
}

// Appends "%*lld" of v (right-aligned in `width` characters) at p and
// returns the new end. Written out by hand: the ring search forms up to a
// few thousand cell texts per look-up.
char *put_right(char *p, long long v, int width) {
    char digits[24];
    int n = 0;
    unsigned long long m =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (v < 0) digits[n++] = '-';
    for (int i = n; i < width; ++i)
        *p++ = ' ';
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

// The text of a cell, "%5lld%6lld". Integer cells never print "-0" (a
// station just south of the equator or west of Greenwich lies in cell 0, as
// a query from the other side forms it); longitudes wrap into [-180, 180);
// at a pole every longitude is the same place.
void cell_text(char (&buf)[kCellText], long long a, long long l) {
    if (a == kPole || a == -kPole) l = 0;
    l = ((l + kHalfTurn) % kTurn + kTurn) % kTurn - kHalfTurn;
    char *end = put_right(put_right(buf, a, 5), l, 6);
    *end = '\0';
}

// Copies a position entry out without its data field.
void copy_position(CtyPosition *out, const CtyPosition &e) {
    if (out == nullptr) return;
    char *const keep = out->data;
    *out = e;
    out->data = keep;
}

// Remembers the entry a look-up or walk step found, by kind.
void remember(State &st, void *item) {
    if (qmx::cty::holds_positions(st.store))
        st.stat_XY_ptr = static_cast<CtyPosition *>(item);
    else
        st.stat_FULL_ptr = static_cast<CtyFull *>(item);
}

// One cell of the ring search. Across a pole (when the query lies on the
// earth) the cell continues on the far side, half a turn of longitude away.
bool probe(State &st, long long a, long long l, bool over_pole, CtyPosition *out) {
    if (over_pole && a > kPole) {
        a = 2 * kPole - a;
        l += kHalfTurn;
    } else if (over_pole && a < -kPole) {
        a = -2 * kPole - a;
        l += kHalfTurn;
    }
    char text[kCellText];
    cell_text(text, a, l);
    auto *e = static_cast<CtyPosition *>(TAB_search(&st.city_tbl, kKeyPos, text));
    st.stat_XY_ptr = e;
    if (e == nullptr) return false;
    copy_position(out, *e);
    return true;
}

} // namespace

namespace qmx::cty {

std::string position_text(float lat, float lon) {
    const double a10 = lat * kTenths;
    const double l10 = lon * kTenths;
    long long a = 0, l = 0;
    if (to_cell(a10, a) && to_cell(l10, l)) {
        char text[kCellText];
        cell_text(text, a, l);
        return text;
    }
    // No position on earth (not finite, or absurdly large): printed as it
    // is, at whatever length that takes.
    const int n = std::snprintf(nullptr, 0, "%5.0f%6.0f", a10, l10);
    std::string out(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%5.0f%6.0f", a10, l10);
    out.resize(out.size() - 1);
    return out;
}

} // namespace qmx::cty

extern "C" {

int CTY_search(const char *text, void *out) {
    State &st = qmx::cty::state();
    if (!qmx::cty::has_table(st.store)) return 1;
    if (text == nullptr) {
        remember(st, nullptr);
        return 0;
    }
    const size_t len = std::strlen(text);
    int key = kKeyId;
    const char *key_text = text;
    char wmo[16];
    if (len == 5 && string_is_num_len(text, 5)) {
        key = kKeyWmo;
    } else if (len == 6 && text[0] == 'b') {
        key = kKeyWmo;
    } else if (len == 5 && qmx::text::is_upper(text[0]) && string_is_num_len(text + 2, 3)) {
        // A letter identifier such as "U1234" stands for its WMO number.
        int number = 99999;
        id_to_wmo(text, &number);
        std::snprintf(wmo, sizeof wmo, "%5.5d", number);
        key = kKeyWmo;
        key_text = wmo;
    }
    void *item = TAB_search(&st.city_tbl, key, key_text);
    remember(st, item);
    if (item == nullptr) return 0;
    if (qmx::cty::holds_positions(st.store))
        copy_position(static_cast<CtyPosition *>(out), *static_cast<CtyPosition *>(item));
    else if (out != nullptr)
        *static_cast<CtyRecord *>(out) = static_cast<CtyFull *>(item)->rec;
    return 1;
}

int CTY_search_loc(float lat, float lon, CtyPosition *out) {
    State &st = qmx::cty::state();
    st.stat_XY_ptr = nullptr;
    if (st.store != CTY_MODE_XY_LOC) return 0;
    long long a = 0, l = 0;
    if (!to_cell(lat * kTenths, a) || !to_cell(lon * kTenths, l)) return 0;
    const bool over_pole = a >= -kPole && a <= kPole;
    // Ring i holds the cells i steps away; per step j the four sides, then
    // the one corner the sides leave out.
    for (long long i = 0; i <= kRings; ++i) {
        for (long long j = i == 0 ? 0 : 1 - i; j <= i; ++j) {
            if (probe(st, a + i, l + j, over_pole, out) ||
                probe(st, a + j, l + i, over_pole, out) ||
                probe(st, a - i, l + j, over_pole, out) || probe(st, a + j, l - i, over_pole, out))
                return 1;
        }
        if (i > 0 && probe(st, a - i, l - i, over_pole, out)) return 1;
    }
    return 0;
}

char *CTY_get_data(const char *text) {
    State &st = qmx::cty::state();
    if (!qmx::cty::has_table(st.store) || text == nullptr) return nullptr;
    const size_t len = std::strlen(text);
    const bool by_wmo =
        (len == 5 && qmx::text::is_digit(text[0])) || (len == 4 && qmx::text::is_lower(text[0]));
    char **data =
        qmx::cty::data_field(st.store, TAB_search(&st.city_tbl, by_wmo ? kKeyWmo : kKeyId, text));
    return data != nullptr ? *data : nullptr;
}

char *CTY_next_data(int flag) {
    State &st = qmx::cty::state();
    if (!qmx::cty::has_table(st.store)) return nullptr;
    if (flag == 0) TAB_first(&st.city_tbl);
    void *item = TAB_next(&st.city_tbl);
    remember(st, item);
    char **data = qmx::cty::data_field(st.store, item);
    return data != nullptr ? *data : nullptr;
}

} // extern "C"
