// Date labels: labels of date records at their precision, valid-time and
// forecast labels, forecast lengths, pattern labels, month names and labels
// read back, in universal time and under the time-zone forms (local offset,
// 12-hour clock, universal time in brackets).
//
// Expected texts are written by hand from the label formats ("%2.2d%s",
// "%s %2d %3s %2.2d", ...); weekdays and seconds since 1970 come from an
// independent calendar (Python's datetime and calendar.timegm).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "util/date.h"
#include "testing/dates.h"
#include "util/model.h"

namespace {

// DATE_decode_label fills fields with this value, as the checks below expect.
constexpr int kU = -9999; // an unset field

// A record with the fields from the last one given on unset.
DateRecord rec(int year, int month = kU, int day = kU, int hour = kU, int minute = kU,
               int second = kU) {
    // For example, rec(2024, 3) is March 2024 with day, hour, minute and second unset.
    return datetest::make(year, month, day, hour, minute, second);
}

// The record is taken by value because DATE_make_label can rewrite the fields it is given, as
// OffsetNormalisesTheCallersRecord shows. The same row can then be used again.
std::string label(DateRecord d) {
    char buf[128];
    EXPECT_EQ(DATE_make_label(&d, buf, sizeof buf), 0);
    return buf;
}

// Each helper fails the current test if the call does not return 0, and hands the label back as a
// string.
std::string valid(int fcode, const DateRecord &d) {
    char buf[128];
    EXPECT_EQ(DATE_make_label_valid_time(fcode, &d, buf, sizeof buf), 0);
    return buf;
}

std::string forecast(int fcode, const char *text, const DateRecord &d) {
    char buf[128];
    EXPECT_EQ(DATE_make_label_for_time_mod(fcode, text, &d, buf, sizeof buf), 0);
    return buf;
}

struct LabelRow {
    const char *why;
    DateRecord in;
    const char *out;
};

void check_labels(const std::vector<LabelRow> &rows) {
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(label(row.in), row.out);
    }
}

// The label stops before the first unset field, even when later fields are set. Out-of-range
// fields do not fail the call. The rows pin what each one shows instead: a negative year shows as
// 80, month 13 as JAN, day 40 as 1, hour 24 as 00 and minute 75 as 00.
TEST(DateMakeLabel, PrecisionFollowsTheFirstUnsetField) {
    check_labels({
        {"year alone", rec(2024), "24"},
        {"year and month", rec(2024, 3), "MAR 24"},
        {"a date", rec(2024, 3, 5), " 5 MAR 24"},
        {"date and hour", rec(2024, 3, 5, 12), "12Z  5 MAR 24"},
        {"date, hour and minute", rec(2024, 3, 5, 12, 30), "1230Z  5 MAR 24"},
        {"the year keeps two digits", rec(2005), "05"},
        {"an unset month hides the day that follows", rec(2024, kU, 5, 12), "24"},
        {"an unset day hides the hour", rec(2024, 3, kU, 12, 30), "MAR 24"},
        {"a negative year is 1980", rec(-5, 3), "MAR 80"},
        {"month 13 shows as JAN", rec(2024, 13, 5), " 5 JAN 24"},
        {"day 40 shows as 1", rec(2024, 3, 40), " 1 MAR 24"},
        {"hour 24 shows as 00", rec(2024, 3, 5, 24), "00Z  5 MAR 24"},
        {"minute 75 shows as 00", rec(2024, 3, 5, 7, 75), "0700Z  5 MAR 24"},
    });
}

// The zone is module state. The shared test main resets every module before each test, so a zone
// set here never reaches the next test. On this clock minutes appear only when set, and hours 0
// and 12 become 12 AM and 12 PM.
TEST(DateMakeLabel, TwelveHourClockWithZoneName) {
    ASSERT_EQ(DATE_set_TZ("+EST"), 0); // sign 1, no offset
    check_labels({
        {"afternoon", rec(2024, 3, 5, 13), "1 PM EST  5 MAR 24"},
        {"midnight", rec(2024, 3, 5, 0), "12 AM EST  5 MAR 24"},
        {"noon", rec(2024, 3, 5, 12), "12 PM EST  5 MAR 24"},
        {"morning", rec(2024, 3, 5, 9), "9 AM EST  5 MAR 24"},
        {"with minutes", rec(2024, 3, 5, 13, 5), "1:05 PM EST  5 MAR 24"},
        {"half past midnight", rec(2024, 3, 5, 0, 30), "12:30 AM EST  5 MAR 24"},
        {"no hour: no clock", rec(2024, 3, 5), " 5 MAR 24"},
    });
}

// With no sign the 24-hour clock keeps two digits ("07") and shows the zone name in place of Z.
TEST(DateMakeLabel, TwentyFourHourClockWithZoneName) {
    ASSERT_EQ(DATE_set_TZ("GMT"), 0); // no sign, no offset
    check_labels({{"hour", rec(2024, 3, 5, 7), "07 GMT  5 MAR 24"},
                  {"hour and minute", rec(2024, 3, 5, 7, 5), "0705 GMT  5 MAR 24"}});
}

// The number after the colon is an hour offset, and both time and date move with it. For example,
// 23:30 UTC plus 1 is 00:30 on the next day, so 6 MAR. A month alone counts from midnight of the
// 1st, so 00:00 plus 1 gives 0100. Minutes are always shown.
TEST(DateMakeLabel, OffsetLabelsLocalTimeWithMinutes) {
    ASSERT_EQ(DATE_set_TZ("CET:1"), 0);
    check_labels({
        {"noon UTC is 13 CET", rec(2024, 3, 5, 12), "1300 CET  5 MAR 24"},
        {"late evening crosses midnight", rec(2024, 3, 5, 23, 30), "0030 CET  6 MAR 24"},
        {"a month alone is its first midnight", rec(2024, 3), "0100 CET  1 MAR 24"},
    });
}

// A leading '-' gives the 12-hour clock plus universal time in brackets. 13 UTC with offset -5 is
// 08:00, and 02:15 UTC is 21:15 on the evening before. With an offset, minutes appear even when
// zero; with none, as for -UTC, the hour alone is shown.
TEST(DateMakeLabel, NegativeSignAddsUniversalTimeInBrackets) {
    ASSERT_EQ(DATE_set_TZ("-EST:-5"), 0);
    check_labels({
        {"13 UTC is 8 AM EST", rec(2024, 3, 5, 13), "8:00 AM EST [1300Z]  5 MAR 24"},
        {"02 UTC is the evening before", rec(2024, 3, 5, 2, 15), "9:15 PM EST [0215Z]  4 MAR 24"},
    });
    ASSERT_EQ(DATE_set_TZ("-UTC"), 0); // brackets without an offset
    check_labels({{"hour", rec(2024, 3, 5, 18), "6 PM UTC [18Z]  5 MAR 24"}});
}

// Under an offset the label works on the caller's own record. Year 24 comes back as 2024, and the
// unset minute and second come back as 0.
TEST(DateMakeLabel, OffsetNormalisesTheCallersRecord) {
    ASSERT_EQ(DATE_set_TZ("CET:1"), 0);
    DateRecord d = rec(24, 3, 5, 12);
    char buf[64];
    ASSERT_EQ(DATE_make_label(&d, buf, sizeof buf), 0);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.minute, 0);
    EXPECT_EQ(d.second, 0);
}

// The full label would be "1230Z  5 MAR 24". A 6-byte buffer keeps 5 characters and the
// terminator, and the call still returns 0. A null buffer or record returns -1.
TEST(DateMakeLabel, BufferIsBoundedAndNullRefused) {
    DateRecord d = rec(2024, 3, 5, 12, 30);
    char buf[6] = "xxxxx";
    EXPECT_EQ(DATE_make_label(&d, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "1230Z") << "cut at size-1";
    EXPECT_EQ(DATE_make_label(&d, nullptr, 10), -1);
    EXPECT_EQ(DATE_make_label(nullptr, buf, sizeof buf), -1);
    EXPECT_EQ(DATE_make_label_valid_time(12, &d, nullptr, 10), -1);
    EXPECT_EQ(DATE_make_label_for_time_mod(12, "x", nullptr, buf, sizeof buf), -1);
}

// The forecast hours are added to the record's time, and a weekday is added to the label. The hour
// has no leading zero here, unlike DATE_make_label. For example, 2023-12-31 18Z plus 12 gives 06Z
// on MON 1 JAN 24. With the hour unset, hours count from midnight and only the date is written.
TEST(DateValidTime, RecordPlusForecastHoursWithWeekday) {
    struct Row {
        const char *why;
        int fcode;
        DateRecord in;
        const char *out;
    };
    const Row rows[] = {
        {"12 hours after midnight", 12, rec(2024, 3, 5, 0), "12Z TUE  5 MAR 24"},
        {"24-hour clock without a leading zero", 6, rec(2024, 3, 5, 0), "6Z TUE  5 MAR 24"},
        {"into the next day", 36, rec(2024, 3, 5, 0), "12Z WED  6 MAR 24"},
        {"into the new year", 12, rec(2023, 12, 31, 18), "6Z MON  1 JAN 24"},
        {"onto the leap day", 24, rec(2024, 2, 28, 12), "12Z THU 29 FEB 24"},
        {"no code is no hours", kU, rec(2024, 3, 5, 0), "0Z TUE  5 MAR 24"},
        {"H of 900 is no hours", 900, rec(2024, 3, 5, 0), "0Z TUE  5 MAR 24"},
        {"H is the code modulo 1000", 1006, rec(2024, 3, 5, 0), "6Z TUE  5 MAR 24"},
        {"unset hour: date only, hours from midnight", 12, rec(2024, 3, 5), "TUE  5 MAR 24"},
        {"unset hour, 36 hours", 36, rec(2024, 3, 5), "WED  6 MAR 24"},
        {"day 0 counts as the 1st", 0, rec(2024, 3, 0, 6), "6Z FRI  1 MAR 24"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(valid(row.fcode, row.in), row.out);
    }
}

TEST(DateValidTime, LocalTimeAndBrackets) {
    // The bracketed universal hour keeps two digits (12Z, 02Z), while the local hour does not. For
    // example, 0 plus 12 at offset -5 is 7 AM.
    ASSERT_EQ(DATE_set_TZ("-EST:-5"), 0);
    EXPECT_EQ(valid(12, rec(2024, 3, 5, 0)), "7 AM EST [12Z] TUE  5 MAR 24");
    EXPECT_EQ(valid(0, rec(2024, 3, 5, 2)), "9 PM EST [02Z] MON  4 MAR 24");
    // A zone without a sign keeps the sign set before.
    ASSERT_EQ(DATE_set_TZ("CET:1"), 0);
    EXPECT_EQ(valid(12, rec(2024, 3, 5, 0)), "1 PM CET [12Z] TUE  5 MAR 24");
}

// No sign is set in this test, so the label uses the 24-hour clock with no leading zero, no
// minutes and no brackets. 0 plus 23 plus 1 reaches 0 on WED 6 MAR.
TEST(DateValidTime, LocalTimeOnTheTwentyFourHourClock) {
    ASSERT_EQ(DATE_set_TZ("CET:1"), 0);
    EXPECT_EQ(valid(12, rec(2024, 3, 5, 0)), "13 CET TUE  5 MAR 24");
    EXPECT_EQ(valid(23, rec(2024, 3, 5, 0)), "0 CET WED  6 MAR 24");
}

// With day_flag 1, lengths of 24 hours or more that are whole or half days are written in days (36
// gives 1.5 day), and shorter ones in hours. With flag 0 the rows show days only from 72 on, and
// 90 stays in hours. Codes 905, 803 and 901 give months or days from their last digits, whatever
// the flag. 0 and kU give an empty string.
TEST(DateFhourLabel, LengthsAsText) {
    struct Row {
        int length;
        int day_flag;
        const char *out;
    };
    const Row rows[] = {
        {12, 1, "0.5 day"},
        {24, 1, "1 day"},
        {36, 1, "1.5 day"},
        {48, 1, "2 day"},
        {60, 1, "2.5 day"},
        {84, 1, "3.5 day"},
        {96, 1, "4 day"},
        {6, 1, "6 hour"},
        {18, 1, "18 hour"},
        {0, 1, ""},
        {kU, 1, ""},
        {905, 0, "5 month"},
        {803, 0, "3 day"},
        {12, 0, "12 hour"},
        {48, 0, "48 hour"},
        {72, 0, "3 day"},
        {84, 0, "3.5 day"},
        {90, 0, "90 hour"},
        {-6, 0, "-6 hour"},
        {901, 1, "1 month"},
        {0, 0, ""},
        {kU, 0, ""},
        {1812, 0, "912 month"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.length << " flag " << row.day_flag);
        char buf[32] = "junk";
        // The return value is buf itself. The "junk" start shows the buffer is overwritten even
        // when the label is empty.
        EXPECT_EQ(DATE_fhour_label(buf, sizeof buf, row.length, row.day_flag), buf);
        EXPECT_STREQ(buf, row.out);
    }
    // A 4-byte buffer keeps 3 characters, so "5 month" becomes "5 m". A null buffer returns null.
    char small[4];
    DATE_fhour_label(small, sizeof small, 905, 0);
    EXPECT_STREQ(small, "5 m");
    EXPECT_EQ(DATE_fhour_label(nullptr, 8, 12, 0), nullptr);
}

// The rows read the code in three parts. H is the last three digits (the hours), P is the three
// before, and M is what lies above. So 6012006 is M 6, P 12, H 6. Codes below 1000 give "valid"
// with H hours, and H of 0 or 900 gives an analysis. A period with H 0 is an analysis valid at the
// record's time. M 6 puts P in front as the length. P 905 gives "analysis starting". A null or
// empty text capitalises "Analysis".
TEST(DateForecastLabel, PhrasesByCode) {
    struct Row {
        const char *why;
        int fcode;
        const char *text;
        DateRecord in;
        const char *out;
    };
    const DateRecord midnight = rec(2024, 3, 5, 0);
    const DateRecord noon = rec(2024, 3, 5, 12);
    const DateRecord day = rec(2024, 3, 5);
    const Row rows[] = {
        {"forecast", 12, "GFS", midnight, "12 hour GFS valid 12Z TUE  5 MAR 24"},
        {"forecast without a text: the blank after the length stays", 12, nullptr, midnight,
         "12 hour  valid 12Z TUE  5 MAR 24"},
        {"forecast, hour unset: days and date only", 24, "NAM", day,
         "1 day NAM valid WED  6 MAR 24"},
        {"analysis", 0, "GFS", noon, "GFS analysis for 12Z  5 MAR 24"},
        {"analysis without a text", 0, nullptr, noon, "Analysis for 12Z  5 MAR 24"},
        {"an empty text counts as none", kU, "", noon, "Analysis for 12Z  5 MAR 24"},
        {"analysis of a day", 0, "GFS", day, "GFS analysis for  5 MAR 24"},
        {"H of 900 is an analysis", 900, "GFS", noon, "GFS analysis for 12Z  5 MAR 24"},
        {"period with H 0: analysis valid at the record's time", 1012000, "GFS", noon,
         "GFS analysis valid 12Z  5 MAR 24"},
        {"the same without a text", 1012000, nullptr, noon, "Analysis valid 12Z  5 MAR 24"},
        {"the same, hour unset", 1012000, "GFS", day, "GFS analysis valid  5 MAR 24"},
        {"M of 6 shows P as the length", 6012000, "GFS", noon,
         "12 hour GFS analysis valid 12Z  5 MAR 24"},
        {"M of 6 with H: valid H hours later", 6012006, "GFS", noon,
         "12 hour GFS valid 18Z TUE  5 MAR 24"},
        {"P with H below M 6: H is the length", 1006, "GFS", noon,
         "6 hour GFS valid 18Z TUE  5 MAR 24"},
        {"long period: analysis starting", 1905000, "GFS", rec(2024, 3, 1, 0),
         "GFS analysis starting 0Z  1 MAR 24"},
        {"long period without a text", 1905000, nullptr, rec(2024, 3, 1, 0),
         "Analysis starting 0Z  1 MAR 24"},
        {"a monthly length", 6905000, "CFS", rec(2024, 3, 1, 0),
         "5 month CFS analysis starting 0Z  1 MAR 24"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(forecast(row.fcode, row.text, row.in), row.out);
    }
}

TEST(DateForecastLabel, TwelveHourClock) {
    // Valid times use the 12-hour clock too. 0 plus 12 is 12 PM.
    ASSERT_EQ(DATE_set_TZ("+EST"), 0);
    EXPECT_EQ(forecast(12, "GFS", rec(2024, 3, 5, 0)), "12 hour GFS valid 12 PM EST TUE  5 MAR 24");
    EXPECT_EQ(forecast(0, "GFS", rec(2024, 3, 5, 13)), "GFS analysis for 1 PM EST  5 MAR 24");
}

// In place of a text, this call takes a model number and writes the same names MODEL_name gives.
// An unknown number is written as "model 5", and kU writes no name at all. The analysis hour here
// keeps two digits ("00Z").
TEST(DateForecastLabel, ModelNameAsText) {
    struct Row {
        const char *why;
        int fcode;
        int model;
        const char *out;
    };
    const Row rows[] = {
        {"GFS (96)", 12, 96, "12 hour GFS valid 12Z TUE  5 MAR 24"},
        {"NAM (84)", 12, 84, "12 hour NAM valid 12Z TUE  5 MAR 24"},
        {"no model", 0, kU, "Analysis for 00Z  5 MAR 24"},
        {"unknown model", 0, 5, "model 5 analysis for 00Z  5 MAR 24"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const DateRecord d = rec(2024, 3, 5, 0);
        char buf[128];
        ASSERT_EQ(DATE_make_label_for_time(row.fcode, row.model, &d, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, row.out);
    }
}

// The time is passed as seconds since 1970 through a pointer. With a time, the analysis shows
// minutes ("1200Z"), and 12 hours after noon is 0Z on WED 6 MAR. A null pointer returns -1 but
// still writes the length and model part, and nothing more.
TEST(DateForecastLabel, TimeInSeconds) {
    struct Row {
        const char *why;
        int fcode;
        int model;
        bool with_time;
        int result;
        const char *out;
    };
    const Row rows[] = {
        {"analysis at a full time", 0, 96, true, 0, "GFS analysis for 1200Z  5 MAR 24"},
        {"forecast", 12, 96, true, 0, "12 hour GFS valid 0Z WED  6 MAR 24"},
        {"no time: analysis", 0, 96, false, -1, "GFS analysis"},
        {"no time, no model", 0, kU, false, -1, "Analysis"},
        {"no time: forecast length and model", 12, 96, false, -1, "12 hour GFS"},
    };
    const int secs = 1709640000; // 2024-03-05 12:00:00 UTC
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        char buf[128];
        EXPECT_EQ(DATE_make_label_for(row.fcode, row.model, row.with_time ? &secs : nullptr, buf,
                                      sizeof buf),
                  row.result);
        EXPECT_STREQ(buf, row.out);
    }
    EXPECT_EQ(DATE_make_label_for(0, 96, &secs, nullptr, 8), -1);
}

// The return is 1 for a number in the table and 0 otherwise. Unknown numbers, negative ones
// included, are written as "model N", while 0 and kU write an empty string.
TEST(ModelName, KnownNumbersAndFallback) {
    struct Row {
        int model;
        int result;
        const char *out;
    };
    const Row rows[] = {{39, 1, "NGM"}, {77, 1, "AVN"}, {83, 1, "ETA"},    {84, 1, "NAM"},
                        {86, 1, "RUC"}, {96, 1, "GFS"}, {105, 1, "RUC"},   {140, 1, "NARR"},
                        {kU, 0, ""},    {0, 0, ""},     {5, 0, "model 5"}, {-3, 0, "model -3"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.model);
        char buf[16] = "junk";
        EXPECT_EQ(MODEL_name(row.model, buf, sizeof buf), row.result);
        EXPECT_STREQ(buf, row.out);
    }
    // Output is cut to size-1: "NARR" becomes "NAR", and "model 1234567" becomes "mod". The return
    // value still tells known from unknown, and a null buffer gives -1.
    char small[4];
    EXPECT_EQ(MODEL_name(140, small, sizeof small), 1);
    EXPECT_STREQ(small, "NAR");
    EXPECT_EQ(MODEL_name(1234567, small, sizeof small), 0);
    EXPECT_STREQ(small, "mod");
    EXPECT_EQ(MODEL_name(96, nullptr, 4), -1);
}

TEST(DateFormatLabel, PatternCodes) {
    struct Row {
        const char *why;
        const char *pattern;
        int fcode;
        const char *text;
        DateRecord in;
        const char *out;
    };
    const DateRecord full = rec(2024, 3, 5, 12, 30);
    // %F is the length text, %x the given text, %f the code itself, and %M the month name. %y, %m,
    // %d, %h and %n write two digits each. Unset or out-of-range fields write nothing. An unknown
    // letter code is dropped along with its '%', while a '%' before a non-letter stays.
    const Row rows[] = {
        {"every code", "%F %x %y%m%d %h%nZ", 12, "GFS", full, "12 hour GFS 240305 1230Z"},
        {"%f is the code itself, %M the month name", "%f|%M", 6012000, nullptr, full,
         "6012000|MAR"},
        {"%F reads days when the hour is unset", "%F", 24, nullptr, rec(2024, 3, 5), "1 day"},
        {"%F reads the length from the code", "%F", 6012000, nullptr, full, "12 hour"},
        {"unset hour and minute write nothing", "[%h:%n] %d %M", 0, nullptr, rec(2024, 3, 5),
         "[:] 05 MAR"},
        {"out-of-range month writes nothing", "<%m%M>", 0, nullptr, rec(2024, 13, 5), "<>"},
        {"unset year writes nothing", "<%y>", 0, nullptr, rec(kU, 3, 5), "<>"},
        {"year modulo 100", "%y", 0, nullptr, rec(1999, 3, 5), "99"},
        {"unknown code dropped", "a%Qb", 0, nullptr, full, "ab"},
        {"no text for %x", "a%xb", 0, nullptr, full, "ab"},
        {"a % before a non-letter is kept", "100%_%", 0, nullptr, full, "100%_%"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        char buf[64];
        ASSERT_EQ(DATE_format_label(buf, sizeof buf, row.pattern, row.fcode, row.text, &row.in), 0);
        EXPECT_STREQ(buf, row.out);
    }
}

// A null buffer or pattern gives -1, but a null record is read as all unset. In a 5-byte buffer,
// "abcdefgh" is cut to 4 characters and the terminator.
TEST(DateFormatLabel, NullArgumentsAndCut) {
    char buf[5];
    const DateRecord d = rec(2024, 3, 5);
    EXPECT_EQ(DATE_format_label(nullptr, 5, "%y", 0, nullptr, &d), -1);
    EXPECT_EQ(DATE_format_label(buf, sizeof buf, nullptr, 0, nullptr, &d), -1);
    ASSERT_EQ(DATE_format_label(buf, sizeof buf, "%y%m", 0, nullptr, nullptr), 0);
    EXPECT_STREQ(buf, "") << "a null record is all unset";
    ASSERT_EQ(DATE_format_label(buf, sizeof buf, "abcdefgh", 0, nullptr, &d), 0);
    EXPECT_STREQ(buf, "abcd");
}

TEST(DateDecodeMonth, CapitalsOrSmallLetters) {
    struct Row {
        const char *text;
        int month;
    };
    // All-capital and all-small names are read. The mixed-case rows pin the present answers one by
    // one ("Jan" gives 0, "JAn" gives 1, "Sep" gives 9). Fewer than three letters, unknown text, a
    // high byte or null give 0.
    const Row rows[] = {
        {"JAN", 1}, {"jan", 1}, {"FEB", 2}, {"feb", 2},  {"MAR", 3},  {"mar", 3},  {"APR", 4},
        {"MAY", 5}, {"may", 5}, {"JUN", 6}, {"jun", 6},  {"JUL", 7},  {"jul", 7},  {"AUG", 8},
        {"aug", 8}, {"Sep", 9}, {"SEP", 9}, {"OCT", 10}, {"nov", 11}, {"dec", 12}, {"Jan", 0},
        {"Mar", 0}, {"Aug", 0}, {"JAn", 1}, {"J", 0},    {"JU", 0},   {"MA", 0},   {"A", 0},
        {"", 0},    {"XYZ", 0}, {"1", 0},   {"\xff", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DATE_decode_month(row.text), row.month);
    }
    EXPECT_EQ(DATE_decode_month(nullptr), 0);
}

TEST(DateDecodeLabel, EachForm) {
    struct Row {
        const char *why;
        const char *text;
        DateRecord out;
    };
    // Two-digit years below 50 become 20xx, and 50 and above become 19xx (49 gives 2049, 50 gives
    // 1950). Four bare numbers are read as hour, day, month and year. An hour or hour-and-minute
    // label may follow other words, as in "Valid 1230Z".
    const Row rows[] = {
        {"hour label, two-digit day", "12Z 05 MAR 24", rec(2024, 3, 5, 12)},
        {"hour label as DATE_make_label writes it", "12Z  5 MAR 24", rec(2024, 3, 5, 12)},
        {"hour and minute", "1230Z  5 MAR 24", rec(2024, 3, 5, 12, 30)},
        {"hour and minute after a blank", " 930Z  5 MAR 24", rec(2024, 3, 5, 9, 30)},
        {"hour and minute at the end of a longer label", "Valid 1230Z  5 MAR 24",
         rec(2024, 3, 5, 12, 30)},
        {"hour, minute and second", "12:30:45Z  5 MAR 24", rec(2024, 3, 5, 12, 30, 45)},
        {"hour label at the end of a longer label", "Valid 12Z  5 MAR 24", rec(2024, 3, 5, 12)},
        {"four numbers: hour, day, month, year", "12 05 03 24", rec(2024, 3, 5, 12)},
        {"year 99 is 1999", "00Z  1 JAN 99", rec(1999, 1, 1, 0)},
        {"year 49 is 2049", "00Z  1 JAN 49", rec(2049, 1, 1, 0)},
        {"year 50 is 1950", "00Z  1 JAN 50", rec(1950, 1, 1, 0)},
        {"an unknown month name gives month 0", "12Z  5 Mar 24", rec(2024, 0, 5, 12)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // Every field starts at 1 and jday at 7, so each field compared must have been written by
        // the decode.
        DateRecord d = rec(1, 1, 1, 1, 1, 1);
        d.jday = 7;
        ASSERT_EQ(DATE_decode_label(row.text, &d), 0);
        EXPECT_EQ(d.year, row.out.year);
        EXPECT_EQ(d.month, row.out.month);
        EXPECT_EQ(d.day, row.out.day);
        EXPECT_EQ(d.hour, row.out.hour);
        EXPECT_EQ(d.minute, row.out.minute);
        EXPECT_EQ(d.second, row.out.second);
        EXPECT_EQ(d.jday, kU) << "the record is unset first";
    }
}

// Each label made by DATE_make_label decodes back to the same year through minute. 1999 and 2049
// sit at the two ends of the two-digit year window.
TEST(DateDecodeLabel, RoundTripOfMadeLabels) {
    for (const DateRecord &in : {rec(2024, 3, 5, 12), rec(2024, 12, 31, 23, 59),
                                 rec(1999, 1, 1, 0, 5), rec(2049, 7, 14, 6)}) {
        const std::string text = label(in);
        SCOPED_TRACE(text);
        DateRecord out;
        ASSERT_EQ(DATE_decode_label(text.c_str(), &out), 0);
        EXPECT_EQ(out.year, in.year);
        EXPECT_EQ(out.month, in.month);
        EXPECT_EQ(out.day, in.day);
        EXPECT_EQ(out.hour, in.hour);
        EXPECT_EQ(out.minute, in.minute);
    }
}

TEST(DateDecodeLabel, BadInputLeavesTheRecordUnset) {
    const std::string long_text(5000, '7');
    const std::string long_label = std::string(5000, 'x') + "Z";
    const char *const texts[] = {"",
                                 "Z",
                                 "12Z",
                                 "12Z 5",
                                 "garbage",
                                 "%n%s%s%s",
                                 "\xff\xfe\x01 MAR",
                                 "1 PM EST  5 MAR 24",
                                 long_label.c_str()};
    // Each text that cannot be read still returns 0 but leaves every field unset. That includes
    // the 12-hour form the labels themselves write, "1 PM EST  5 MAR 24".
    for (const char *text : texts) {
        SCOPED_TRACE(std::string(text).substr(0, 20));
        DateRecord d = rec(1, 1, 1, 1, 1, 1);
        ASSERT_EQ(DATE_decode_label(text, &d), 0);
        for (int v : {d.year, d.month, d.day, d.jday, d.wday, d.hour, d.minute, d.second}) {
            EXPECT_EQ(v, kU);
        }
    }
    // A run of digits reads as four plain numbers; it must only be read
    // within its text.
    DateRecord d;
    EXPECT_EQ(DATE_decode_label(long_text.c_str(), &d), 0);
    // 77 is at least 50, so the year is 1977, and the hour is left at 77.
    EXPECT_EQ(d.hour, 77);
    EXPECT_EQ(d.year, 1977);
    // A null text returns -1 but still unsets the record, as the year going from 1977 back to kU
    // shows. A null record also gives -1.
    EXPECT_EQ(DATE_decode_label(nullptr, &d), -1);
    EXPECT_EQ(d.year, kU);
    EXPECT_EQ(DATE_decode_label("12Z  5 MAR 24", nullptr), -1);
}

// The values include both ends of int. Every call must still return 0, and the first label must be
// shorter than its 24-byte buffer.
TEST(DateLabels, ExtremeFieldsNeverOverrun) {
    // Whatever the fields hold, a label fits its buffer and is terminated.
    const int extremes[] = {INT32_MIN, -1, 0, 99, 2147483647};
    for (int v : extremes) {
        DateRecord d = rec(v, v, v, v, v, v);
        char buf[24];
        EXPECT_EQ(DATE_make_label(&d, buf, sizeof buf), 0);
        EXPECT_LT(std::string(buf).size(), sizeof buf);
        // The record is rebuilt because the first call may have rewritten it. &v passes the same
        // value as seconds since 1970.
        d = rec(v, v, v, v, v, v);
        EXPECT_EQ(DATE_make_label_valid_time(v, &d, buf, sizeof buf), 0);
        EXPECT_EQ(DATE_make_label_for_time_mod(v, "GFS", &d, buf, sizeof buf), 0);
        EXPECT_EQ(DATE_make_label_for_time(v, v, &d, buf, sizeof buf), 0);
        EXPECT_EQ(DATE_make_label_for(v, v, &v, buf, sizeof buf), 0);
        EXPECT_EQ(DATE_format_label(buf, sizeof buf, "%F%f%x%y%m%M%d%h%n", v, "x", &d), 0);
        DATE_fhour_label(buf, sizeof buf, v, 1);
    }
}

} // namespace
