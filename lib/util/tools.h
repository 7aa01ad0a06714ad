/* Line reading, station-number conversion and byte order; also the
 * library-wide missing value. */
#ifndef QMX_UTIL_TOOLS_H
#define QMX_UTIL_TOOLS_H

#include <stdio.h>
#include <stdint.h>

/* The missing value of every integer and real in the library: QMX_MISSING
 * and QMX_MISSING_F. */
#include "util/missing.h"
#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Line readers. Each reads the next line of the stream up to (not
 * including) its line feed, at most the stated number of characters; a
 * longer line comes back in pieces by successive calls; an empty line costs
 * one call that returns 0 with an empty buffer. The buffer holds the maximum
 * plus one byte and is always terminated. */

/* Maximum 160 characters, `buf` of FGETLINE_SIZE bytes. Returns the length,
 * 0 for an empty line, -1 at the end of the stream. */
#define FGETLINE_MAX 160
#define FGETLINE_SIZE 161
int fgetline(FILE *fp, char *buf);

/* Skips up to and including the next line feed; nothing when the stream
 * stands at a line feed. Returns the scan result: 0, or EOF when the stream
 * ends before a line feed. */
int fskipline(FILE *fp);

/* At most `n` characters into `buf` (n+1 bytes). Returns the number of
 * characters stored, 0 for an empty line, -1 at the end of the stream (and
 * for n < 1). */
int fgetnline(FILE *fp, char *buf, int n);

/* As fgetnline, but returns 1 when characters were read. */
int fgetstring(FILE *fp, char *buf, int n);

/* As fgetstring, then cleans the text from its end backwards: a carriage
 * return cuts it there, every other byte of code 32 or less (bytes taken as
 * signed, so also every byte from 128 up) becomes a blank. Returns the same
 * result as fgetstring. */
int fget_rawstring(FILE *fp, char *buf, int n);

/* Writes the five-character station identifier of station number `wmo`
 * into `id` (6 bytes; always terminated, never more than 6 bytes written).
 * Returns 0. */
int wmo_to_id(char *id, int wmo);

/* Converts a station identifier back to its number in *wmo (99999 when it
 * cannot be converted). Returns 0 when a letter identifier was converted,
 * -1 otherwise (also for five digits, whose value is stored all the same). */
int id_to_wmo(const char *id, int *wmo);

/* y1 + (x - x1) * (y2 - y1) / (x2 - x1). */
float linear_interp(float x, float x1, float x2, float y1, float y2);

/* Byte order of binary data: -1 never swap; 1 data stored most significant
 * byte first; 2 least significant first; anything else always swap. The
 * swap functions below change byte order only when the data's order differs
 * from the machine's. Returns 0. */
int swap_setup(int order);

/* Reverse the bytes of one 2-, 4- or 8-byte value in place; 0, or -1 (and
 * no change) when no swapping is set. */
int swap_short(void *value);
int swap_long(void *value);
int swap_double(void *value);

/* Reverse the bytes of each of `count` 2- or 4-byte elements; 0 (also for
 * count <= 0), or -1 when no swapping is set. */
int swap_shorts(void *array, int count);
int swap_longs(void *array, int count);

/* Read one 2-, 4- or 8-byte value and correct its byte order when read;
 * return the number of values read (0 or 1). */
int fread_short_swap(void *value, FILE *fp);
int fread_long_swap(void *value, FILE *fp);
int fread_double_swap(void *value, FILE *fp);

/* Correct the byte order of the caller's value in place (it stays changed),
 * write it; return the number of values written. */
int fwrite_short_swap(void *value, FILE *fp);
int fwrite_long_swap(void *value, FILE *fp);

/* Exchange two 32-bit values. Returns 0. */
int fswap(void *a, void *b);

/* Compact code of a value: 100 * decimal exponent + two leading digits
 * (exponent + 10 for values below 1), negated for negative values; 0 for 0. */
int float2int(float x);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
