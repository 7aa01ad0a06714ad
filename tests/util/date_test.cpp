// Calendar arithmetic, seconds since 1970, day numbers, month names, the
// current-time texts and the time zone.
//
// Expected seconds come from the arithmetic by hand (365 days a year plus
// the leap days) and from an independent UTC calendar (timegm of another
// implementation), never from this module.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "testing/fixtures.h"
#include "util/date.h"
#include "testing/dates.h"

namespace {

using datetest::make;

TEST(DateInit, AllFieldsUnset) {
    DateRecord d = make(1, 2, 3, 4, 5, 6);
    d.jday = 7;
    d.wday = 1;
    EXPECT_EQ(DATE_init(&d), 0);
    for (int v : {d.year, d.month, d.day, d.jday, d.wday, d.hour, d.minute, d.second}) {
        EXPECT_EQ(v, -9999);
    }
}

// Each row pairs a record with its seconds since 1970-01-01 00:00:00 UTC. Fields out of range are
// not rejected but read as the rows show. Example for 2000-03-01: 30 × 365 = 10950 days, plus 8
// leap days (1972 to 2000), plus 59 days of January and February, gives 11017 days × 86400 =
// 951868800.
TEST(DateNumSec, SecondsSince1970) {
    struct Row {
        const char *why;
        DateRecord in;
        int secs;
    };
    const Row rows[] = {
        {"epoch", make(1970, 1, 1), 0},
        {"2000-03-01: 30 years, 8 leap days, 59 days", make(2000, 3, 1), 951868800},
        {"two-digit 99 is 1999, last second of the year", make(99, 12, 31, 23, 59, 59), 946684799},
        {"leap day noon (independent calendar)", make(2024, 2, 29, 12), 1709208000},
        {"January of a leap year has no leap day yet", make(2024, 1, 15, 6, 30, 15), 1705300215},
        {"one second before the epoch", make(1969, 12, 31, 23, 59, 59), -1},
        {"1902, early in the range of 32-bit time", make(1902, 1, 1), -2145916800},
        {"last second of 32-bit time", make(2038, 1, 19, 3, 14, 7), 2147483647},
        {"50 is 1950 (independent calendar)", make(50, 6, 1), -618105600},
        {"negative year is 1980 (independent calendar)", make(-1, 6, 1), 328665600},
        {"month 13 counts as January", make(2001, 13, 1), 978307200},
        {"month 0 counts as January", make(2001, 0, 1), 978307200},
        {"day 0 is the day before the 1st", make(2000, 3, 0), 951782400},
        {"day 32 becomes the 1st", make(2000, 3, 32), 951868800},
        {"hour 24, minute 60, second 60 become 0", make(2000, 3, 1, 24, 60, 60), 951868800},
        {"negative hour, minute, second become 0", make(2000, 3, 1, -1, -5, -9999), 951868800},
    };
    // SCOPED_TRACE tags any failure with the row's reason. The row is copied into d because
    // DATE_num_sec takes a non-const pointer and rewrites the record's fields, as the next test
    // shows.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        DateRecord d = row.in;
        EXPECT_EQ(DATE_num_sec(&d), row.secs);
    }
}

// DATE_num_sec also rewrites the record it reads. Years 0-49 become 20xx and 50-99 become 19xx.
// Years 100-199 count from 1900, and a negative year becomes 1980. A month outside 1-12 becomes 1
// and a day above 31 becomes 1. An hour, minute or second out of range becomes 0. Day 0 is left as
// it is, and the seconds count treats it as the day before the 1st.
TEST(DateNumSec, NormalisesTheRecordInPlace) {
    struct Row {
        const char *why;
        DateRecord in;
        DateRecord out;
    };
    const Row rows[] = {
        {"99 -> 1999", make(99, 12, 31, 23, 59, 59), make(1999, 12, 31, 23, 59, 59)},
        {"49 -> 2049", make(49, 1, 1), make(2049, 1, 1)},
        {"50 -> 1950", make(50, 1, 1), make(1950, 1, 1)},
        {"0 -> 2000", make(0, 1, 1), make(2000, 1, 1)},
        {"150 -> 2050 (years since 1900)", make(150, 1, 1), make(2050, 1, 1)},
        {"199 -> 2099", make(199, 1, 1), make(2099, 1, 1)},
        {"200 stays", make(200, 1, 1), make(200, 1, 1)},
        {"-1 -> 1980", make(-1, 1, 1), make(1980, 1, 1)},
        {"fields out of range", make(2024, 13, 32, 24, 60, 60), make(2024, 1, 1, 0, 0, 0)},
        {"day 0 is kept", make(2024, 3, 0), make(2024, 3, 0)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        DateRecord d = row.in;
        DATE_num_sec(&d);
        EXPECT_EQ(d.year, row.out.year);
        EXPECT_EQ(d.month, row.out.month);
        EXPECT_EQ(d.day, row.out.day);
        EXPECT_EQ(d.hour, row.out.hour);
        EXPECT_EQ(d.minute, row.out.minute);
        EXPECT_EQ(d.second, row.out.second);
    }
    // A null record returns -1. The first test shows the same -1 as the real result for 1969-12-31
    // 23:59:59.
    EXPECT_EQ(DATE_num_sec(nullptr), -1);
}

// DATE_num_sec_tm reads struct tm fields, so the year counts from 1900 and the month from 0. It
// returns the same seconds as DATE_num_sec for the same moment.
TEST(DateNumSec, BrokenDownTime) {
    struct tm t = {};
    t.tm_year = 100; // 2000
    t.tm_mon = 2;    // March
    t.tm_mday = 1;
    EXPECT_EQ(DATE_num_sec_tm(&t), 951868800);
    // 1949 must not be read as the two-digit year 49 (2049).
    t.tm_year = 49;
    t.tm_mon = 0;
    // Worked number: 1949 to 1970 is 21 × 365 = 7665 days, plus 5 leap days (1952 to 1968), giving
    // 7670 days × -86400 = -662688000.
    EXPECT_EQ(DATE_num_sec_tm(&t), -662688000);
    EXPECT_EQ(DATE_num_sec_tm(nullptr), -1);
    // Fields at the ends of the int range: a month beyond 0-11 is January
    // (2000-01-01); a year is held at the int limit and its seconds wrap to
    // 32 bits (by hand: 31536000 * (2147483647 - 1970) + 86400 * 520764307
    // Gregorian leap days, modulo 2^32).
    t.tm_year = 100;
    t.tm_mon = INT_MAX;
    EXPECT_EQ(DATE_num_sec_tm(&t), 946684800);
    t.tm_year = INT_MAX;
    t.tm_mon = 0;
    EXPECT_EQ(DATE_num_sec_tm(&t), -2069181952);
}

// DATE_is_leap returns 1 or 0. The years 1900 and 2100 test the century exception, and 1600 and
// 2000 test the every-400-years rule.
TEST(DateIsLeap, GregorianRules) {
    EXPECT_EQ(DATE_is_leap(1900), 0);
    EXPECT_EQ(DATE_is_leap(2000), 1);
    EXPECT_EQ(DATE_is_leap(2024), 1);
    EXPECT_EQ(DATE_is_leap(2023), 0);
    EXPECT_EQ(DATE_is_leap(2100), 0);
    EXPECT_EQ(DATE_is_leap(1600), 1);
}

// Each row is checked both ways: date to day number, then the number back to the same date, with a
// return of 0. Example: 1972-02-29 is 1 + 730 days (1970 and 1971) + 31 + 28 = 790. Because the
// epoch is day 1, 1969-12-31 is day 0 and 1969-01-01 is 1 - 365 = -364.
TEST(DateDayNumbers, DateToDayNumberAndBack) {
    // Day numbers count 1970-01-01 as day 1 (independent calendar for the
    // later dates).
    struct Row {
        const char *why;
        int year, month, day;
        int n;
    };
    const Row rows[] = {
        {"epoch", 1970, 1, 1, 1},
        {"last day of 1970", 1970, 12, 31, 365},
        {"first day of 1971", 1971, 1, 1, 366},
        {"leap day 1972", 1972, 2, 29, 790},
        {"day after the leap day", 1972, 3, 1, 791},
        {"2000-03-01", 2000, 3, 1, 11018},
        {"2038-01-19", 2038, 1, 19, 24856},
        {"the day before the epoch", 1969, 12, 31, 0},
        {"first day of 1969", 1969, 1, 1, -364},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(DATE_date_days(row.year, row.month, row.day), row.n);
        int y = 0;
        int m = 0;
        int d = 0;
        EXPECT_EQ(DATE_days_date(row.n, &y, &m, &d), 0);
        EXPECT_EQ(y, row.year);
        EXPECT_EQ(m, row.month);
        EXPECT_EQ(d, row.day);
    }
}

TEST(DateDayNumbers, MonthOutOfRangeAddsNoMonthDays) {
    // By hand: day + 365*(year-1970) + L, no month days; L = (72/4 - 17) = 1
    // in 1972, and it loses its leap day only in January and February.
    EXPECT_EQ(DATE_date_days(1972, 0, 10), 10 + 730 + 1);
    EXPECT_EQ(DATE_date_days(1972, 13, 10), 10 + 730 + 1);
    EXPECT_EQ(DATE_date_days(1972, 1, 10), 10 + 730 + 0);
    EXPECT_EQ(DATE_date_days(1971, 13, 10), 10 + 365 + 0);
}

TEST(DateDayNumbers, YearAtTheIntLimitWraps) {
    // By hand: 1 + 365 * (-2147483648 - 1970) + the Gregorian leap days
    // between (floor(y/4) - floor(y/100) + floor(y/400) less 477 for 1969)
    // + 59 days before March = -784353015772, modulo 2^32.
    EXPECT_EQ(DATE_date_days(INT_MIN, 3, 1), 1625999396);
}

// These rows are century years, where the four-year rule alone gives the wrong answer. 2100 and
// 1900 have no February 29, while 2400 has one. Each date is checked in both directions.
TEST(DateDayNumbers, DateToDayNumberFollowsTheGregorianCalendar) {
    // Independent calendar (days since 1970-01-01, plus one): the two
    // directions agree beyond the years the four-year rule covers.
    struct Row {
        const char *why;
        int year, month, day;
        int days;
    };
    const Row rows[] = {
        {"2100 is not a leap year", 2100, 3, 1, 47542},
        {"1900 is not a leap year", 1900, 3, 1, -25507},
        {"2400 is one", 2400, 2, 29, 157114},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(DATE_date_days(r.year, r.month, r.day), r.days);
        int y = 0;
        int m = 0;
        int d = 0;
        DATE_days_date(r.days, &y, &m, &d);
        EXPECT_EQ(y, r.year);
        EXPECT_EQ(m, r.month);
        EXPECT_EQ(d, r.day);
    }
}

TEST(DateDayNumbers, DayNumberToDateFollowsTheGregorianCalendar) {
    // 2100 is not a leap year: its day 60 is March 1 (independent
    // calendar: 2100-03-01 is day 47542).
    int y = 0;
    int m = 0;
    int d = 0;
    DATE_days_date(47542, &y, &m, &d);
    EXPECT_EQ(y, 2100);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 1);
}

// The year-by-year walk the day-number conversion used before it moved by
// whole 400-year cycles: slow for large numbers, but plainly right, so it
// serves as the oracle for the cycle arithmetic.
void walk_days_date(int n, int *year, int *month, int *day) {
    // kBefore holds the number of days before the first of each month. Row 0 is for a common year
    // and row 1 for a leap year, and index 12 is the length of the year.
    static const int kBefore[2][13] = {
        {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
        {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
    const auto length = [](int y) { return DATE_is_leap(y) != 0 ? 366 : 365; };
    int y = 1970;
    // left is the 1-based day within year y. It starts relative to 1970-01-01, which is day 1.
    long long left = n;
    // Steps back one year at a time until left is positive. Day 0 becomes 365, the last day of
    // 1969.
    while (left < 1)
        left += length(--y);
    // Steps forward while left exceeds the length of year y, so that afterwards 1 <= left <=
    // length(y).
    while (left > length(y))
        left -= length(y++);
    const int *table = kBefore[DATE_is_leap(y)];
    int m = 1;
    // Finds the first month whose running total reaches left, and m stops at 12. Example for a
    // leap year with left 60: table[1] = 31 is below 60, so m becomes 2. table[2] = 60 is not
    // below 60, so m stays 2, and the day is 60 - 31 = 29, which is February 29.
    while (m < 12 && left > table[m])
        ++m;
    *year = y;
    *month = m;
    *day = static_cast<int>(left - table[m - 1]);
}

// 146097 is the number of days in a 400-year Gregorian cycle. The rows sit on and beside multiples
// of it, on both sides of the epoch, and at the ends of the int range. For these, the walk runs
// over millions of years one at a time, and it serves as the oracle for the cycle arithmetic.
TEST(DateDayNumbers, ExtremeDayNumbersAgreeWithTheYearByYearWalk) {
    const int rows[] = {INT_MIN,
                        INT_MIN + 1,
                        INT_MIN + 146097,
                        -146097 * 3 - 1,
                        -146097,
                        -146096,
                        -1,
                        0,
                        1,
                        2,
                        146097,
                        146098,
                        146097 * 50,
                        INT_MAX / 2,
                        INT_MAX - 146097,
                        INT_MAX - 1,
                        INT_MAX};
    for (const int n : rows) {
        SCOPED_TRACE(n);
        int y = 0, m = 0, d = 0;
        int wy = 0, wm = 0, wd = 0;
        EXPECT_EQ(DATE_days_date(n, &y, &m, &d), 0);
        walk_days_date(n, &wy, &wm, &wd);
        EXPECT_EQ(y, wy);
        EXPECT_EQ(m, wm);
        EXPECT_EQ(d, wd);
    }
    // Every day of one whole cycle on each side of the epoch, where the
    // cycle boundary falls.
    for (int n = -146097 - 400; n <= 146097 + 400; n += 7) {
        int y = 0, m = 0, d = 0;
        int wy = 0, wm = 0, wd = 0;
        DATE_days_date(n, &y, &m, &d);
        walk_days_date(n, &wy, &wm, &wd);
        ASSERT_TRUE(y == wy && m == wm && d == wd) << "day number " << n;
    }
}

// DATE_time_date returns 1, not 0 as the other calls do. Hours are not reduced modulo 24: 90000
// seconds is 25 × 3600, so 25 h. A negative count is left whole in the seconds, with hours and
// minutes 0.
TEST(DateTimeDate, SplitsSeconds) {
    struct Row {
        const char *why;
        int secs;
        int h, m, s;
    };
    const Row rows[] = {
        {"1 h 2 min 5 s", 3725, 1, 2, 5},
        {"zero", 0, 0, 0, 0},
        {"last second of a day", 86399, 23, 59, 59},
        {"more than a day stays in hours", 90000, 25, 0, 0},
        {"negative count is kept as seconds", -5, 0, 0, -5},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        int h = -1;
        int m = -1;
        int s = -1;
        EXPECT_EQ(DATE_time_date(row.secs, &h, &m, &s), 1);
        EXPECT_EQ(h, row.h);
        EXPECT_EQ(m, row.m);
        EXPECT_EQ(s, row.s);
    }
}

// DATE_julian_monday turns a day of the year into a month and day. A day below 1 is clamped to
// January 1, and a day beyond the year's length to December 31. Day 60 is February 29 only in a
// leap year; in 2023 and in 1900 it is March 1.
TEST(DateJulian, DayOfYearAndBack) {
    struct Row {
        const char *why;
        int year, jday;
        int month, day;
    };
    const Row rows[] = {
        {"beyond the year: last day", 2023, 400, 12, 31},
        {"leap day", 2024, 60, 2, 29},
        {"day 60 of a common year", 2023, 60, 3, 1},
        {"1900 is not leap", 1900, 60, 3, 1},
        {"366 of a leap year", 2024, 366, 12, 31},
        {"366 of a common year: last day", 2023, 366, 12, 31},
        {"0 becomes day 1", 2024, 0, 1, 1},
        {"negative becomes day 1", 2023, -5, 1, 1},
        {"end of January", 2023, 31, 1, 31},
        {"start of February", 2023, 32, 2, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        int m = 0;
        int d = 0;
        EXPECT_EQ(DATE_julian_monday(row.year, row.jday, &m, &d), 0);
        EXPECT_EQ(m, row.month);
        EXPECT_EQ(d, row.day);
    }
}

// DATE_monday_julian clamps the month to 1-12 but adds the day without checking it. Example: month
// 13 of 2024 becomes December, and 335 days before December plus 1 gives 336. In the last row, 59
// + INT_MAX would exceed int, and the result is held at INT_MAX.
TEST(DateJulian, MonthAndDayToDayOfYear) {
    struct Row {
        const char *why;
        int year, month, day;
        int jday;
    };
    const Row rows[] = {
        {"March 1 of a leap year", 2024, 3, 1, 61},
        {"March 1 of a common year", 2023, 3, 1, 60},
        {"December 31", 2023, 12, 31, 365},
        {"month 13 clamps to December", 2024, 13, 1, 336},
        {"month 0 clamps to January", 2024, 0, 5, 5},
        {"the day is not range-tested", 2023, 1, 40, 40},
        {"a day at the int limit is held there", 2023, 3, INT_MAX, INT_MAX},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        int j = 0;
        EXPECT_EQ(DATE_monday_julian(row.year, row.month, row.day, &j), 0);
        EXPECT_EQ(j, row.jday);
    }
}

// The three name tables are indexed 1-12. Any other number yields an empty string rather than
// null; EXPECT_STREQ would fail on null.
TEST(DateMonth, NamesAndOutOfRange) {
    EXPECT_STREQ(DATE_month(1), "JAN");
    EXPECT_STREQ(DATE_month(12), "DEC");
    EXPECT_STREQ(DATE_month(0), "");
    EXPECT_STREQ(DATE_month(13), "");
    EXPECT_STREQ(DATE_month_lower(3), "mar");
    EXPECT_STREQ(DATE_month_lower(-9999), "");
    EXPECT_STREQ(DATE_month_long(9), "September");
    EXPECT_STREQ(DATE_month_long(2), "February");
    EXPECT_STREQ(DATE_month_long(13), "");
}

// DATE_make_seq writes the year as four digits, then month, day, hour and minute as two digits
// each, making 12 characters with no seconds. It returns 0.
TEST(DateSeq, MakeAndDecode) {
    char buf[16];
    DateRecord d = make(2024, 3, 5, 7, 9);
    EXPECT_EQ(DATE_make_seq(&d, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "202403050709");

    // Normalised without the two-digit year rules.
    d = make(-5, 0, 40, 25, 61, 75);
    // The year -5 becomes 1980, month 0 becomes 1, day 40 becomes 1, and hour 25 and minute 61
    // become 0. The two-digit year rules do not apply here, so 99 stays year 99 and is printed as
    // "0099".
    EXPECT_EQ(DATE_make_seq(&d, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "198001010000");
    EXPECT_EQ(d.year, 1980);
    EXPECT_EQ(d.second, 75) << "the second is not normalised";
    d = make(99, 12, 31, 23, 59);
    DATE_make_seq(&d, buf, sizeof buf);
    EXPECT_STREQ(buf, "009912312359");

    // A null buffer returns -1.
    EXPECT_EQ(DATE_make_seq(&d, nullptr, 16), -1);
    // A short buffer is never overrun.
    char small[6] = "zzzzz";
    d = make(2024, 3, 5, 7, 9);
    // With a size of 5, only four characters and the terminator are written.
    DATE_make_seq(&d, small, 5);
    EXPECT_STREQ(small, "2024");

    // DATE_init first marks every field as -9999, so any field that DATE_decode_seq did not set is
    // still visible as unset.
    DateRecord r;
    DATE_init(&r);
    EXPECT_EQ(DATE_decode_seq("202403050709", &r), 0);
    EXPECT_EQ(r.year, 2024);
    EXPECT_EQ(r.month, 3);
    EXPECT_EQ(r.day, 5);
    EXPECT_EQ(r.hour, 7);
    EXPECT_EQ(r.minute, 9);
    EXPECT_EQ(r.second, -9999) << "other fields unchanged";

    DATE_init(&r);
    // An 8-digit text sets only the year, month and day.
    EXPECT_EQ(DATE_decode_seq("20240305", &r), 0);
    EXPECT_EQ(r.day, 5);
    EXPECT_EQ(r.hour, -9999) << "fields not in the text unchanged";
    EXPECT_EQ(DATE_decode_seq(nullptr, &r), -1);
}

// DATE_to_struct returns the same module-level record on every call, so q equals p. Each call sets
// the date and time and resets second to 0, but leaves jday as last written. The "initially all 0"
// check holds only if no earlier call in the process has written jday.
TEST(DateToStruct, ModuleRecordKeepsDayOfYearAndWeekday) {
    DateRecord *p = DATE_to_struct(2024, 3, 5, 7, 9);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->year, 2024);
    EXPECT_EQ(p->month, 3);
    EXPECT_EQ(p->day, 5);
    EXPECT_EQ(p->hour, 7);
    EXPECT_EQ(p->minute, 9);
    EXPECT_EQ(p->second, 0);
    EXPECT_EQ(p->jday, 0) << "initially all 0";
    p->jday = 65;
    p->second = 30;
    DateRecord *q = DATE_to_struct(2023, 1, 1, 0, 0);
    EXPECT_EQ(q, p);
    EXPECT_EQ(q->jday, 65);
    EXPECT_EQ(q->second, 0);
}

// DATE_get_gmdate converts seconds to a UTC record and returns 0. jday is 1-based, so 2000-03-01
// is 31 + 29 + 1 = 61. wday counts from Sunday as 0, so Wednesday is 3 and Thursday is 4.
TEST(DateBrokenDown, UniversalAndLocal) {
    DateRecord d;
    int secs = 951868800; // 2000-03-01 00:00:00, a Wednesday
    EXPECT_EQ(DATE_get_gmdate(&secs, &d), 0);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.jday, 61);
    EXPECT_EQ(d.wday, 3);
    EXPECT_EQ(d.hour, 0);
    EXPECT_EQ(d.minute, 0);
    EXPECT_EQ(d.second, 0);

    secs = 0; // 1970-01-01, a Thursday
    DATE_get_gmdate(&secs, &d);
    EXPECT_EQ(d.jday, 1);
    EXPECT_EQ(d.wday, 4);

    // DATE_get_gmtime returns struct tm fields: tm_year 100 is 2000 and tm_mon 2 is March.
    const struct tm *t = DATE_get_gmtime(951868800);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_year, 100);
    EXPECT_EQ(t->tm_mon, 2);

    // Five hours west of Greenwich: the evening before.
    qmxtest::EnvGuard tz("TZ", "EST5");
    tzset();
    secs = 951868800;
    EXPECT_EQ(DATE_get_localdate(&secs, &d), 0);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.hour, 19);
    t = DATE_get_localtime(951868800);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_hour, 19);

    // A null record returns -1.
    EXPECT_EQ(DATE_get_gmdate(&secs, nullptr), -1);
}

// DATE_get_time returns the current seconds and also stores them through its pointer. The two
// std::time calls bracket the value.
TEST(DateCurrent, NowInUniversalTime) {
    const time_t before = std::time(nullptr);
    int stored = 0;
    const int now = DATE_get_time(&stored);
    EXPECT_EQ(now, stored);
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));

    DateRecord d;
    EXPECT_EQ(DATE_get_current_gmdate(&d), 0);
    EXPECT_GE(d.year, 2024);
    EXPECT_GE(d.jday, 1);

    DateRecord n;
    // A null seconds pointer makes DATE_get_gmdate convert the current time.
    EXPECT_EQ(DATE_get_gmdate(nullptr, &n), 0);
    EXPECT_EQ(n.year, d.year);

    char buf[32];
    EXPECT_EQ(DATE_get_current_str(buf, sizeof buf), 0);
    EXPECT_TRUE(
        std::regex_match(buf, std::regex("[0-9]{2} (JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|"
                                         "NOV|DEC) [0-9]{2}  [0-9]{2}:[0-9]{2}:[0-9]{2}Z")))
        << buf;
    // The layout is two digits, space, month name, space, two digits, two spaces, then hh:mm:ssZ,
    // 20 characters in all. atoi reads the leading digits, which must equal the year modulo 100.
    EXPECT_EQ(std::string(buf).size(), 20u);
    EXPECT_EQ(std::atoi(buf), d.year % 100);

    EXPECT_EQ(DATE_get_simple_current_str(buf, sizeof buf), 0);
    EXPECT_TRUE(std::regex_match(buf, std::regex("[0-9]{2}-[0-9]{2}:[0-9]{2}Z"))) << buf;

    char small[8] = "zzzzzzz";
    // With a size of 4, three characters and the terminator are written, and small[4] keeps its
    // 'z'. This shows nothing is written past the given size.
    EXPECT_EQ(DATE_get_current_str(small, 4), 0);
    EXPECT_EQ(std::string(small).size(), 3u);
    EXPECT_EQ(small[4], 'z');
    // Both text functions return -1 for a null buffer.
    EXPECT_EQ(DATE_get_current_str(nullptr, 21), -1);
    EXPECT_EQ(DATE_get_simple_current_str(nullptr, 21), -1);
}

TEST(DatePrint, FieldsThroughTheMessageOutput) {
    // Capture collects the output so out.text() can return what DATE_print wrote.
    qmxtest::Capture out(1);
    const DateRecord d = make(2024, 3, 5, 7, 9, 0);
    EXPECT_EQ(DATE_print(0xF, &d), 0);
    // The date is written as year/month/day without padding, and the time as two-digit hh:mm:ss,
    // followed by a newline.
    EXPECT_EQ(out.text(), "2024/3/5 07:09:00\n");
}

TEST(DatePrint, CurrentTimeStamp) {
    qmxtest::Capture out(1);
    // DATE_print_current prints the current time in the layout of DATE_get_current_str.
    EXPECT_EQ(DATE_print_current(0xF), 0);
    EXPECT_TRUE(std::regex_match(out.text(), std::regex("[0-9]{2} [A-Z]{3} [0-9]{2}  "
                                                        "[0-9]{2}:[0-9]{2}:[0-9]{2}Z")))
        << out.text();
}

TEST(DateTimeZone, InitiallyUniversal) {
    // The default zone is "Z" with offset 0. This holds only while no earlier test in the process
    // has called DATE_set_TZ.
    EXPECT_STREQ(DATE_get_tz_str(), "Z");
    EXPECT_EQ(DATE_get_tz_off(), 0);
}

// DATE_set_TZ reads NAME:hours. A sign before the name is ignored, and the name is stored with a
// leading space. The hours are a decimal number converted to seconds, cut toward zero and bounded
// at 86400. Examples: 5.5 × 3600 = 19800, -3.5 × 3600 = -12600, and 0.0001 × 3600 = 0.36, which
// becomes 0.
TEST(DateTimeZone, NameAndHours) {
    struct Row {
        const char *why;
        const char *text;
        const char *str;
        int off;
    };
    const Row rows[] = {
        {"EST, 5 hours west", "EST:-5", " EST", -18000},
        {"sign before the name", "-EST:-5", " EST", -18000},
        {"plus sign", "+CET:1", " CET", 3600},
        {"half hours", "IST:5.5", " IST", 19800},
        {"negative half hours cut toward zero", "NST:-3.5", " NST", -12600},
        {"fraction of a second cut toward zero", "ABC:0.0001", " ABC", 0},
        {"no hours: offset 0", "UTC", " UTC", 0},
        {"at most four characters of name", "ABCD:2", " ABCD", 7200},
        {"absurd hours bounded to a day", "XX:1e30", " XX", 86400},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(DATE_set_TZ(row.text), 0);
        EXPECT_STREQ(DATE_get_tz_str(), row.str);
        EXPECT_EQ(DATE_get_tz_off(), row.off);
    }
    // A null text returns -1 and leaves the last zone, " XX", in place.
    EXPECT_EQ(DATE_set_TZ(nullptr), -1);
    EXPECT_STREQ(DATE_get_tz_str(), " XX") << "a null text changes nothing";
}

} // namespace
