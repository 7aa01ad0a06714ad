/* The library-wide missing value: every integer and real the library takes
 * or gives is -9999 where it has no value, never NaN, and is compared with
 * ==. The two names stand for the same number. (util/tools.h includes this
 * header.) */
#ifndef QMX_UTIL_MISSING_H
#define QMX_UTIL_MISSING_H

#define QMX_MISSING (-9999)
#define QMX_MISSING_F (-9999.0f)

#endif
