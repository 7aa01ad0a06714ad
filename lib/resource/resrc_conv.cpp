// Resources: conversion of a resource text into the typed value of its data
// type, and the types that drive a process-wide setting (message level,
// plot switches, file time, program flags).
#include "resource/resrc.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/mess.h"
#include "console/mess_codes_internal.h"
#include "domain/region.h"
#include "resource/flag.h"
#include "resource/flag_codes_internal.h"
#include "util/date.h"
#include "util/files.h"
#include "util/missing_internal.h"
#include "util/text_internal.h"
#include "util/tools.h"

namespace {

namespace F = qmx::flag;

const char kNoPath[] = ""; // type 8 "none": an empty text that is not a heap copy

// ---- Small text helpers ----------------------------------------------------

using qmx::text::iequals;
using qmx::text::is_digit;
using qmx::text::is_space;

// Clamps before the narrowing cast, so out-of-range values saturate. With the int16 bounds, 70000
// becomes 32767 and -70000 becomes -32768.
int clamp_int(long long v, long long lo, long long hi) {
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

// The leading decimal integer, 0 when there is none.
int leading_int(const char *text) {
    return qmx::text::scan_int(text).value;
}

// The leading decimal real (sign, digits, point, exponent), 0 when there is
// none.  Only decimal notation counts: "inf", "nan" and hexadecimal floats
// are not numbers here.
float leading_float(const char *text) {
    const char *s = text;
    while (is_space(*s))
        ++s;
    // start is set after the blanks but before any sign, so the sign is part of the span handed to
    // scan_double.
    const char *start = s;
    if (*s == '-' || *s == '+') ++s;
    // digits counts digits on both sides of the point. A lone "." or "-" has none and yields 0.
    int digits = 0;
    while (is_digit(*s))
        ++s, ++digits;
    if (*s == '.') {
        ++s;
        while (is_digit(*s))
            ++s, ++digits;
    }
    if (digits == 0) return 0.0f;
    // The exponent is consumed only when a digit follows "e" and its optional sign. In "2e" or
    // "2e+" the span stops before "e" and the value is 2.
    if (*s == 'e' || *s == 'E') {
        const char *e = s + 1;
        if (*e == '-' || *e == '+') ++e;
        if (is_digit(*e)) {
            while (is_digit(*e))
                ++e;
            s = e;
        }
    }
    // Only the span from start to s is parsed, so trailing text is ignored. For "  -1.5e3km" the
    // span is "-1.5e3", giving -1500.
    const double v =
        qmx::text::scan_double(std::string_view(start, static_cast<size_t>(s - start))).value;
    // Values beyond float range saturate, so "1e40" gives FLT_MAX and "-1e40" gives -FLT_MAX.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return qmx::f32(v);
}

template <class T> void put(void *dest, T v) {
    // memcpy writes through the untyped destination without needing it to be aligned for T.
    std::memcpy(dest, &v, sizeof v);
}

// ---- Keyword tables of the conversions -------------------------------------

struct Keyword {
    const char *word;
    int value;
};

// Synonyms share a value: "use" and "reuse" both give 3, and "over", "calc" and "recalc" all give
// 1. An unlisted word leaves the file-policy flag unchanged.
constexpr Keyword kFilePolicy[] = {{"use", 3},   {"over", 1},   {"calc", 1},
                                   {"reuse", 3}, {"recalc", 1}, {"app", 2}};

// Aliases share a value; for example, "strm" and "stream" both give 23, and "an" and "number" both
// give 54.
constexpr Keyword kPlotTypes[] = {
    {"raw", 0},     {"none", 99},  {"value", 17},  {"gvalue", 17}, {"cf", 15},    {"lcf", 16},
    {"ln", 12},     {"dln", 13},   {"ndln", 14},   {"vect", 21},   {"barb", 22},  {"strm", 23},
    {"stream", 23}, {"an", 54},    {"number", 54}, {"pm", 55},     {"skewt", 62}, {"ema", 63},
    {"teph", 64},   {"rteph", 65}, {"stuve", 61},  {"hodo", 69}};

// Plot switches of the draw components; "none", "all" and "text" are
// handled apart because they act on groups of switches.
constexpr Keyword kDrawSwitches[] = {{"text_ul", F::kPlotTextFirst},
                                     {"text_uc", F::kPlotTextFirst + 1},
                                     {"text_ur", F::kPlotTextFirst + 2},
                                     {"text_ll", F::kPlotTextFirst + 3},
                                     {"text_lc", F::kPlotTextFirst + 4},
                                     {"text_lr", F::kPlotTextLast},
                                     {"sum", F::kPlotSum},
                                     {"data", F::kPlotData},
                                     {"grid", F::kPlotGrid},
                                     {"map", F::kPlotMap},
                                     {"bord", F::kPlotBorder}};

// Linear, case-insensitive search that returns the first matching row, or null when no word
// matches.
template <size_t N> const Keyword *lookup(const Keyword (&table)[N], std::string_view word) {
    for (const Keyword &k : table)
        if (iequals(word, k.word)) return &k;
    return nullptr;
}

void apply_draw(const char *text) {
    const qmx::text::Tokens items(text, ',');
    for (int i = 0; i < items.count(); ++i) {
        std::string_view item = items[i];
        // An item with "+" or no sign turns its switch on, and one with "-" turns it off. Tracing
        // "map,-grid": the plain first item resets the switches, then map goes on and grid goes
        // off. "+map,-grid" changes only those two switches.
        int on = 1;
        if (!item.empty() && item[0] == '+') {
            item.remove_prefix(1);
        } else if (!item.empty() && item[0] == '-') {
            item.remove_prefix(1);
            on = 0;
        } else if (i == 0) {
            // A list that starts with a plain word replaces the defaults.
            FLAG_resetplot(0);
        }
        // "none" and "all" ignore any sign, so "-all" still turns every switch on. Words found in
        // no table are skipped silently.
        if (iequals(item, "none")) {
            FLAG_setplot(F::kPlotAll, 0);
        } else if (iequals(item, "all")) {
            FLAG_setplot(F::kPlotAll, 1);
        } else if (iequals(item, "text")) {
            // "text" sets the text group and the border switch together, both following the item's
            // sign.
            FLAG_setplot(F::kPlotText, on);
            FLAG_setplot(F::kPlotBorder, on);
        } else if (const Keyword *k = lookup(kDrawSwitches, item)) {
            FLAG_setplot(k->value, on);
        }
    }
}

// ---- Time of the hour type -------------------------------------------------

// Reads up to `width` digits at `text[pos]`; false when `pos` is beyond the
// text or holds no digit.
bool digits_at(const char *text, size_t len, size_t pos, int width, int32_t &out) {
    // Reads up to width digits, stopping early at the end of the text or at a non-digit. "#123"
    // gives year 123 and then fails at position 5, leaving the later fields as they were.
    if (pos >= len || !is_digit(text[pos])) return false;
    int v = 0;
    for (int i = 0; i < width && pos + static_cast<size_t>(i) < len && is_digit(text[pos + i]); ++i)
        v = v * 10 + (text[pos + i] - '0');
    out = v;
    return true;
}

void parse_time(const char *text, DateRecord &d) {
    const size_t len = std::strlen(text);
    // Any colon rules out the fixed-width digit forms, so "12:30" falls through to the last branch
    // as hour and minute.
    const bool colon = std::strchr(text, ':') != nullptr;
    using qmx::text::scan_ints;
    if (text[0] == '#') {
        // "#yyyymmddhhmm": each field only while the text has a digit there.
        if (!digits_at(text, len, 1, 4, d.year)) return;
        if (!digits_at(text, len, 5, 2, d.month)) return;
        if (!digits_at(text, len, 7, 2, d.day)) return;
        if (!digits_at(text, len, 9, 2, d.hour)) return;
        digits_at(text, len, 11, 2, d.minute);
    } else if (len == 6 && !colon) {
        scan_ints(text, "%2d%2d%2d", {&d.month, &d.day, &d.hour});
    } else if (len == 4 && is_digit(text[0]) && !colon) {
        scan_ints(text, "%2d%2d", {&d.day, &d.hour});
    } else if (len == 3 && is_digit(text[0]) && !colon) {
        scan_ints(text, "%1d%2d", {&d.day, &d.hour});
    } else if (std::strchr(text, 'd') != nullptr) {
        // "2d3:15" gives day 2, hour 3 and minute 15. Any field the text stops before stays
        // missing.
        scan_ints(text, "%dd%d:%d", {&d.day, &d.hour, &d.minute});
    } else if (text[0] == ':') {
        scan_ints(text + 1, "%d", {&d.minute});
    } else if (text[0] == '-' && text[1] == ':') {
        // "-:30" gives minute -30. The minute is negated only when a number was read, so a missing
        // minute is never negated.
        if (scan_ints(text + 2, "%d", {&d.minute}) == 1) d.minute = -d.minute;
    } else {
        // Tracing "-2:30" gives hour -2 and minute +30. Only a zero hour triggers the rewrite
        // below.
        scan_ints(text, "%d:%d", {&d.hour, &d.minute});
        // "-0:30" means thirty minutes back, not hour zero.
        if (text[0] == '-' && d.hour == 0) {
            d.hour = QMX_MISSING;
            if (d.minute != QMX_MISSING) d.minute = -d.minute;
        }
    }
}

// ---- Destinations ----------------------------------------------------------

// Bytes the destination of a type must have (0: the type writes nothing).
size_t dest_need(int type) {
    // RES_COPY needs only one byte because copy_bounded receives the real size. Types that return
    // 0 pass the size check at any size, but a null destination is still refused.
    switch (type) {
    case RES_BOOL:
    case RES_INT:
    case RES_LONG:
    case RES_PLAIN_INT:
        return sizeof(int32_t);
    case RES_SHORT:
        return sizeof(int16_t);
    case RES_FLOAT:
        return sizeof(float);
    case RES_STRING:
    case RES_PATH:
    case RES_DEVICE:
        return sizeof(char *);
    case RES_COPY:
        return 1;
    case RES_REGION:
    case RES_DOMAIN:
        return sizeof(DomainRecord);
    default:
        return 0;
    }
}
} // namespace

// ---- Conversion -------------------------------------------------------------

int RES_conv_data(const char *value, void *dest, size_t size, int type) {
    // Batch and help change only process flags, so they succeed with no value and no destination.
    if (type == RES_BATCH) {
        FLAG_set(F::kBatch, 1);
        // Quiet is set only when no message level has been chosen yet.
        if (MESS_check_set() == 0) MESS_set(qmx::mess::kSet, qmx::mess::kQuiet);
        return 1;
    }
    if (type == RES_HELP) {
        FLAG_set(F::kHelp, 1);
        return 1;
    }
    if (type == RES_BOOL && dest != nullptr) {
        // Returns 0 only for a destination too small for the value. A null value, as when the flag
        // is given without a word, stores 1. A word outside both lists leaves the destination
        // unchanged.
        if (size < sizeof(int32_t)) return 0;
        if (value == nullptr) {
            put<int32_t>(dest, 1);
        } else {
            for (const char *w : {"true", "on", "yes"})
                if (iequals(value, w)) put<int32_t>(dest, 1);
            for (const char *w : {"false", "off", "no"})
                if (iequals(value, w)) put<int32_t>(dest, 0);
        }
        return 1;
    }
    // From here on, a null value fails with 0; this includes a bool given with no destination.
    if (value == nullptr) return 0;
    // These types change process-wide state and ignore dest and size. An unknown keyword still
    // returns 1 with nothing changed.
    switch (type) {
    case RES_MESS:
        MESS_set_str(value);
        return 1;
    case RES_HOUR: {
        // Every field starts missing, so fields the text does not give reach FILE_set_time as
        // QMX_MISSING.
        DateRecord d{QMX_MISSING, QMX_MISSING, QMX_MISSING, QMX_MISSING,
                     QMX_MISSING, QMX_MISSING, QMX_MISSING, QMX_MISSING};
        parse_time(value, d);
        FILE_set_time(&d);
        return 1;
    }
    case RES_FILEPARAM:
        if (const Keyword *k = lookup(kFilePolicy, value)) FLAG_set(F::kFilePolicy, k->value);
        return 1;
    case RES_PLOTTYPE:
        if (const Keyword *k = lookup(kPlotTypes, value)) FLAG_set(F::kPlotType, k->value);
        return 1;
    case RES_DRAW:
        apply_draw(value);
        return 1;
    default:
        break;
    }
    if (dest == nullptr || size < dest_need(type)) return 0;
    switch (type) {
    case RES_INT:
        // A text without digits ("-", "+x") does not fit: the destination
        // stays as it was.
        if (is_digit(value[0]) || value[0] == '-' || value[0] == '+') {
            // "0x1F" is read in base 16 as 31, and oversized values saturate at INT_MAX. A sign
            // occupies value[0], so "-0x10" takes the decimal branch instead.
            if (value[1] == 'x' || value[1] == 'X') {
                char *end = nullptr;
                // Base 16 reads only ASCII hexadecimal digits after the
                // leading digit checked above: no blanks, no locale.
                const long long v = std::strtoll(value, &end, 16);
                if (end != value) put<int32_t>(dest, clamp_int(v, INT_MIN, INT_MAX));
            } else {
                const auto v = qmx::text::scan_int(value);
                if (v.ok()) put<int32_t>(dest, v.value);
            }
        }
        return 1;
    case RES_SHORT:
        // Only text starting with a digit is accepted, so "-5" leaves the destination unchanged,
        // and 70000 is stored as 32767.
        if (is_digit(value[0]))
            put<int16_t>(dest,
                         static_cast<int16_t>(clamp_int(leading_int(value), INT16_MIN, INT16_MAX)));
        return 1;
    case RES_LONG:
        if (is_digit(value[0])) put<int32_t>(dest, leading_int(value));
        return 1;
    case RES_FLOAT:
        // Always writes, storing 0 when the text holds no decimal number.
        put<float>(dest, leading_float(value));
        return 1;
    case RES_PLAIN_INT:
        // Unlike RES_LONG, this writes even without a leading digit.
        put<int32_t>(dest, leading_int(value));
        return 1;
    case RES_STRING:
        // Stores the caller's pointer itself, so the destination stays valid only as long as value
        // does.
        put<const char *>(dest, value);
        return 1;
    case RES_COPY: {
        qmx::text::copy_bounded(static_cast<char *>(dest), size, value);
        return 1;
    }
    case RES_PATH: {
        // "none", in any case, stores the static kNoPath. Only the heap copy below is meant for
        // free().
        if (iequals(value, "none")) {
            put<const char *>(dest, kNoPath);
            return 1;
        }
        const size_t len = std::strlen(value);
        // Handed to the caller, who releases it with free().
        char *path = static_cast<char *>(std::malloc(len + 2));
        if (path != nullptr) {
            std::memcpy(path, value, len + 1);
            FILE_add_path_delim(path, len + 2);
        }
        put<char *>(dest, path);
        return 1;
    }
    case RES_REGION:
    case RES_DOMAIN:
        DOM_decode(value, static_cast<DomainRecord *>(dest));
        return 1;
    case RES_DEVICE: {
        const qmx::text::Tokens items(value, ',');
        // Only the first letter of the first item picks the device code, and an empty list gives
        // 1. For "p,name" the flag gets 4, and the destination points at "name" inside value
        // rather than at a copy.
        FLAG_set(F::kDevice, items.count() > 0 ? RES_set_device(items[0]) : 1);
        if (items.count() >= 2) put<const char *>(dest, std::strchr(value, ',') + 1);
        return 1;
    }
    default:
        return 1;
    }
}

int RES_set_device(const char *name) {
    // Matches the first character without regard to case. A null or empty name, or any other
    // letter, gives 1.
    switch (name != nullptr ? name[0] : '\0') {
    case 'P':
    case 'p':
        return 4;
    case 'H':
    case 'h':
    case 'Q':
    case 'q':
        return 5;
    case 'M':
    case 'm':
        return 3;
    case 'W':
    case 'w':
        return 6;
    default:
        return 1;
    }
}
