// Locale-free text helpers shared by every module of the library (internal,
// not installed).
//
// The C library's <ctype.h> classes, strcasecmp, strtol and strtod follow the
// calling program's locale: a program that sets a decimal-comma LC_NUMERIC, or
// a locale whose letters fold differently, would read "40.5" or "NE" otherwise
// than the command does. Every module reads text through these helpers, so a
// library caller gets the same results whatever locale it runs in. All of
// them treat text as ASCII bytes; other bytes are neither blanks, digits nor
// letters and compare as themselves.
#pragma once

#include <locale.h>

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <system_error>

#include "util/string.h"

namespace qmx::text {

// ---------------------------------------------------------------------------
// Character classes of the "C" locale.

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool is_alpha(char c) {
    return is_upper(c) || is_lower(c);
}
constexpr bool is_alnum(char c) {
    return is_alpha(c) || is_digit(c);
}
constexpr char to_lower(char c) {
    return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char to_upper(char c) {
    return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// ---------------------------------------------------------------------------
// ASCII case-insensitive comparison.

// strcasecmp's ordering in the "C" locale: < 0, 0 or > 0, comparing the
// lower-case forms as unsigned bytes; a shorter text that is a prefix of the
// other sorts first.
inline int icompare(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(to_lower(a[i]));
        const auto cb = static_cast<unsigned char>(to_lower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

inline bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && icompare(a, b) == 0;
}

// A null text equals nothing (the C callers pass unset fields as null).
inline bool iequals(const char *a, const char *b) {
    return a && b && iequals(std::string_view(a), std::string_view(b));
}

// `text` begins with `prefix`, letters compared without case
// (strncasecmp(text, prefix, strlen(prefix)) == 0).
inline bool istarts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}
inline bool istarts_with(const char *text, const char *prefix) {
    return text && prefix && istarts_with(std::string_view(text), std::string_view(prefix));
}

// ---------------------------------------------------------------------------
// Bounded copy into a caller's fixed buffer.

// Copies as much of `src` as fits in `size` bytes and always terminates
// (nothing is written when `size` is 0). Returns true when the whole text
// fitted, false when it was cut.
inline bool copy_bounded(char *dst, size_t size, std::string_view src) {
    if (size == 0 || dst == nullptr) return src.empty();
    const size_t n = src.size() < size - 1 ? src.size() : size - 1;
    if (n > 0) std::memmove(dst, src.data(), n);
    dst[n] = '\0';
    return n == src.size();
}
inline bool copy_bounded(char *dst, size_t size, const char *src) {
    return copy_bounded(dst, size, std::string_view(src ? src : ""));
}
template <size_t N> bool copy_bounded(char (&dst)[N], std::string_view src) {
    return copy_bounded(dst, N, src);
}
template <size_t N> bool copy_bounded(char (&dst)[N], const char *src) {
    return copy_bounded(dst, N, src);
}

// ---------------------------------------------------------------------------
// Token array of parse_string, released at the end of its scope.

class Tokens {
  public:
    Tokens(const char *text, char sep) {
        if (parse_string(text, sep, &count_, &array_) != 0) {
            count_ = 0;
            array_ = nullptr;
        }
    }
    ~Tokens() { free_parsed_array(count_, array_); }
    Tokens(const Tokens &) = delete;
    Tokens &operator=(const Tokens &) = delete;

    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    char *const *data() const { return array_; }
    const char *operator[](int i) const { return array_[i]; }
    const char *const *begin() const { return array_; }
    const char *const *end() const { return array_ ? array_ + count_ : nullptr; }

  private:
    int count_ = 0;
    char **array_ = nullptr;
};

// ---------------------------------------------------------------------------
// Number formatting in the "C" locale.

// For its scope, the calling thread formats with the "C" locale (printf's
// decimal point follows LC_NUMERIC): a library caller that set a
// decimal-comma locale gets "40.5", as the command prints it. The thread's
// own locale is back at the end of the scope.
class CLocaleScope {
  public:
    CLocaleScope() {
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
        if (c_locale != nullptr) old_ = uselocale(c_locale);
    }
    ~CLocaleScope() {
        if (old_ != nullptr) uselocale(old_);
    }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

  private:
    locale_t old_ = nullptr;
};

// ---------------------------------------------------------------------------
// Number scanning with the grammar of strtol/strtod in the "C" locale.

// Where a scan stopped: `used` bytes of the text were read (0 when the text
// does not begin with a number, after optional blanks), `clamped` tells that
// the number lay outside the result's range.
template <typename T> struct Scanned {
    T value{};
    size_t used = 0;
    bool clamped = false;
    bool ok() const { return used > 0; }
};

// Leading blanks, an optional sign and decimal digits, as strtol(text, &end,
// 10) reads them; a value outside [lo, hi] is clamped to the nearer bound
// (strtol's saturation, then the caller's range). No digits: value 0,
// used 0.
inline Scanned<long long> scan_integer(std::string_view s, long long lo = LLONG_MIN,
                                       long long hi = LLONG_MAX) {
    Scanned<long long> r;
    size_t i = 0;
    while (i < s.size() && is_space(s[i]))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    const size_t digits = i;
    unsigned long long mag = 0;
    bool over = false;
    constexpr unsigned long long kLimit = static_cast<unsigned long long>(LLONG_MAX) + 1ULL;
    while (i < s.size() && is_digit(s[i])) {
        const unsigned d = static_cast<unsigned>(s[i] - '0');
        if (!over) {
            if (mag > (kLimit - d) / 10ULL)
                over = true;
            else
                mag = mag * 10ULL + d;
        }
        ++i;
    }
    if (i == digits) return r; // no digits: nothing read
    r.used = i;
    long long v;
    if (neg) {
        v = over || mag >= kLimit ? LLONG_MIN : -static_cast<long long>(mag);
        over = over || mag > kLimit;
    } else {
        over = over || mag > static_cast<unsigned long long>(LLONG_MAX);
        v = over ? LLONG_MAX : static_cast<long long>(mag);
    }
    if (v < lo) {
        v = lo;
        over = true;
    } else if (v > hi) {
        v = hi;
        over = true;
    }
    r.value = v;
    r.clamped = over;
    return r;
}

// The same, clamped to the range of int.
inline Scanned<int> scan_int(std::string_view s, int lo = INT_MIN, int hi = INT_MAX) {
    const auto w = scan_integer(s, lo, hi);
    Scanned<int> r;
    r.value = static_cast<int>(w.value);
    r.used = w.used;
    r.clamped = w.clamped;
    return r;
}

// Integers of a text read the way sscanf reads them with a format made of
// "%d" or "%<width>d" conversions and literal characters (such as
// "%4d%2d" or "%d:%d-%d+%d"): a conversion skips blanks and reads a signed
// decimal number, of at most `width` characters after the blanks when a
// width is given; a literal character must come next in the text. Each
// number is clamped to the range of int (where %d would be undefined) and
// stored through the next pointer of `out` at once; the scan stops at the
// first mismatch. Returns how many numbers were stored.
inline int scan_ints(std::string_view text, std::string_view format,
                     std::initializer_list<int *> out) {
    int stored = 0;
    auto next = out.begin();
    size_t f = 0;
    while (f < format.size()) {
        if (format[f] != '%') {
            if (text.empty() || text[0] != format[f]) break;
            text.remove_prefix(1);
            ++f;
            continue;
        }
        ++f;
        size_t width = 0;
        while (f < format.size() && is_digit(format[f]))
            width = width * 10 + static_cast<size_t>(format[f++] - '0');
        ++f; // the conversion letter, always 'd'
        if (next == out.end()) break;
        size_t blanks = 0;
        while (blanks < text.size() && is_space(text[blanks]))
            ++blanks;
        std::string_view field = text.substr(blanks);
        if (width > 0) field = field.substr(0, width);
        const auto v = scan_int(field);
        if (!v.ok()) break;
        **next++ = v.value;
        ++stored;
        text.remove_prefix(blanks + v.used);
    }
    return stored;
}

namespace detail {

// Decimal magnitude of a finite decimal number text whose conversion fell
// out of range: > 0 means it overflowed, otherwise it underflowed.
inline long long decimal_magnitude(std::string_view num) {
    size_t i = 0;
    long long int_digits = 0, lead_zeros = 0;
    bool seen_nonzero = false;
    while (i < num.size() && is_digit(num[i])) {
        if (num[i] != '0') seen_nonzero = true;
        if (seen_nonzero) ++int_digits;
        ++i;
    }
    if (i < num.size() && num[i] == '.') {
        ++i;
        while (!seen_nonzero && i < num.size() && num[i] == '0') {
            ++lead_zeros;
            ++i;
        }
        while (i < num.size() && is_digit(num[i]))
            ++i;
    }
    long long exp10 = 0;
    if (i < num.size() && (num[i] == 'e' || num[i] == 'E'))
        exp10 = scan_integer(num.substr(i + 1)).value;
    const long long base = int_digits > 0 ? int_digits : -lead_zeros;
    if (exp10 > 0 && base > LLONG_MAX - exp10) return LLONG_MAX;
    if (exp10 < 0 && base < LLONG_MIN - exp10) return LLONG_MIN;
    return base + exp10;
}

template <typename T> Scanned<T> scan_real(std::string_view s) {
    Scanned<T> r;
    size_t i = 0;
    while (i < s.size() && is_space(s[i]))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    const std::string_view rest = s.substr(i);
    // A sign is read by us, so from_chars never sees a second one ("--1").
    if (rest.empty() || rest[0] == '-' || rest[0] == '+') return r;
    const char *first = rest.data();
    const char *last = first + rest.size();
    T v{};
    std::from_chars_result fr{};
    bool hex = rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    if (hex) {
        fr = std::from_chars(first + 2, last, v, std::chars_format::hex);
        // "0x" without hexadecimal digits reads as the number 0 followed by "x".
        if (fr.ec == std::errc::invalid_argument) hex = false;
    }
    if (!hex) fr = std::from_chars(first, last, v, std::chars_format::general);
    if (fr.ec == std::errc::invalid_argument) return r;
    if (fr.ec == std::errc::result_out_of_range) {
        r.clamped = true;
        const std::string_view num(first, static_cast<size_t>(fr.ptr - first));
        const bool over = hex ? num.find_first_of("pP") == std::string_view::npos ||
                                    scan_integer(num.substr(num.find_first_of("pP") + 1)).value > 0
                              : decimal_magnitude(num) > 0;
        v = over ? std::numeric_limits<T>::infinity() : T(0);
    }
    r.value = neg ? -v : v;
    r.used = static_cast<size_t>(fr.ptr - s.data());
    return r;
}

} // namespace detail

// Leading blanks, an optional sign, and a decimal or hexadecimal real,
// "inf", "infinity" or "nan", as strtod reads them in the "C" locale:
// correctly rounded to the result type, an overflow gives infinity and an
// underflow zero (with `clamped` set, where strtod sets ERANGE).
inline Scanned<double> scan_double(std::string_view s) {
    return detail::scan_real<double>(s);
}
inline Scanned<float> scan_float(std::string_view s) {
    return detail::scan_real<float>(s);
}

} // namespace qmx::text
