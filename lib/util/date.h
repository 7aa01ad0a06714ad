/* Dates and times: the date record, conversions, time zone, decode window,
 * date labels. */
#ifndef QMX_UTIL_DATE_H
#define QMX_UTIL_DATE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Eight signed 32-bit fields; -9999 marks an unset field. */
typedef struct DateRecord {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t jday;   /* day of the year, 1-366 */
    int32_t wday;   /* day of the week, 0 Sunday */
    int32_t hour;
    int32_t minute;
    int32_t second;
} DateRecord;

/* (functions of the module follow) */

#ifdef __cplusplus
}
#endif

#endif
