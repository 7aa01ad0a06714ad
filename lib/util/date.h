/* Dates and times: the date record, conversions, time zone, decode window,
 * date labels. */
#ifndef QMX_UTIL_DATE_H
#define QMX_UTIL_DATE_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Eight signed 32-bit fields; -9999 marks an unset field. */
typedef struct DateRecord {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t jday; /* day of the year, 1-366 */
    int32_t wday; /* day of the week, 0 Sunday */
    int32_t hour;
    int32_t minute;
    int32_t second;
} DateRecord;

/* Sets all eight fields to -9999. Returns 0. */
int DATE_init(DateRecord *d);

/* Prints "year/month/day hh:mm:ss" and a line feed at message class `cls`.
 * Returns 0. */
int DATE_print(unsigned int cls, const DateRecord *d);

/* "JAN".."DEC", "jan".."dec", "January".."December"; the empty text for a
 * month outside 1-12. The texts are static. */
const char *DATE_month(int month);
const char *DATE_month_lower(int month);
const char *DATE_month_long(int month);

/* 1 for a leap year of the Gregorian calendar, else 0. */
int DATE_is_leap(int year);

/* Normalises the record in place (two-digit years: 0-49 are 2000-2049,
 * 50-99 are 1950-1999, 100-199 count from 1900, a negative year is 1980;
 * out-of-range month and day become 1, hour, minute and second 0) and
 * returns its seconds since 1970-01-01 00:00:00 UTC. The leap-day rule is
 * the four-year rule, exact from 1901 to 2099. Times beyond the 32-bit
 * range (after 2038-01-19 03:14:07) wrap as a 32-bit count does. A null
 * record gives -1. */
int DATE_num_sec(DateRecord *d);

/* Seconds since 1970 of a C broken-down time (tm_year + 1900, tm_mon + 1,
 * tm_mday, tm_hour, tm_min, tm_sec) through DATE_num_sec; -1 for null. */
int DATE_num_sec_tm(const struct tm *t);

/* The day number of a date, 1970-01-01 being day 1. A month outside 2-12
 * adds no month days; the leap day of a year divisible by four is left out
 * only for months 1 and 2. */
int DATE_date_days(int year, int month, int day);

/* The date of a day number (1970-01-01 is 1) in the Gregorian calendar;
 * numbers of 0 and below count back into the years before 1970. Null
 * outputs are skipped. Returns 0. */
int DATE_days_date(int n, int *year, int *month, int *day);

/* Splits a count of seconds into whole hours, minutes and the rest; a
 * negative count gives 0 hours, 0 minutes and the count. Null outputs are
 * skipped. Returns 1. */
int DATE_time_date(int secs, int *hours, int *minutes, int *seconds);

/* The current time in seconds since 1970; also stored in *secs when that
 * is not null. */
int DATE_get_time(int *secs);

/* Broken-down universal or local time of `secs`. The result points into
 * a module-owned area overwritten by the next call of either function. */
struct tm *DATE_get_gmtime(int secs);
struct tm *DATE_get_localtime(int secs);

/* Stores year, month, day, hour, minute and second 0 in the module's
 * record (its day-of-year and weekday keep their previous values) and
 * returns that record, valid until the next call. */
DateRecord *DATE_to_struct(int year, int month, int day, int hour, int minute);

/* Fill all eight fields from `secs` (null: now) in universal or local time.
 * Return 0 (-1 for a null record). */
int DATE_get_gmdate(const int *secs, DateRecord *d);
int DATE_get_localdate(const int *secs, DateRecord *d);

/* Fills the record with the current universal time. Returns 0. */
int DATE_get_current_gmdate(DateRecord *d);

/* Writes the current universal time as "YY MON DD  hh:mm:ssZ" (20
 * characters) into `buf` of `size` bytes (21 or more for the whole text;
 * never written beyond). Returns 0, -1 for a null buffer. */
int DATE_get_current_str(char *buf, size_t size);

/* Writes "DD-hh:mmZ" of the current universal time into `buf` of `size`
 * bytes. Returns 0, -1 for a null buffer. */
int DATE_get_simple_current_str(char *buf, size_t size);

/* Prints the DATE_get_current_str text at class `cls`. Returns 0. */
int DATE_print_current(unsigned int cls);

/* Sets the time zone from "[+|-]NAME[:HOURS]": a leading sign sets the
 * sign flag (-1 or 1), NAME (up to four characters) becomes the label
 * " NAME", HOURS (east of Greenwich positive) the offset in seconds, cut
 * toward zero. Without ":HOURS" the offset becomes 0. Returns 0 (-1 for a
 * null text, which changes nothing). */
int DATE_set_TZ(const char *zone);

/* The offset in seconds that local-time labels add to universal time. */
int DATE_get_tz_off(void);

/* The zone label: "Z" until DATE_set_TZ, then a blank and the zone name.
 * Points into the module; valid until the next DATE_set_TZ. */
const char *DATE_get_tz_str(void);

/* Month and day of day-of-year `jday` of `year` (clamped to 1..365/366).
 * Null outputs are skipped. Returns 0. */
int DATE_julian_monday(int year, int jday, int *month, int *day);

/* The day of the year of year, month (clamped to 1-12) and day (used
 * without a range test) into *jday. Returns 0 (-1 for a null output). */
int DATE_monday_julian(int year, int month, int day, int *jday);

/* Normalises year, month, day, hour and minute in place (as DATE_num_sec
 * but without the two-digit year rules; the second is left) and writes "YYYYMMDDhhmm" into `buf` of
 * `size` bytes (13 or more for the whole text). Returns 0, -1 for a null buffer or record. */
int DATE_make_seq(DateRecord *d, char *buf, size_t size);

/* Reads year, month, day, hour and minute from a "YYYYMMDDhhmm" text; the
 * fields not read and the other fields are unchanged. Returns 0, -1 for a
 * null text or record. */
int DATE_decode_seq(const char *text, DateRecord *d);

/* Sets the decode window around the record, the requested hour and minute
 * of file selection and the "decode_hour" resource. Returns 0 (-1 for a
 * null record). */
int DATE_set_datim(const DateRecord *d);

/* Copies the decode window's reference date into the record. Returns 0. */
int DATE_get_datim(DateRecord *d);

/* Sets the window's start and end in minutes relative to the reference,
 * used by the next DATE_set_datim. Returns 0. */
int DATE_set_range(int pre_minutes, int post_minutes);

/* 1 when an observation time 100*hour+minute lies in the decode window,
 * else 0 (-9999 gives 0). */
int DATE_chk_range(int hhmm);

/* ---- Date labels ------------------------------------------------------
 *
 * Labels follow the time zone set by DATE_set_TZ: with an offset they show
 * local time, with a sign the 12-hour clock ("1 PM EST"), and with a
 * negative sign the universal time in brackets as well ("1 PM EST [18Z]").
 * Every function writes into `buf` of `size` bytes: the text is always
 * terminated and cut at size-1, never written beyond.
 *
 * A forecast code is M*1000000 + P*1000 + H, or -9999 for none; an H or P
 * of 900 or 800 counts as 0. Its length is P when M is 6 or more, else H.
 * Lengths above 900 count months (length - 900), above 800 days (length -
 * 800), others hours. */

/* The label of the record at the precision of its fields: by the first
 * unset field, "24" (month unset), "MAR 24" (day unset), " 5 MAR 24" (hour
 * unset), "12Z  5 MAR 24" (minute unset) or "1230Z  5 MAR 24". The unset
 * fields are found before out-of-range ones are normalised for the label (a
 * negative year shows as 80, a month outside 1-12 as JAN, a day above 31 as
 * 1, an hour above 23 and a minute above 59 as 0). With a time-zone offset
 * the record is normalised in place by DATE_num_sec and labelled in local
 * time with hour and minute. Returns 0, -1 for a null record or buffer. */
int DATE_make_label(DateRecord *d, char *buf, size_t size);

/* The valid time of a forecast, the record plus the code's H hours (none,
 * 900 and 800 count as 0), with its weekday: "12Z TUE  5 MAR 24", or "TUE  5
 * MAR 24" when the record's hour is unset. Unset minute and hour count as
 * 0, other fields are normalised as in DATE_make_label. Returns 0, -1 for a
 * null record or buffer. */
int DATE_make_label_valid_time(int fcode, const DateRecord *d, char *buf, size_t size);

/* The forecast length as text: "5 month" (905), "3 day" (803), "3.5 day"
 * (84: lengths above 60 that are whole or half days), "6 hour"; the empty
 * text for 0 and -9999. With `day_flag` not 0, 12 to 60 hours in steps of
 * 12 read as days too ("0.5 day" .. "2.5 day"). Returns `buf` (null for a
 * null buffer). */
char *DATE_fhour_label(char *buf, size_t size, int length, int day_flag);

/* A forecast label: the length (days when the record's hour is unset), a
 * blank, `text` (none: nothing), then a phrase with a time and date:
 *   - an analysis (M 0 and length 0 or none): " analysis for " and the
 *     DATE_make_label of the record ("Analysis for " without a text);
 *   - a period of P >= 1 with H 0: " analysis valid" at the record's time,
 *     or " analysis starting" for long periods, P of 500 or more
 *     ("Analysis ..." without a text);
 *   - otherwise " valid" at the record's time plus H hours, with weekday.
 * For example "12 hour GFS valid 12Z TUE  5 MAR 24". Returns 0, -1 for a
 * null record or buffer. */
int DATE_make_label_for_time_mod(int fcode, const char *text, const DateRecord *d, char *buf,
                                 size_t size);

/* DATE_make_label_for_time_mod with the name of model `model` (MODEL_name)
 * as the text. Returns 0, -1 for a null record or buffer. */
int DATE_make_label_for_time(int fcode, int model, const DateRecord *d, char *buf, size_t size);

/* The same label for a time in seconds since 1970 (`secs`), broken down in
 * universal time with every field set; returns 0. Without a time (`secs` null) only the length
 * and the model name are written, followed by " analysis" ("Analysis"
 * without a model name) when the code is an analysis; returns -1, as for a
 * null buffer. */
int DATE_make_label_for(int fcode, int model, const int *secs, char *buf, size_t size);

/* Copies `pattern` with its codes replaced: %F the length text of `fcode`
 * (days when the hour is unset), %f the code, %x `text`, %y the year modulo
 * 100, %m the month, %d the day, %h the hour, %n the minute (two digits
 * each), %M the month abbreviation. A field that is unset or outside its
 * range (month 1-12, day 1-31, hour 0-23, minute 0-59, a negative year)
 * writes nothing; any other letter after "%" is dropped with it; a "%"
 * before a character that is not a letter is copied. A null record counts
 * as all unset. Returns 0, -1 for a null buffer or pattern. */
int DATE_format_label(char *buf, size_t size, const char *pattern, int fcode, const char *text,
                      const DateRecord *d);

/* The month number of a three-letter month name in capitals ("JAN") or
 * small letters ("jan"); only the letters that tell months apart are read
 * (so "Sep" gives 9 but "Jan" 0). 0 when nothing matches or for null. */
int DATE_decode_month(const char *text);

/* Reads a label back into the record, which is unset first. Forms, tried in
 * order: "12Z  5 MAR 24" (whole label), "1230Z  5 MAR 24" (its last 15
 * characters), "12:30:45Z  5 MAR 24" (last 19), "12Z  5 MAR 24" (last 13),
 * then four plain numbers "12 05 03 24": hour, day, month number and year.
 * Two-digit years below 50 are 20xx, the others 19xx. A label that fits no
 * form leaves the record unset. Returns 0, -1 for a null label or record. */
int DATE_decode_label(const char *label, DateRecord *d);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
