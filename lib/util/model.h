/* Model names: the short name of a numerical weather prediction model from
 * its model number, as forecast labels show it.
 *
 * Model numbers are the generating-process numbers that the originating
 * centre writes into its GRIB records (the NCEP list of generating
 * processes), so the number read from a grid file names its model without a
 * table of the caller's own. Only the models whose numbers are stable across
 * the list's editions are known by name; every other number has a fallback
 * text that still tells one model from another. */
#ifndef QMX_UTIL_MODEL_H
#define QMX_UTIL_MODEL_H

#include <stddef.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Writes the name of model `model` into `buf` of `size` bytes (always
 * terminated, cut at size-1):
 *   - a known number gives its short name ("NGM", "AVN", "ETA", "NAM",
 *     "RUC", "GFS", "NARR"); returns 1;
 *   - -9999 (no model) and 0 give the empty text; returns 0;
 *   - any other number gives "model N" with the number; returns 0.
 * A null buffer gives -1. */
int MODEL_name(int model, char *buf, size_t size);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
