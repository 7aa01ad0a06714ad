// String utilities on NUL-terminated byte strings.
//
// Everything here works byte by byte in the C locale, through the library's
// text toolkit: the <cctype> calls are not used because their result depends
// on the process locale and their argument must be an unsigned char value.
#include "util/string.h"
#include "util/missing_internal.h"
#include "util/text_internal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qmx::kMissing;

using qmx::text::iequals;
using qmx::text::is_digit;
using qmx::text::is_lower;
using qmx::text::is_upper;
using qmx::text::to_lower;
using qmx::text::to_upper;

// Removes, in place, every byte for which drop() holds.
template <class Pred> void remove_if_bytes(char *text, Pred drop) {
    char *out = text;
    for (const char *in = text; *in != '\0'; ++in) {
        if (!drop(*in)) {
            *out++ = *in;
        }
    }
    *out = '\0';
}

// A heap copy of `len` bytes of `text` plus a NUL, or null.
char *heap_copy(const char *text, size_t len) {
    auto *copy = static_cast<char *>(std::malloc(len + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, len);
        copy[len] = '\0';
    }
    return copy;
}

// Splits an owned heap copy of a command line into words (see
// parse_command). Takes ownership of `copy`: on failure it is released.
//
// The copy is compacted while it is cut: quotes are dropped and runs of
// blanks shrink to the one NUL that ends a word, so the text that follows
// a closing quote directly can stay with the quoted word (as a shell
// would join it) instead of being hidden behind the quote's NUL.
int split_command(char *copy, int *count, char ***words) {
    size_t len = std::strlen(copy);
    while (len > 0 && copy[len - 1] == ' ') {
        copy[--len] = '\0';
    }

    // The first word is the start of the copy, whatever its first byte
    // (a leading blank gives an empty first word, a leading quote is kept).
    std::vector<size_t> starts{0};
    size_t out = 0;
    bool in_word = true;
    bool in_quote = false;
    for (size_t i = 0; i < len; ++i) {
        const char c = copy[i];
        if (in_quote) {
            if (c == '"') {
                in_quote = false;
            } else {
                copy[out++] = c;
            }
            continue;
        }
        if (c == ' ') {
            if (in_word) {
                copy[out++] = '\0';
                in_word = false;
            }
            continue;
        }
        if (!in_word) {
            in_word = true;
            starts.push_back(out);
            if (c == '"') {
                in_quote = true; // runs to the next quote or the end
                continue;
            }
        }
        copy[out++] = c;
    }
    copy[out] = '\0';

    auto **arr = static_cast<char **>(std::malloc((starts.size() + 1) * sizeof(char *)));
    if (arr == nullptr) {
        std::free(copy);
        return -1;
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        arr[k] = copy + starts[k];
    }
    arr[starts.size()] = nullptr;
    *count = static_cast<int>(starts.size());
    *words = arr;
    return 0;
}

// Cuts every trailing `c` off text (null allowed).
void drop_trailing(char *text, char c) {
    if (text == nullptr) {
        return;
    }
    size_t len = std::strlen(text);
    while (len > 0 && text[len - 1] == c) {
        text[--len] = '\0';
    }
}

} // namespace

extern "C" {

int fill_string(char *text, char find, char repl) {
    if (text == nullptr) {
        return 0;
    }
    // The length is re-read after each replacement: a NUL replacement
    // ends the text at the first occurrence.
    for (size_t i = 0; i < std::strlen(text); ++i) {
        if (text[i] == find) {
            text[i] = repl;
        }
    }
    return 0;
}

int strip_string(char *text, char c) {
    if (text != nullptr) {
        remove_if_bytes(text, [c](char b) { return b == c; });
    }
    return 0;
}

int wsstrip_string(char *text) {
    if (text != nullptr) {
        remove_if_bytes(text, [](char b) { return b == '\r' || b == '\n'; });
    }
    return 1;
}

int wstrim_string(char *text) {
    wsstrip_string(text);
    trim_string(text);
    return 1;
}

int trim_string(char *text) {
    drop_trailing(text, ' ');
    return 0;
}

int trim_cr_string(char *text) {
    drop_trailing(text, '\r');
    return 0;
}

int strip_spaces(char *text) {
    if (text == nullptr) {
        return 0;
    }
    trim_string(text);
    char *out = text;
    for (const char *in = text; *in != '\0'; ++in) {
        if (*in == ' ' && out > text && out[-1] == ' ') {
            continue;
        }
        *out++ = *in;
    }
    *out = '\0';
    return 0;
}

int strip_escape(char *text) {
    if (text == nullptr) {
        return 0;
    }
    char *out = text;
    for (const char *in = text; *in != '\0'; ++in) {
        if (*in == '\\') {
            ++in;
            if (*in == '\0') {
                break; // a lone backslash at the end is simply dropped
            }
        }
        *out++ = *in;
    }
    *out = '\0';
    return 0;
}

int shift_string(char *text, int n) {
    if (text == nullptr) {
        return 0;
    }
    const size_t len = std::strlen(text);
    if (n >= 0) {
        // A count beyond the length empties the text instead of writing
        // before its start.
        const size_t cut = static_cast<size_t>(n) > len ? len : static_cast<size_t>(n);
        text[len - cut] = '\0';
    } else {
        const size_t drop = static_cast<size_t>(-static_cast<long long>(n));
        if (drop >= len) {
            text[0] = '\0';
        } else {
            std::memmove(text, text + drop, len - drop + 1);
        }
    }
    return 0;
}

int up_string(char *text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    for (char *p = text; *p != '\0'; ++p) {
        *p = to_upper(*p);
    }
    return 1;
}

int low_string(char *text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    for (char *p = text; *p != '\0'; ++p) {
        *p = to_lower(*p);
    }
    return 1;
}

int string_is_float(const char *text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    return (std::strchr(text, '.') != nullptr || std::strchr(text, 'E') != nullptr) ? 1 : 0;
}

int string_is_alpha(const char *text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    for (const char *p = text; *p != '\0'; ++p) {
        if (!is_upper(*p) && !is_lower(*p)) {
            return 0;
        }
    }
    return 1;
}

int string_is_num(const char *text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    const char *p = text;
    if (*p == '-') {
        ++p;
    }
    for (; *p != '\0'; ++p) {
        if (!is_digit(*p)) {
            return 0;
        }
    }
    return 1;
}

int string_is_num_len(const char *text, int n) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    if (n <= 0) {
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        // The NUL of a shorter text is not a digit, so the walk ends there.
        if (!is_digit(text[i])) {
            return 0;
        }
    }
    return 1;
}

int string_is_blank(const char *text) {
    if (text == nullptr) {
        return 1;
    }
    for (const char *p = text; *p != '\0'; ++p) {
        if (static_cast<signed char>(*p) > 32) {
            return 0;
        }
    }
    return 1;
}

char *create_string(const char *text) {
    if (text == nullptr) {
        return nullptr;
    }
    return heap_copy(text, std::strlen(text));
}

int clean_line(char *text) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    size_t len = std::strlen(text);
    while (len > 0 && static_cast<unsigned char>(text[len - 1]) < 32) {
        text[--len] = '\0';
    }
    for (size_t i = len; i > 0; --i) {
        const auto b = static_cast<unsigned char>(text[i - 1]);
        if (b < 32 || b > 127) {
            text[i - 1] = ' ';
        }
    }
    return 1;
}

char *create_strcat(const char *first, const char *second, const char *third) {
    if (third == nullptr) {
        return nullptr;
    }
    std::string joined;
    joined += first != nullptr ? first : "";
    joined += second != nullptr ? second : "";
    joined += third;
    return heap_copy(joined.c_str(), joined.size());
}

int parse_string(const char *text, char sep, int *count, char ***array) {
    if (count == nullptr || array == nullptr) {
        return -1;
    }
    *count = 0;
    *array = nullptr;
    if (text == nullptr || *text == '\0') {
        return -1;
    }
    size_t len = std::strlen(text);
    char *copy = heap_copy(text, len);
    if (copy == nullptr) {
        return -1;
    }
    // Only the run of separators at the end is dropped.
    while (len > 0 && copy[len - 1] == sep) {
        copy[--len] = '\0';
    }
    int n = 1;
    for (size_t i = 0; i < len; ++i) {
        if (copy[i] == sep) {
            ++n;
        }
    }
    auto **arr = static_cast<char **>(std::malloc(static_cast<size_t>(n) * sizeof(char *)));
    if (arr == nullptr) {
        std::free(copy);
        return -1;
    }
    int k = 0;
    arr[k++] = copy;
    for (size_t i = 0; i < len; ++i) {
        if (copy[i] == sep) {
            copy[i] = '\0';
            arr[k++] = copy + i + 1;
        }
    }
    *count = n;
    *array = arr;
    return 0;
}

int parse_command(const char *line, int *count, char ***words) {
    if (count == nullptr || words == nullptr) {
        return -1;
    }
    *count = 0;
    *words = nullptr;
    if (line == nullptr || *line == '\0') {
        return -1;
    }
    char *copy = heap_copy(line, std::strlen(line));
    if (copy == nullptr) {
        return -1;
    }
    return split_command(copy, count, words);
}

int parse_command_line(const char *program, const char *line, int *count, char ***words) {
    if (count == nullptr || words == nullptr) {
        return -1;
    }
    *count = 0;
    *words = nullptr;
    if (line == nullptr) {
        return -1;
    }
    const char *prog = program != nullptr ? program : "";
    if (*prog == '\0' && *line == '\0') {
        return -1;
    }
    std::string joined = prog;
    joined += ' ';
    joined += line;
    char *copy = heap_copy(joined.c_str(), joined.size());
    if (copy == nullptr) {
        return -1;
    }
    return split_command(copy, count, words);
}

int free_parsed_array(int count, char **array) {
    if (count != 0 && array != nullptr) {
        std::free(array[0]);
        std::free(array);
    }
    return 0;
}

int searchstr(const char *const *list, int n, const char *word) {
    if (list == nullptr || word == nullptr) {
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        if (list[i] != nullptr && iequals(list[i], word)) {
            return 1;
        }
    }
    return 0;
}

char *strlstr(const char *text, const char *part) {
    if (text == nullptr || part == nullptr) {
        return nullptr;
    }
    const size_t tlen = std::strlen(text);
    const size_t plen = std::strlen(part);
    if (plen > tlen) {
        return nullptr;
    }
    for (size_t i = tlen - plen + 1; i > 0; --i) {
        if (std::memcmp(text + i - 1, part, plen) == 0) {
            return const_cast<char *>(text + i - 1);
        }
    }
    return nullptr;
}

int strntcpy(char *target, const char *source, int n) {
    if (target == nullptr) {
        return 1;
    }
    size_t len = 0;
    if (source != nullptr && n > 0) {
        // Never read past the end of a source shorter than n.
        len = strnlen(source, static_cast<size_t>(n));
        std::memmove(target, source, len);
    }
    target[len] = '\0';
    return 1;
}

int strmcat(char *target, const char *source, int m) {
    if (target == nullptr || source == nullptr) {
        return 0;
    }
    const size_t tlen = std::strlen(target);
    if (m < 0 || tlen >= static_cast<size_t>(m)) {
        return 0;
    }
    const size_t room = static_cast<size_t>(m) - tlen;
    const size_t add = strnlen(source, room);
    std::memmove(target + tlen, source, add);
    target[tlen + add] = '\0';
    return 1;
}

char *set_num(char *out, size_t size, const char *layout, float value) {
    if (out == nullptr || size == 0) {
        return out;
    }
    double v = value;
    int e = 2;
    if (std::fabs(v) < 0.00001) {
        v = 0.0;
    } else if (!std::isfinite(v)) {
        // No decimal exponent (and no integer for it): laid out as 0 is.
    } else {
        e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    }
    // Numbers the layout does not hold count as 0.
    int w = 0;
    int s = 0;
    int m = 0;
    if (layout != nullptr) {
        // "w.s.m" as the scan format "%d.%d.%d" reads it: each number
        // optional from the first one that is not there, and held to the int
        // range.
        std::string_view rest = layout;
        int *const fields[] = {&w, &s, &m};
        for (size_t i = 0; i < 3; ++i) {
            if (i > 0) {
                if (rest.empty() || rest[0] != '.') {
                    break;
                }
                rest.remove_prefix(1);
            }
            const auto n = qmx::text::scan_int(rest);
            if (!n.ok()) {
                break;
            }
            *fields[i] = n.value;
            rest.remove_prefix(n.used);
        }
    }
    // Digit counts far beyond any field are held at +-1000 (the results
    // below are bounded anyway), so that the sums cannot overflow.
    s = s < -1000 ? -1000 : (s > 1000 ? 1000 : s);
    m = m < -1000 ? -1000 : (m > 1000 ? 1000 : m);
    if (w <= 0) {
        w = s + 1;
    }
    if (w > 9) {
        w = 9;
    }
    int d = s - (e + 1);
    if (d < m) {
        d = m;
    }
    // A negative precision would mean "default" to printf; and a silly
    // layout must not ask for hundreds of decimals.
    if (d < 0) {
        d = 0;
    }
    if (d > 30) {
        d = 30;
    }
    if (w < d) {
        w = d;
    }
    const qmx::text::CLocaleScope c_locale; // "1.5" whatever the caller's locale
    std::snprintf(out, size, "%*.*f", w, d, v);
    return out;
}

int chk_arg(const char *word, const char *const *list, int n) {
    if (word == nullptr) {
        return kMissing;
    }
    if (list != nullptr) {
        for (int i = 0; i < n; ++i) {
            if (list[i] != nullptr && iequals(list[i], word)) {
                return i;
            }
        }
    }
    // The word read as a decimal integer, as atoi reads one: leading white
    // space and a sign allowed, the number ends at the first non-digit.
    // Overlong digit strings saturate and so are not a number in 1..n.
    const long long v = qmx::text::scan_integer(word).value;
    if (v >= 1 && v <= n) {
        return static_cast<int>(v);
    }
    return kMissing;
}

} // extern "C"
