// Calendar arithmetic on the date record, seconds since 1970, day numbers,
// the current time, the time zone of local-time labels and the decode
// window of observation times.
#include "util/date.h"
#include "util/date_testing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "console/mess.h"
#include "resource/resrc.h"
#include "util/date_internal.h"
#include "util/date_window_internal.h"
#include "util/files.h"
#include "util/missing_internal.h"
#include "util/text_internal.h"

namespace {

using qmx::kMissing;
constexpr unsigned int kRangeDebug = 0x40000000;

constexpr const char *kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char *kMonthsLc[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr const char *kMonthsLong[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
// Days before each month; the 13th entry is the length of the year.
constexpr int kNumDay[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kNumDayLeap[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr DateRecord kZeroDate = {0, 0, 0, 0, 0, 0, 0, 0};

struct State {
    std::string tz_str = "Z"; // at most 5 characters: " " + zone name
    int tz_off = 0;
    int tz_pm = 0;
    DateRecord file_date = kZeroDate;
    int min_pre = -15;
    int min_post = 10;
    // Seconds since 1970 of the reference and the window's limits; kept
    // in 64 bits so that a wide window near the end of the 32-bit range
    // cannot overflow.
    int64_t base = 0;
    int64_t begin = 0;
    int64_t end = 0;
    DateRecord date = kZeroDate;
    // Result area of DATE_get_gmtime and DATE_get_localtime.
    struct tm tm_area = {};
};
State st;

const int *month_table(int year) {
    return DATE_is_leap(year) != 0 ? kNumDayLeap : kNumDay;
}

constexpr int64_t kDaysPer400Years = 146097; // 400 * 365 + 97 leap days

// a / b rounded towards minus infinity (b > 0).
int64_t floor_div(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && (a < 0));
}

// Leap years in 1..year of the Gregorian calendar (floor division, so that
// the count stays defined for any year).
int64_t gregorian_leaps(int64_t year) {
    return floor_div(year, 4) - floor_div(year, 100) + floor_div(year, 400);
}

// L, the leap days since 1970 before the given month: February 29 counts
// only from March on, so January and February lack their year's own. The
// four-year rule ((year - 1900) / 4 - 17) gives the same from 1901 to 2099;
// the Gregorian count keeps day numbers and seconds right beyond those
// years too, so that they agree with DATE_days_date and DATE_is_leap
// (2100-03-01 is day 47542, not 47543).
int64_t leap_days(int64_t year, int month) {
    int64_t l = gregorian_leaps(year) - gregorian_leaps(1969);
    if ((month == 1 || month == 2) && DATE_is_leap(static_cast<int>(year)) != 0) {
        --l;
    }
    return l;
}

// Month, day, hour and minute clamp of DATE_num_sec and DATE_make_seq; the
// year is left to the callers' own rules, the second to DATE_num_sec.
void normalise_fields(DateRecord *d) {
    if (d->month < 1 || d->month > 12) {
        d->month = 1;
    }
    if (d->day < 0 || d->day > 31) {
        d->day = 1;
    }
    if (d->hour < 0 || d->hour > 23) {
        d->hour = 0;
    }
    if (d->minute < 0 || d->minute > 59) {
        d->minute = 0;
    }
}

void fill_from_tm(const struct tm &t, DateRecord *d) {
    d->year = t.tm_year + 1900;
    d->month = t.tm_mon + 1;
    d->day = t.tm_mday;
    d->jday = t.tm_yday + 1;
    d->wday = t.tm_wday;
    d->hour = t.tm_hour;
    d->minute = t.tm_min;
    d->second = t.tm_sec;
}

int get_date(const int *secs, DateRecord *d, bool local) {
    if (d == nullptr) {
        return -1;
    }
    const time_t t = secs != nullptr ? static_cast<time_t>(*secs) : std::time(nullptr);
    struct tm broken = {};
    const bool ok = local ? localtime_r(&t, &broken) != nullptr : gmtime_r(&t, &broken) != nullptr;
    if (!ok) {
        DATE_init(d);
        return 0;
    }
    fill_from_tm(broken, d);
    return 0;
}

} // namespace

extern "C" {

int DATE_init(DateRecord *d) {
    if (d == nullptr) {
        return -1;
    }
    d->year = kMissing;
    d->month = kMissing;
    d->day = kMissing;
    d->jday = kMissing;
    d->wday = kMissing;
    d->hour = kMissing;
    d->minute = kMissing;
    d->second = kMissing;
    return 0;
}

int DATE_print(unsigned int cls, const DateRecord *d) {
    if (d == nullptr) {
        return -1;
    }
    MESS_print(cls, "%d/%d/%d %2.2d:%2.2d:%2.2d\n", d->year, d->month, d->day, d->hour, d->minute,
               d->second);
    return 0;
}

const char *DATE_month(int month) {
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

const char *DATE_month_lower(int month) {
    return month >= 1 && month <= 12 ? kMonthsLc[month - 1] : "";
}

const char *DATE_month_long(int month) {
    return month >= 1 && month <= 12 ? kMonthsLong[month - 1] : "";
}

int DATE_is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

int DATE_num_sec(DateRecord *d) {
    if (d == nullptr) {
        return -1;
    }
    // Two-digit years: 0-49 are 2000-2049, 50-99 are 1950-1999, and
    // 100-199 count from 1900 (a C library year).
    if (d->year < 0) {
        d->year = 1980;
    } else {
        if (d->year <= 49) {
            d->year += 2000;
        }
        if (d->year <= 199) {
            d->year += 1900;
        }
    }
    normalise_fields(d);
    if (d->second < 0 || d->second > 59) {
        d->second = 0;
    }
    const int64_t year = d->year;
    const int64_t secs = d->second + 60LL * d->minute + 3600LL * d->hour + 86400LL * (d->day - 1) +
                         86400LL * kNumDay[d->month - 1] + 31536000LL * (year - 1970) +
                         86400LL * leap_days(year, d->month);
    // The interface is 32-bit seconds; later times wrap as a 32-bit count
    // does (defined modulo arithmetic, no overflow).
    return static_cast<int32_t>(secs);
}

int DATE_num_sec_tm(const struct tm *t) {
    if (t == nullptr) {
        return -1;
    }
    DateRecord d;
    DATE_init(&d);
    // The four-digit year: a bare tm_year of 0-49 (1900-1949) would
    // otherwise be read as 2000-2049 by the two-digit rules.
    // Fields at the end of the int range are held there, not wrapped (a
    // month outside 0-11 is normalised to January in any case).
    const int64_t year = static_cast<int64_t>(t->tm_year) + 1900;
    d.year = year > INT32_MAX ? INT32_MAX : static_cast<int32_t>(year);
    d.month = t->tm_mon >= 0 && t->tm_mon < 12 ? t->tm_mon + 1 : 0;
    d.day = t->tm_mday;
    d.hour = t->tm_hour;
    d.minute = t->tm_min;
    d.second = t->tm_sec;
    return DATE_num_sec(&d);
}

int DATE_date_days(int year, int month, int day) {
    // No normalisation here: a month outside 2-12 adds no month days, and
    // only January and February lack the leap day of their year.
    const int64_t before = month >= 2 && month <= 12 ? kNumDay[month - 1] : 0;
    const int64_t n =
        day + 365LL * (static_cast<int64_t>(year) - 1970) + leap_days(year, month) + before;
    return static_cast<int32_t>(n);
}

int DATE_days_date(int n, int *year, int *month, int *day) {
    // The Gregorian calendar repeats every 400 years, which hold exactly
    // 146097 days: whole cycles move the day number into the 400 years
    // that begin with 1970, so the walk below takes at most 400 steps
    // whatever the number (day 1 is 1970-01-01, 0 and below lie before it).
    const int64_t cycles = floor_div(static_cast<int64_t>(n) - 1, kDaysPer400Years);
    int64_t left = static_cast<int64_t>(n) - cycles * kDaysPer400Years; // 1 to 146097
    int y = 1970 + static_cast<int>(cycles) * 400;
    while (left > (DATE_is_leap(y) != 0 ? 366 : 365)) {
        left -= DATE_is_leap(y) != 0 ? 366 : 365;
        ++y;
    }
    const int *table = month_table(y);
    int m = 1;
    while (m < 12 && left > table[m]) {
        ++m;
    }
    if (year != nullptr) {
        *year = y;
    }
    if (month != nullptr) {
        *month = m;
    }
    if (day != nullptr) {
        *day = static_cast<int>(left - table[m - 1]);
    }
    return 0;
}

int DATE_time_date(int secs, int *hours, int *minutes, int *seconds) {
    int h = 0;
    int m = 0;
    int s = secs;
    if (secs >= 0) {
        h = secs / 3600;
        m = secs % 3600 / 60;
        s = secs % 60;
    }
    if (hours != nullptr) {
        *hours = h;
    }
    if (minutes != nullptr) {
        *minutes = m;
    }
    if (seconds != nullptr) {
        *seconds = s;
    }
    return 1;
}

int DATE_get_time(int *secs) {
    const int now = static_cast<int32_t>(std::time(nullptr));
    if (secs != nullptr) {
        *secs = now;
    }
    return now;
}

struct tm *DATE_get_gmtime(int secs) {
    const time_t t = secs;
    return gmtime_r(&t, &st.tm_area);
}

struct tm *DATE_get_localtime(int secs) {
    const time_t t = secs;
    return localtime_r(&t, &st.tm_area);
}

DateRecord *DATE_to_struct(int year, int month, int day, int hour, int minute) {
    st.date.year = year;
    st.date.month = month;
    st.date.day = day;
    st.date.hour = hour;
    st.date.minute = minute;
    st.date.second = 0;
    return &st.date;
}

int DATE_get_gmdate(const int *secs, DateRecord *d) {
    return get_date(secs, d, false);
}

int DATE_get_localdate(const int *secs, DateRecord *d) {
    return get_date(secs, d, true);
}

int DATE_get_current_gmdate(DateRecord *d) {
    return get_date(nullptr, d, false);
}

int DATE_get_current_str(char *buf, size_t size) {
    if (buf == nullptr) {
        return -1;
    }
    DateRecord d;
    DATE_get_current_gmdate(&d);
    std::snprintf(buf, size, "%2.2d %s %2.2d  %2.2d:%2.2d:%2.2dZ", d.year % 100,
                  DATE_month(d.month), d.day, d.hour, d.minute, d.second);
    return 0;
}

int DATE_get_simple_current_str(char *buf, size_t size) {
    if (buf == nullptr) {
        return -1;
    }
    DateRecord d;
    DATE_get_current_gmdate(&d);
    std::snprintf(buf, size, "%2.2d-%2.2d:%2.2dZ", d.day, d.hour, d.minute);
    return 0;
}

int DATE_print_current(unsigned int cls) {
    char buf[32];
    DATE_get_current_str(buf, sizeof buf);
    MESS_print(cls, "%s", buf);
    return 0;
}

int DATE_set_TZ(const char *zone) {
    if (zone == nullptr) {
        return -1;
    }
    const char *p = zone;
    if (*p == '-') {
        st.tz_pm = -1;
        ++p;
    } else if (*p == '+') {
        st.tz_pm = 1;
        ++p;
    }
    // "NAME[:HOURS]": a name of at most four characters up to the colon,
    // then the offset in hours (as the scan format "%4[^:]:%f" reads them).
    const std::string_view rest = p;
    const size_t name_len = std::min<size_t>(rest.find(':'), 4);
    const std::string_view name = rest.substr(0, name_len);
    double h = 0.0;
    if (!name.empty() && name_len < rest.size() && rest[name_len] == ':') {
        const auto hours = qmx::text::scan_float(rest.substr(name_len + 1));
        if (hours.ok()) {
            h = static_cast<double>(hours.value);
        }
    }
    st.tz_str = std::string(" ") + std::string(name);
    // No real zone lies more than a day from Greenwich; the bound also
    // keeps the conversion to whole seconds defined.
    if (!std::isfinite(h)) {
        h = 0.0;
    }
    if (h > 24.0) {
        h = 24.0;
    }
    if (h < -24.0) {
        h = -24.0;
    }
    st.tz_off = static_cast<int>(std::trunc(h * 3600.0));
    return 0;
}

int DATE_get_tz_off(void) {
    return st.tz_off;
}

const char *DATE_get_tz_str(void) {
    return st.tz_str.c_str();
}

int DATE_julian_monday(int year, int jday, int *month, int *day) {
    const int *table = month_table(year);
    int j = jday;
    if (j <= 0) {
        j = 1;
    }
    if (j > table[12]) {
        j = table[12];
    }
    int m = 1;
    while (m < 12 && j > table[m]) {
        ++m;
    }
    if (month != nullptr) {
        *month = m;
    }
    if (day != nullptr) {
        *day = j - table[m - 1];
    }
    return 0;
}

int DATE_monday_julian(int year, int month, int day, int *jday) {
    if (jday == nullptr) {
        return -1;
    }
    int m = month;
    if (m < 1) {
        m = 1;
    }
    if (m > 12) {
        m = 12;
    }
    // A day near the end of the int range is held there instead of wrapping.
    const int64_t j = static_cast<int64_t>(month_table(year)[m - 1]) + day;
    *jday = j > INT32_MAX ? INT32_MAX : static_cast<int>(j);
    return 0;
}

int DATE_make_seq(DateRecord *d, char *buf, size_t size) {
    if (buf == nullptr || d == nullptr) {
        return -1;
    }
    if (d->year < 0) {
        d->year = 1980;
    }
    normalise_fields(d);
    std::snprintf(buf, size, "%4.4d%2.2d%2.2d%2.2d%2.2d", d->year, d->month, d->day, d->hour,
                  d->minute);
    return 0;
}

int DATE_decode_seq(const char *text, DateRecord *d) {
    if (text == nullptr || d == nullptr) {
        return -1;
    }
    int v[5] = {};
    const int n =
        qmx::text::scan_ints(text, "%4d%2d%2d%2d%2d", {&v[0], &v[1], &v[2], &v[3], &v[4]});
    int32_t *fields[5] = {&d->year, &d->month, &d->day, &d->hour, &d->minute};
    for (int i = 0; i < n && i < 5; ++i) {
        *fields[i] = v[i];
    }
    return 0;
}

int DATE_set_datim(const DateRecord *d) {
    if (d == nullptr) {
        return -1;
    }
    qmx::date::WindowRequest req;
    req.date = *d;
    DATE_init(&req.selected);
    FILE_get_time(&req.selected);
    const char *text = RES_get("decode_hour");
    req.decode_hour = text != nullptr ? text : "";
    req.min_pre = st.min_pre;
    req.min_post = st.min_post;
    const qmx::date::WindowSetting set = qmx::date::set_window(req);
    for (const std::string &line : set.messages) {
        MESS_print(MESS_MESS, "%s", line.c_str());
    }
    st.file_date = set.window.reference;
    st.min_pre = set.window.min_pre;
    st.min_post = set.window.min_post;
    st.base = set.window.base;
    st.begin = set.window.begin;
    st.end = set.window.end;
    return 0;
}

int DATE_get_datim(DateRecord *d) {
    if (d == nullptr) {
        return -1;
    }
    *d = st.file_date;
    return 0;
}

int DATE_set_range(int pre_minutes, int post_minutes) {
    st.min_pre = pre_minutes;
    st.min_post = post_minutes;
    return 0;
}

int DATE_chk_range(int hhmm) {
    const qmx::date::Window w{st.file_date, st.min_pre, st.min_post, st.base, st.begin, st.end};
    const qmx::date::RangeCheck c = qmx::date::check_range(w, hhmm);
    if (!c.trace.empty()) {
        MESS_print(kRangeDebug, "%s", c.trace.c_str());
    }
    return c.result;
}

} // extern "C"

namespace qmx::date {

int tz_pm() {
    return st.tz_pm;
}

} // namespace qmx::date

namespace qmx::testing {

void reset_date() {
    st = State{};
}

} // namespace qmx::testing
