/* Program flags and plot switches: a process-wide table of 30 integer flags
 * through which the option layer tells the library about batch mode, help,
 * output device, plot type, existing-file policy and the last domain
 * decoding; and 13 on/off switches of the drawing components.
 *
 * Flag indices with a meaning: 2 output device, 5 result of the last domain
 * decoding, 11 plot type, 15 existing-file policy, 19 batch, 20 help.
 * Flags start at 0 (RES_init sets them all to -9999, missing).
 *
 * Plot switches (all 1 at start): 0 text (number of text positions 1-6 that
 * are on), 1-6 text positions (upper left, centre, right; lower left, centre,
 * right), 7 data, 8 map, 9 grid, 10 sum, 11 border, 12 all (sum of 0-11). */
#ifndef QMX_RESOURCE_FLAG_H
#define QMX_RESOURCE_FLAG_H

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

#define FLAG_NUM 30      /* flags 0 to 29 */
#define FLAG_NUM_PLOT 13 /* plot switches 0 to 12 */

/* Flag indices with a meaning (FLAG_get, FLAG_set). */
#define FLAG_DEVICE 2        /* output device code (RES_set_device) */
#define FLAG_DOMAIN_RESULT 5 /* result of the last domain decoding */
#define FLAG_PLOT_TYPE 11    /* plot type number */
#define FLAG_FILE_POLICY 15  /* policy for an output file that exists */
#define FLAG_BATCH 19        /* batch mode when greater than 0 */
#define FLAG_HELP 20         /* help requested when greater than 0 */

/* Plot switches (FLAG_setplot, FLAG_getplot). */
#define FLAG_SWITCH_TEXT 0       /* number of text positions that are on */
#define FLAG_SWITCH_TEXT_FIRST 1 /* text positions 1 to 6: upper left, */
#define FLAG_SWITCH_TEXT_LAST 6  /* centre, right; lower left, centre, right */
#define FLAG_SWITCH_DATA 7
#define FLAG_SWITCH_MAP 8
#define FLAG_SWITCH_GRID 9
#define FLAG_SWITCH_SUM 10
#define FLAG_SWITCH_BORDER 11
#define FLAG_SWITCH_ALL 12 /* sum of 0 to 11 */

/* The flag at `index`; 0 for an index outside 0 to 29. */
int FLAG_get(int index);
/* The same as FLAG_get. */
int FLAG_getl(int index);

/* Stores `value` in flag `index` and returns 0; for an index outside 0 to 29
 * stores nothing and returns -1. */
int FLAG_set(int index, int value);
/* The same as FLAG_set. */
int FLAG_setl(int index, int value);

/* Every flag becomes `value`; returns 0. */
int FLAG_reset(int value);
/* The same as FLAG_reset. */
int FLAG_resetl(int value);

/* 1 when flag 19 (batch) is greater than 0, else 0 (missing means off). */
int FLAG_batch(void);
/* Flag 19 becomes `value`; returns 0. */
int FLAG_set_batch(int value);
/* 1 when flag 20 (help) is greater than 0, else 0. */
int FLAG_help(void);

/* Sets plot switch `sw` (0 to 12) to `value` and recomputes the sums: switch
 * 12 (all) also sets 0 to 11, switch 0 (text) also sets 1 to 6; then switch 0
 * becomes the sum of 1 to 6 and switch 12 the sum of 0 to 11 (sums held to the
 * int range). Returns 0; a switch outside 0 to 12 changes nothing and returns
 * -1. */
int FLAG_setplot(int sw, int value);
/* The value of plot switch `sw`; 0 for a switch outside 0 to 12. */
int FLAG_getplot(int sw);
/* Every switch 0 to 12 becomes `value`, without recomputing the sums;
 * returns 0. */
int FLAG_resetplot(int value);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
