// Date labels: date records and forecast codes written as short labels in
// universal or local time, labels formatted from patterns, and labels read
// back into date records.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "util/date.h"
#include "util/date_internal.h"
#include "util/model.h"
#include "util/text_internal.h"
#include "util/missing_internal.h"
#include "util/tools.h"

namespace {

using qmx::kMissing;
constexpr int64_t kSecondsPerHour = 3600;

// Forecast lengths above these count months and days; the two values
// themselves mean "no length" in a code and are read as 0 there.
constexpr int kMonthBase = 900;
constexpr int kDayBase = 800;
// Codes with M of this or more show their period P as the length.
constexpr int kPeriodModel = 6;
// Periods of this many units or more are long averaging periods (with the
// month and day bases, 500 and more are the lengths no hourly period
// reaches): their analyses are labelled at the period's start.
constexpr int kLongPeriod = 500;
// The day-flag forms: every 12 hours up to 60 read as days.
constexpr int kDayStepMax = 60;

constexpr const char *kDayOfWeek[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Two-digit years: below 50 are 2000-2049, then up to 199 count from 1900.
constexpr int kCenturyPivot = 50;
constexpr int kYearsSince1900Max = 199;

[[gnu::format(printf, 1, 2)]] std::string format(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    char small[128];
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        out.resize(static_cast<size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, fmt, again);
    }
    va_end(again);
    return out;
}

// The parts of a forecast code M*1000000 + P*1000 + H; no code leaves H
// and the length unset.
struct Forecast {
    int m = 0;
    int p = 0;
    int h = kMissing;
    int length = kMissing;
};

int no_base(int v) {
    return v == kMonthBase || v == kDayBase ? 0 : v;
}

Forecast decode_forecast(int code) {
    Forecast f;
    if (code == kMissing) {
        return f;
    }
    f.m = code / 1000000;
    f.p = no_base(code % 1000000 / 1000);
    f.h = no_base(code % 1000);
    f.length = f.m >= kPeriodModel ? f.p : f.h;
    return f;
}

bool length_shown(int length) {
    return length != 0 && length != kMissing;
}

std::string fhour_text(int length, bool day_flag) {
    if (length > kMonthBase) {
        return format("%d month", length - kMonthBase);
    }
    if (length > kDayBase) {
        return format("%d day", length - kDayBase);
    }
    if (day_flag && length > 0 && length <= kDayStepMax && length % 12 == 0) {
        const int halves = length / 12;
        return halves % 2 == 0 ? format("%d day", halves / 2) : format("%d.5 day", halves / 2);
    }
    if (length > kDayStepMax) {
        if (length % 24 == 0) {
            return format("%d day", length / 24);
        }
        if (length % 24 == 12) {
            return format("%d.5 day", length / 24);
        }
    }
    return length_shown(length) ? format("%d hour", length) : std::string();
}

const char *weekday(int wday) {
    return wday >= 0 && wday <= 6 ? kDayOfWeek[wday] : "";
}

int two_digit_year(int year) {
    return (year < 0 ? 1980 : year) % 100;
}

// A time labelled in local time (universal time plus the zone's offset)
// and the same time in universal time for the bracketed form.
struct Times {
    DateRecord local;
    DateRecord ut;
};

Times break_down(int64_t secs) {
    // Seconds are a 32-bit count; a time past its end wraps as it does.
    const int ut = static_cast<int32_t>(secs);
    const int local = static_cast<int32_t>(secs + DATE_get_tz_off());
    Times t;
    DATE_get_gmdate(&ut, &t.ut);
    DATE_get_gmdate(&local, &t.local);
    return t;
}

enum class Clock {
    kHour,       // "12Z", "1 PM EST"
    kValidHour,  // the same, but "6Z" rather than "06Z" on the 24-hour clock
    kHourMinute, // "1230Z", "12:30 PM EST"
};

// The time part of a label: the 24-hour clock with the zone text, or with
// a zone sign the 12-hour clock, and with a negative sign the universal
// time in brackets after it.
std::string clock_text(const DateRecord &local, const DateRecord &ut, Clock form) {
    const int pm = qmx::date::tz_pm();
    const char *zone = DATE_get_tz_str();
    const int h = local.hour;
    const int m = local.minute;
    const bool minutes = form == Clock::kHourMinute;
    std::string out;
    if (pm == 0) {
        if (minutes) {
            out = format("%2.2d%2.2d%s", h, m, zone);
        } else if (form == Clock::kValidHour) {
            out = format("%d%s", h, zone);
        } else {
            out = format("%2.2d%s", h, zone);
        }
    } else {
        const int h12 = h > 12 ? h - 12 : (h == 0 ? 12 : h);
        const char *half = h >= 12 ? "PM" : "AM";
        out = minutes ? format("%d:%2.2d %s%s", h12, m, half, zone)
                      : format("%d %s%s", h12, half, zone);
    }
    if (pm < 0) {
        out +=
            minutes ? format(" [%2.2d%2.2dZ]", ut.hour, ut.minute) : format(" [%2.2dZ]", ut.hour);
    }
    return out;
}

// The label's view of a record: a negative year as 1980, a month outside
// 1-12 as 1, a day above 31 as 1, an hour above 23 and a minute above 59
// as 0. Unset fields must be tested before this.
DateRecord shown(const DateRecord &d) {
    DateRecord s = d;
    s.year = s.year < 0 ? 1980 : s.year;
    s.month = s.month < 1 || s.month > 12 ? 1 : s.month;
    s.day = s.day > 31 ? 1 : s.day;
    s.hour = s.hour > 23 ? 0 : s.hour;
    s.minute = s.minute > 59 ? 0 : s.minute;
    return s;
}

std::string make_label(DateRecord *d) {
    DateRecord local = *d;
    DateRecord ut = *d;
    if (DATE_get_tz_off() != 0) {
        const Times t = break_down(DATE_num_sec(d));
        local = t.local;
        ut = t.ut;
    }
    const DateRecord s = shown(local);
    const int yy = two_digit_year(s.year);
    if (local.month == kMissing) {
        return format("%2.2d", yy);
    }
    if (local.day == kMissing) {
        return format("%3s %2.2d", DATE_month(s.month), yy);
    }
    const std::string date = format("%2d %3s %2.2d", s.day, DATE_month(s.month), yy);
    if (local.hour == kMissing) {
        return date;
    }
    const Clock form = local.minute == kMissing ? Clock::kHour : Clock::kHourMinute;
    return clock_text(s, shown(ut), form) + " " + date;
}

// The copy of a record that forecast labels convert to seconds: an hour
// above 23, a day outside 1-31, a month outside 1-12 and a negative year
// are made valid; unset hour and minute stay for the caller to test.
DateRecord forecast_copy(const DateRecord &d) {
    DateRecord c = d;
    if (c.hour > 23) {
        c.hour = 0;
    }
    if (c.day < 1 || c.day > 31) {
        c.day = 1;
    }
    if (c.month < 1 || c.month > 12) {
        c.month = 1;
    }
    if (c.year < 0) {
        c.year = 1980;
    }
    return c;
}

// The copy's time in seconds moved by `hours`, broken down for the label.
Times forecast_time(DateRecord c, int hours) {
    if (c.minute == kMissing) {
        c.minute = 0;
    }
    if (c.hour == kMissing) {
        c.hour = 0;
    }
    return break_down(DATE_num_sec(&c) + kSecondsPerHour * hours);
}

std::string valid_time_label(int code, const DateRecord &d) {
    const Forecast f = decode_forecast(code);
    const int hours = f.h == kMissing ? 0 : f.h;
    const Times t = forecast_time(forecast_copy(d), hours);
    const DateRecord &v = t.local;
    const std::string date = format("%3s %2d %3s %2.2d", weekday(v.wday), v.day,
                                    DATE_month(v.month), two_digit_year(v.year));
    if (d.hour == kMissing) {
        return date;
    }
    return clock_text(v, t.ut, Clock::kValidHour) + " " + date;
}

std::string forecast_label(int code, const char *text, const DateRecord &d) {
    const Forecast f = decode_forecast(code);
    const bool hour_unset = d.hour == kMissing;
    std::string out = fhour_text(f.length, hour_unset);
    if (length_shown(f.length)) {
        out += ' ';
    }
    const bool has_text = text != nullptr && *text != '\0';
    if (has_text) {
        out += text;
    }
    DateRecord c = forecast_copy(d);
    if (f.m == 0 && !length_shown(f.length)) {
        out += has_text ? " analysis for " : "Analysis for ";
        return out + make_label(&c);
    }
    const bool analysis = f.p >= 1 && f.h == 0;
    if (!analysis) {
        out += " valid";
    } else if (f.p >= kLongPeriod) {
        out += has_text ? " analysis starting" : "Analysis starting";
    } else {
        out += has_text ? " analysis valid" : "Analysis valid";
    }
    const Times t = forecast_time(c, analysis ? 0 : f.h);
    const DateRecord &v = t.local;
    const char *mon = DATE_month(v.month);
    const int yy = two_digit_year(v.year);
    const std::string clock = clock_text(v, t.ut, Clock::kValidHour);
    if (!analysis) {
        return out + (hour_unset ? format(" %3s %2d %3s %2d", weekday(v.wday), v.day, mon, yy)
                                 : format(" %s %3s %2d %3s %2.2d", clock.c_str(), weekday(v.wday),
                                          v.day, mon, yy));
    }
    return out + (hour_unset ? format(" %2d %3s %2d", v.day, mon, yy)
                             : format(" %s %2d %3s %2.2d", clock.c_str(), v.day, mon, yy));
}

std::string model_name(int model) {
    char name[64];
    MODEL_name(model, name, sizeof name);
    return name;
}

// A two-digit field of a pattern: nothing when unset or outside its range.
std::string two_digits(int v, int lo, int hi) {
    return v >= lo && v <= hi ? format("%2.2d", v) : std::string();
}

// The text after the last `n` characters of `s`, or all of it when it is
// shorter: the label forms are read from the end of a longer label.
const char *last_chars(const char *s, size_t n) {
    const size_t len = std::strlen(s);
    return len > n ? s + (len - n) : s;
}

// One reading of a label; fields the form does not hold stay unset.
struct Read {
    int hour = kMissing;
    int minute = kMissing;
    int second = kMissing;
    int day = kMissing;
    int month = kMissing;
    int year = kMissing;
    char name[4] = {};
};

bool read_label(const char *label, Read &r) {
    if (std::sscanf(label, "%2dZ %2d %3s %2d", &r.hour, &r.day, r.name, &r.year) == 4) {
        return true;
    }
    r = Read{};
    const char *t15 = last_chars(label, 15);
    if (std::sscanf(t15, "%2d%2dZ %2d %3s %2d", &r.hour, &r.minute, &r.day, r.name, &r.year) == 5) {
        // " 930Z": the blank-padded hour read as "93" and "0" above.
        int h = 0;
        int m = 0;
        if (t15[0] == ' ' && std::sscanf(t15, "%1d%2d", &h, &m) == 2) {
            r.hour = h;
            r.minute = m;
        }
        return true;
    }
    r = Read{};
    if (std::sscanf(last_chars(label, 19), "%2d:%2d:%2dZ %2d %3s %2d", &r.hour, &r.minute,
                    &r.second, &r.day, r.name, &r.year) == 6) {
        return true;
    }
    r = Read{};
    if (std::sscanf(last_chars(label, 13), "%2dZ %2d %3s %2d", &r.hour, &r.day, r.name, &r.year) ==
        4) {
        return true;
    }
    r = Read{};
    // Four plain numbers in the order of the other forms: hour, day, then
    // the month as a number where they have its name, and the year.
    if (std::sscanf(label, "%2d %2d %2d %2d", &r.hour, &r.day, &r.month, &r.year) == 4) {
        return true;
    }
    r = Read{};
    return false;
}

int full_year(int year) {
    if (year == kMissing) {
        return year;
    }
    int y = year;
    if (y < kCenturyPivot) {
        y += 2000;
    }
    if (y <= kYearsSince1900Max) {
        y += 1900;
    }
    return y;
}

int put(char *buf, size_t size, const std::string &text) {
    qmx::text::copy_bounded(buf, size, text);
    return 0;
}

} // namespace

namespace qmx::date {

int forecast_length(int fcode) {
    return decode_forecast(fcode).length;
}

} // namespace qmx::date

extern "C" {

int DATE_make_label(DateRecord *d, char *buf, size_t size) {
    if (d == nullptr || buf == nullptr) {
        return -1;
    }
    return put(buf, size, make_label(d));
}

int DATE_make_label_valid_time(int fcode, const DateRecord *d, char *buf, size_t size) {
    if (d == nullptr || buf == nullptr) {
        return -1;
    }
    return put(buf, size, valid_time_label(fcode, *d));
}

char *DATE_fhour_label(char *buf, size_t size, int length, int day_flag) {
    if (buf != nullptr) {
        put(buf, size, fhour_text(length, day_flag != 0));
    }
    return buf;
}

int DATE_make_label_for_time_mod(int fcode, const char *text, const DateRecord *d, char *buf,
                                 size_t size) {
    if (d == nullptr || buf == nullptr) {
        return -1;
    }
    return put(buf, size, forecast_label(fcode, text, *d));
}

int DATE_make_label_for_time(int fcode, int model, const DateRecord *d, char *buf, size_t size) {
    if (d == nullptr || buf == nullptr) {
        return -1;
    }
    return put(buf, size, forecast_label(fcode, model_name(model).c_str(), *d));
}

int DATE_make_label_for(int fcode, int model, const int *secs, char *buf, size_t size) {
    if (buf == nullptr) {
        return -1;
    }
    const std::string name = model_name(model);
    if (secs != nullptr) {
        DateRecord d;
        DATE_get_gmdate(secs, &d);
        return put(buf, size, forecast_label(fcode, name.c_str(), d));
    }
    // No time to label: what the label is of, and whether it is an analysis.
    const Forecast f = decode_forecast(fcode);
    std::string out = fhour_text(f.length, false);
    if (length_shown(f.length)) {
        out += ' ';
    }
    out += name;
    if (f.m == 0 && !length_shown(f.length)) {
        out += name.empty() ? "Analysis" : " analysis";
    }
    put(buf, size, out);
    return -1;
}

int DATE_format_label(char *buf, size_t size, const char *pattern, int fcode, const char *text,
                      const DateRecord *d) {
    if (buf == nullptr || pattern == nullptr) {
        return -1;
    }
    DateRecord r;
    DATE_init(&r);
    if (d != nullptr) {
        r = *d;
    }
    std::string out;
    for (const char *p = pattern; *p != '\0'; ++p) {
        if (*p != '%' || !qmx::text::is_alpha(p[1])) {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case 'F':
            out += fhour_text(qmx::date::forecast_length(fcode), r.hour == kMissing);
            break;
        case 'f':
            out += format("%d", fcode);
            break;
        case 'x':
            out += text != nullptr ? text : "";
            break;
        case 'y':
            out += r.year >= 0 ? format("%2.2d", r.year % 100) : std::string();
            break;
        case 'm':
            out += two_digits(r.month, 1, 12);
            break;
        case 'M':
            out += DATE_month(r.month);
            break;
        case 'd':
            out += two_digits(r.day, 1, 31);
            break;
        case 'h':
            out += two_digits(r.hour, 0, 23);
            break;
        case 'n':
            out += two_digits(r.minute, 0, 59);
            break;
        default:
            break; // an unknown code is dropped with its "%"
        }
    }
    return put(buf, size, out);
}

int DATE_decode_month(const char *text) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    switch (text[0]) {
    case 'F':
    case 'f':
        return 2;
    case 'S':
    case 's':
        return 9;
    case 'O':
    case 'o':
        return 10;
    case 'N':
    case 'n':
        return 11;
    case 'D':
    case 'd':
        return 12;
    default:
        break;
    }
    // J, M and A names differ in their second or third letter, which must
    // be in the first letter's case. Letters past the text's end are never
    // read: the second is tested before the third.
    const bool capital = qmx::text::is_upper(text[0]);
    const auto is = [capital](char c, char upper) {
        return c == (capital ? upper : qmx::text::to_lower(upper));
    };
    const char first = qmx::text::to_upper(text[0]);
    const char second = text[1];
    const char third = second != '\0' ? text[2] : '\0';
    if (first == 'J') {
        if (is(second, 'A')) {
            return 1;
        }
        if (is(third, 'N')) {
            return 6;
        }
        if (is(third, 'L')) {
            return 7;
        }
    } else if (first == 'M') {
        if (is(third, 'R')) {
            return 3;
        }
        if (is(third, 'Y')) {
            return 5;
        }
    } else if (first == 'A') {
        if (is(third, 'R')) {
            return 4;
        }
        if (is(third, 'G')) {
            return 8;
        }
    }
    return 0;
}

int DATE_decode_label(const char *label, DateRecord *d) {
    if (d == nullptr) {
        return -1;
    }
    DATE_init(d);
    if (label == nullptr) {
        return -1;
    }
    Read r;
    if (!read_label(label, r)) {
        return 0;
    }
    d->year = full_year(r.year);
    d->month = r.name[0] != '\0' ? DATE_decode_month(r.name) : r.month;
    d->day = r.day;
    d->hour = r.hour;
    d->minute = r.minute;
    d->second = r.second;
    return 0;
}

} // extern "C"
