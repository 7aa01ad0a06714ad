/* Location (city and station) database files: reading, writing, look-up. */
#ifndef QMX_LOCATION_CTY_READ_H
#define QMX_LOCATION_CTY_READ_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One place of a location file. Texts are NUL-terminated within their
 * arrays (field width plus one). */
typedef struct CtyRecord {
    char name[21];
    char state[3];
    char country[3];
    char id[10];
    int32_t prior;
    char star1;     /* '*' or ' ' */
    char star2;     /* '*' or ' ' */
    float lat;
    float lon;
    float elev;
    int32_t wmo;
    int32_t extra;
} CtyRecord;

/* (functions of the module follow) */

#ifdef __cplusplus
}
#endif

#endif
