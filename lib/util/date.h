/* Dates and times: the date record, conversions, time zone, decode window,
 * date labels. */
#ifndef QMX_UTIL_DATE_H
#define QMX_UTIL_DATE_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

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

#ifdef __cplusplus
}
#endif

#endif
