// Line reading, station-number conversion, byte order and the compact value
// code shared by the file readers.
#include "util/tools.h"
#include "util/tools_testing.h"

#include "util/missing_internal.h"
#include "util/text_internal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

struct State {
    int swap = 1;     // 1: the swap functions change byte order
    int swaptest = 1; // first byte: 1 on a little-endian machine
};
State st;

// Reads the next line of at most `n` characters into `buf` (n + 1 bytes).
// The line feed that ends a line stays in the stream; a call that finds the
// stream at a line feed steps over that one line feed first, so each call
// returns one line and an empty line costs one call. The count of stored
// characters, 0 for an empty line, -1 at the end of the stream.
int read_line(FILE *fp, char *buf, int n) {
    // Null pointers and non-positive sizes count as the end of the stream. For n == 0 the one-byte
    // buffer still gets its terminator.
    if (fp == nullptr || buf == nullptr || n < 1) {
        if (buf != nullptr && n == 0) buf[0] = '\0';
        return -1;
    }
    // Trace of the stream "ab\n\ncd". Call one stores "ab", puts the line feed back and returns 2.
    // Call two steps over that line feed, meets the second one, puts it back and returns 0. Call
    // three steps over it and returns 2 for "cd". Call four returns -1.
    int c = std::getc(fp);
    if (c == EOF) return -1;
    if (c == '\n') {
        // The line feed left by the previous read; the line begins after it.
        c = std::getc(fp);
        if (c == EOF) return -1;
        if (c == '\n') {
            // Leaves the second line feed for the next call to step over, so that call starts the
            // following line.
            std::ungetc(c, fp);
            buf[0] = '\0';
            return 0;
        }
    }
    // The first character is already in hand, so the loop stores before it reads. A line of
    // exactly n characters stops with its line feed still in the stream, and the next call skips
    // it as usual.
    int len = 0;
    while (true) {
        buf[len++] = static_cast<char>(c);
        // Longer lines stop here. The rest comes back from later calls, without a line feed
        // between the pieces.
        if (len >= n) break;
        c = std::getc(fp);
        if (c == EOF) break;
        if (c == '\n') {
            std::ungetc(c, fp);
            break;
        }
    }
    buf[len] = '\0';
    return len;
}

// An inclusive range of station numbers. A one-character prefix is followed by four digits in the
// identifier, a two-character prefix by three.
struct PrefixRange {
    int first;
    int last;
    const char *prefix;
};

// Station-number ranges with their identifier prefixes, in ascending order.
constexpr PrefixRange kPrefixes[] = {
    {1000, 1499, "EN"},   {2000, 2699, "ES"},   {2800, 2999, "EF"},   {3000, 3949, "EG"},
    {3950, 3999, "EI"},   {4000, 4099, "BI"},   {4100, 4399, "BG"},   {6000, 6199, "EK"},
    {6200, 6399, "EH"},   {6400, 6499, "EB"},   {6500, 6599, "EL"},   {6600, 6799, "LS"},
    {7000, 7999, "LF"},   {8000, 8499, "LE"},   {8500, 8579, "LP"},   {10000, 10999, "ED"},
    {11000, 11399, "LO"}, {11400, 11999, "LK"}, {12100, 12699, "EP"}, {12700, 12999, "LH"},
    {13000, 13599, "LY"}, {13600, 13699, "LA"}, {14000, 14299, "LJ"}, {15000, 15499, "LR"},
    {15500, 15999, "LB"}, {16000, 16599, "LI"}, {16600, 16999, "LG"}, {17000, 17599, "LT"},
    {17600, 17699, "LC"}, {20000, 29999, "U"},  {30000, 39999, "X"},  {40000, 40099, "OS"},
    {40100, 40149, "OL"}, {40150, 40199, "LL"}, {40250, 40349, "OJ"}, {40350, 40499, "OE"},
    {40500, 40599, "OK"}, {40600, 40699, "OR"}, {40700, 40899, "OI"}, {40900, 40999, "OA"},
    {41000, 41149, "OE"}, {41150, 41159, "OB"}, {41160, 41179, "OE"}, {41180, 41239, "OT"},
    {41240, 41319, "OM"}, {41320, 41409, "OY"}, {41410, 41499, "OD"}, {41500, 41799, "OP"},
    {41800, 41999, "VG"}, {42000, 42999, "VI"}, {43000, 43999, "VO"}, {44000, 44399, "ZM"},
    {44400, 44499, "VN"}, {45000, 45099, "VH"}, {46000, 46999, "RC"}, {47000, 47079, "ZK"},
    {47080, 47199, "RK"}, {47400, 47999, "RJ"}, {48000, 48199, "VB"}, {48300, 48599, "VT"},
    {48600, 48689, "WM"}, {48690, 48699, "WS"}, {48800, 48929, "VV"}, {48930, 48959, "VL"},
    {48960, 48999, "VD"}, {50000, 59999, "Z"},  {60000, 60049, "GC"}, {60050, 60319, "GM"},
    {60320, 60339, "GE"}, {60350, 60699, "DA"}, {60700, 60799, "DT"}, {61000, 61099, "DR"},
    {61100, 61299, "GA"}, {61400, 61499, "GQ"}, {61600, 61699, "GO"}, {61700, 61749, "GB"},
    {61750, 61799, "GG"}, {61800, 61849, "GU"}, {61850, 61899, "GF"}, {62000, 62299, "HL"},
    {62300, 62499, "HE"}, {62600, 62999, "HS"}, {63000, 63099, "HA"}, {63100, 63149, "HF"},
    {63150, 63299, "HC"}, {63300, 63499, "HA"}, {63600, 63979, "HK"}, {63980, 63999, "FS"},
    {64000, 64360, "FZ"}, {64380, 64389, "HR"}, {64390, 64399, "HB"}, {64400, 64499, "FC"},
    {64500, 64599, "FO"}, {64600, 64699, "FE"}, {64700, 64799, "FT"}, {64800, 64849, "FG"},
    {64850, 64999, "FK"}, {65000, 65299, "DN"}, {65300, 65349, "DB"}, {65350, 65399, "DX"},
    {65400, 65499, "DG"}, {65500, 65524, "DF"}, {65525, 65599, "DI"}, {65600, 65699, "GL"},
    {66000, 66999, "FN"}, {67000, 67199, "FM"}, {67200, 67399, "FQ"}, {67400, 67753, "FL"},
    {67755, 67789, "FV"}, {67790, 67799, "FW"}, {67800, 67999, "FV"}, {68000, 68999, "FA"},
    {69000, 69999, "KQ"}, {70000, 70999, "PA"}, {71000, 71999, "CY"}, {72000, 72999, "K2"},
    {74000, 74999, "K4"}, {76000, 76999, "MM"}, {78000, 78199, "MY"}, {78200, 78379, "MU"},
    {78380, 78384, "MW"}, {78385, 78399, "MK"}, {78400, 78449, "MT"}, {78450, 78499, "MD"},
    {78500, 78519, "MH"}, {78520, 78534, "TJ"}, {78535, 78550, "TI"}, {78580, 78599, "MZ"},
    {78600, 78649, "MG"}, {78650, 78699, "MS"}, {78700, 78729, "MH"}, {78730, 78759, "MN"},
    {78760, 78789, "MR"}, {78790, 78819, "MP"}, {78840, 78864, "TK"}, {78865, 78889, "TN"},
    {78890, 78899, "TF"}, {78900, 78919, "TD"}, {78920, 78939, "TF"}, {78940, 78959, "TL"},
    {78960, 78979, "TT"}, {78980, 78999, "TN"}, {80000, 80399, "SK"}, {80400, 80999, "SV"},
    {81000, 81199, "SY"}, {81200, 81399, "SM"}, {81400, 81599, "SO"}, {82000, 82999, "SB"},
    {83000, 83999, "SZ"}, {84000, 84299, "SE"}, {84300, 84999, "SP"}, {85000, 85399, "SL"},
    {85400, 85999, "SC"}, {86000, 86299, "SG"}, {86300, 86599, "SU"}, {87000, 87999, "SA"},
    {88000, 88999, "SF"}, {91000, 91199, "PH"}, {91250, 91259, "PK"}, {91260, 91299, "PH"},
    {91300, 91359, "PT"}, {91360, 91379, "PK"}, {91380, 91399, "PL"}, {91400, 91449, "PT"},
    {91450, 91499, "PL"}, {91500, 91549, "AG"}, {91550, 91569, "NV"}, {91570, 91599, "NW"},
    {91600, 91649, "NG"}, {91650, 91699, "NF"}, {91700, 91749, "N1"}, {91750, 91759, "NL"},
    {91760, 91769, "NS"}, {91770, 91799, "NF"}, {91800, 91849, "NC"}, {91900, 91959, "NT"},
    {92000, 92999, "AY"}, {93000, 93999, "NZ"}, {94100, 95999, "Y"},  {96000, 96999, "WI"},
    {97000, 97999, "WA"}, {98000, 98999, "RP"},
};
// Guards the entry count, so an entry added or dropped by mistake stops the build.
static_assert(std::size(kPrefixes) == 182);

// Reads exactly n characters with no terminator check, so the caller must guarantee that n are
// there. id_to_wmo does this by testing the length first.
bool all_digits(const char *s, int n) {
    for (int i = 0; i < n; ++i)
        if (!qmx::text::is_digit(s[i])) return false;
    return true;
}

template <size_t N> void reverse_bytes(unsigned char *p) {
    for (size_t i = 0; i < N / 2; ++i) {
        const unsigned char t = p[i];
        p[i] = p[N - 1 - i];
        p[N - 1 - i] = t;
    }
}

// The setting is checked before the pointer, so a null value with swapping off still returns -1.
template <size_t N> int swap_one(void *value) {
    if (!st.swap) return -1;
    if (value == nullptr) return 0;
    reverse_bytes<N>(static_cast<unsigned char *>(value));
    return 0;
}

// The offset is computed in size_t, so i * N cannot overflow int for large arrays.
template <size_t N> int swap_many(void *array, int count) {
    if (!st.swap) return -1;
    if (array == nullptr || count <= 0) return 0;
    auto *p = static_cast<unsigned char *>(array);
    for (int i = 0; i < count; ++i)
        reverse_bytes<N>(p + static_cast<size_t>(i) * N);
    return 0;
}

// Bytes are reordered only after a complete read, so a short or failed read returns 0 and leaves
// no half-converted value.
template <size_t N> int fread_swap(void *value, FILE *fp) {
    if (value == nullptr || fp == nullptr) return 0;
    const int n = static_cast<int>(std::fread(value, N, 1, fp));
    if (n == 1) swap_one<N>(value);
    return n;
}

// The swap happens in the caller's buffer before the write. Writing the same buffer twice
// therefore alternates its byte order.
template <size_t N> int fwrite_swap(void *value, FILE *fp) {
    if (value == nullptr || fp == nullptr) return 0;
    swap_one<N>(value);
    return static_cast<int>(std::fwrite(value, N, 1, fp));
}

} // namespace

extern "C" {

// `buf` must hold FGETLINE_SIZE bytes.
int fgetline(FILE *fp, char *buf) {
    return read_line(fp, buf, FGETLINE_MAX);
}

int fskipline(FILE *fp) {
    if (fp == nullptr) return EOF;
    // Unlike read_line, a line feed found first is put back rather than skipped. Calling this
    // repeatedly at a line feed therefore never advances; a following read_line-based call steps
    // over it.
    int c = std::getc(fp);
    if (c == EOF) return EOF;
    if (c == '\n') {
        // Standing at a line feed: nothing to skip.
        std::ungetc(c, fp);
        return 0;
    }
    while ((c = std::getc(fp)) != EOF && c != '\n') {
    }
    // As "%*[^\n]%*c" counts: a last line without its line feed leaves the
    // final "%*c" at the end of the input, and the scan reports EOF.
    return c == EOF ? EOF : 0;
}

int fgetnline(FILE *fp, char *buf, int n) {
    return read_line(fp, buf, n);
}

int fgetstring(FILE *fp, char *buf, int n) {
    const int len = read_line(fp, buf, n);
    // Collapses any positive length to 1. An empty line still gives 0 and the end of the stream
    // still gives -1.
    return len > 0 ? 1 : len;
}

int fget_rawstring(FILE *fp, char *buf, int n) {
    const int res = fgetstring(fp, buf, n);
    if (res <= 0) return res;
    // The walk goes from the end toward the start, so the earliest carriage return is the last cut
    // made. The text ends there, and bytes after it were already blanked.
    for (size_t i = std::strlen(buf); i-- > 0;) {
        if (buf[i] == '\r')
            buf[i] = '\0';
        else if (static_cast<signed char>(buf[i]) <= 32)
            buf[i] = ' ';
    }
    return res;
}

int wmo_to_id(char *id, int wmo) {
    if (id == nullptr) return 0;
    const PrefixRange *hit = nullptr;
    // The scan stops at the first range starting above `wmo`, which relies on the table's
    // ascending order. Numbers in gaps between ranges fall through to the plain digits.
    for (const auto &r : kPrefixes) {
        if (wmo < r.first) break;
        if (wmo <= r.last) {
            hit = &r;
            break;
        }
    }
    // Six bytes: five characters and the terminator, whatever the number. A
    // negative number (the missing -9999) keeps its own digits: "%5.5d"
    // would pad it to six characters.
    if (hit == nullptr)
        std::snprintf(id, 6, wmo < 0 ? "%d" : "%5.5d", wmo);
    else if (hit->prefix[1] == '\0')
        std::snprintf(id, 6, "%s%4.4d", hit->prefix, wmo % 10000);
    else
        std::snprintf(id, 6, "%s%3.3d", hit->prefix, wmo % 1000);
    return 0;
}

int id_to_wmo(const char *id, int *wmo) {
    // The scratch target lets the function run unchanged when the caller passes no result pointer.
    int dummy = 0;
    if (wmo == nullptr) wmo = &dummy;
    *wmo = 99999;
    if (id == nullptr || std::strlen(id) != 5) return -1;
    if (all_digits(id, 5)) {
        *wmo = (id[0] - '0') * 10000 + (id[1] - '0') * 1000 + (id[2] - '0') * 100 +
               (id[3] - '0') * 10 + (id[4] - '0');
        return -1;
    }
    // After this test, id[2..4] are digits, so digits3 is 0..999 and safe to compute.
    if (!qmx::text::is_alpha(id[0]) || !all_digits(id + 2, 3)) return -1;
    const int digits3 = (id[2] - '0') * 100 + (id[3] - '0') * 10 + (id[4] - '0');
    // Only a one-letter prefix (U, X, Y or Z here) takes four digits. Worked example: "U5123"
    // gives 20000 + 5123 = 25123.
    if (all_digits(id + 1, 4)) {
        const int digits4 = (id[1] - '0') * 1000 + digits3;
        switch (id[0]) {
        case 'U':
            *wmo = 20000 + digits4;
            return 0;
        case 'X':
            *wmo = 30000 + digits4;
            return 0;
        case 'Y':
            *wmo = 90000 + digits4;
            return 0;
        case 'Z':
            *wmo = 50000 + digits4;
            return 0;
        default:
            break;
        }
    }
    *wmo = digits3;
    const std::string_view prefix(id, 2);
    if (prefix == "OE") {
        // OE has ranges in the 40000s (350-499) and the 41000s (000-179).
        if (digits3 > 300)
            *wmo = 40000 + digits3;
        else if (digits3 <= 299)
            *wmo = 41000 + digits3;
        return 0;
    }
    // The first entry with the prefix decides. A prefix listed twice, such as "HA" at 63000 and
    // 63300, takes the thousands of its first range. Worked example: "EG772" gives 3000 + 772 =
    // 3772, the inverse of wmo_to_id.
    for (const auto &r : kPrefixes) {
        if (prefix == r.prefix) {
            *wmo = r.first / 1000 * 1000 + digits3;
            break;
        }
    }
    return 0;
}

// The arithmetic runs in double from the float arguments and is converted back once at the end.
// Worked example: x = 1.5 between (1, 10) and (2, 20) gives 15.
float linear_interp(float x, float x1, float x2, float y1, float y2) {
    const double dx = x;
    const double d1 = x1;
    const double d2 = x2;
    const double e1 = y1;
    const double e2 = y2;
    // Coinciding abscissae leave nothing to interpolate: the first value.
    if (d2 == d1) return y1;
    return qmx::f32(e1 + (dx - d1) * (e2 - e1) / (d2 - d1));
}

int swap_setup(int order) {
    unsigned char first = 0;
    // The first byte of the int holding 1 is 1 only on a little-endian machine. It is stored back,
    // so later calls see the same answer.
    std::memcpy(&first, &st.swaptest, 1);
    st.swaptest = first;
    st.swap = 1;
    // Worked example: order 2 on a little-endian machine sets swap to 0, so swap calls return -1
    // and fread_*_swap leaves the bytes as read.
    const bool little = st.swaptest == 1;
    // No swapping when asked for none, or when the data's order (1 big-,
    // 2 little-endian) is the machine's own.
    if (order == -1 || (order == 1 && !little) || (order == 2 && little)) st.swap = 0;
    return 0;
}

int swap_short(void *value) {
    return swap_one<2>(value);
}
// Always four bytes, whatever the platform's long size.
int swap_long(void *value) {
    return swap_one<4>(value);
}
int swap_double(void *value) {
    return swap_one<8>(value);
}
int swap_shorts(void *array, int count) {
    return swap_many<2>(array, count);
}
int swap_longs(void *array, int count) {
    return swap_many<4>(array, count);
}

int fread_short_swap(void *value, FILE *fp) {
    return fread_swap<2>(value, fp);
}
int fread_long_swap(void *value, FILE *fp) {
    return fread_swap<4>(value, fp);
}
int fread_double_swap(void *value, FILE *fp) {
    return fread_swap<8>(value, fp);
}
int fwrite_short_swap(void *value, FILE *fp) {
    return fwrite_swap<2>(value, fp);
}
int fwrite_long_swap(void *value, FILE *fp) {
    return fwrite_swap<4>(value, fp);
}

// Exchanges through 4-byte temporaries by memcpy, so the pointers need no alignment. When a equals
// b, nothing changes.
int fswap(void *a, void *b) {
    if (a == nullptr || b == nullptr) return 0;
    std::uint32_t ta = 0;
    std::uint32_t tb = 0;
    std::memcpy(&ta, a, 4);
    std::memcpy(&tb, b, 4);
    std::memcpy(a, &tb, 4);
    std::memcpy(b, &ta, 4);
    return 0;
}

int float2int(float x) {
    const double v = x;
    if (v == 0.0) return 0;
    // No decimal exponent for infinities and NaN.
    if (!std::isfinite(v)) return QMX_MISSING;
    const bool negative = v < 0.0;
    double mag = std::fabs(v);
    // The +5 offset makes truncation toward zero act as floor for values down to about 1e-5. For
    // 0.05, log10 is -1.30, and (int)3.70 - 5 gives -2 rather than -1.
    const int i = static_cast<int>(std::log10(mag) + 5.0) - 5;
    int exponent = i;
    if (i == 0) {
        mag *= 10.0;
    } else if (i >= 2) {
        for (int k = 0; k < i - 1; ++k)
            mag /= 10.0;
    } else if (i < 0) {
        for (int k = 0; k < 2 - i; ++k)
            mag *= 10.0;
        exponent = i + 10;
    }
    // Worked example: 123.4 gives i = 2, and one division gives 12.34. m is then 12 and the code
    // is 212. For 5.0, i = 0 and mag becomes 50, so the code is 50. For 20, i = 1 with no scaling,
    // so the code is 120.
    const int m = static_cast<int>(std::fmod(std::floor(mag), 100.0));
    const int code = 100 * exponent + m;
    return negative ? -code : code;
}

} // extern "C"

namespace qmx::testing {

void reset_tools() {
    // Restores both fields, so the next swap_setup checks the byte order again.
    st = State{};
}

} // namespace qmx::testing
