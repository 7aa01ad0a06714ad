/* Domain record, projection codes and the domain specification syntax;
 * the region database; domain comparison and printing. */
#ifndef QMX_DOMAIN_REGION_H
#define QMX_DOMAIN_REGION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A map domain or diagram frame: fifteen 4-byte fields in this order. */
typedef struct DomainRecord {
    int32_t proj;      /* projection code; -9999 missing, -1 not a projection */
    float plat;        /* projection origin latitude */
    float plon;        /* projection origin / orientation longitude */
    float param1;
    float param2;
    float param3;
    float param4;
    float param5;
    float clat;        /* domain centre */
    float clon;
    float dx;          /* grid spacing, projection units */
    float dy;
    int32_t nx;        /* grid points */
    int32_t ny;
    int32_t ellipsoid; /* 1 with the "e" keyword option */
} DomainRecord;

/* (functions of the module follow) */

#ifdef __cplusplus
}
#endif

#endif
