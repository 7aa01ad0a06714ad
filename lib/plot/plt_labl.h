/* Plot labels: the label texts of the six positions around a plot for each
 * of its overlays, replaced per overlay or appended to the first overlay's
 * text, and label templates expanded with date and forecast codes.
 *
 * Positions: 0 upper left, 1 upper centre, 2 upper right, 3 lower left,
 * 4 lower centre, 5 lower right (the plot switches 1 to 6). Overlays 0 to 5
 * hold texts of at most 69 characters. Every function returns 0 unless
 * stated otherwise; none reports an error. */
#ifndef QMX_PLOT_PLT_LABL_H
#define QMX_PLOT_PLT_LABL_H

#include <stddef.h>

#include "util/date.h"
#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Empties all 36 texts, sets every append position to 0 and the number of
 * overlays to 0; the current overlay, the base overlay and the label type
 * stay. */
int PLT_init_labels(void);

/* The number of overlays becomes `n` when that is larger; a negative `n`
 * sets it to -n whatever it was. */
int PLT_set_num_overlay(int n);

/* Makes `o` (above 5: 5) the current overlay, raising the number of
 * overlays to it. A negative overlay sets no labels. */
int PLT_set_overlay(int o);

/* Stores `o` (above 5: 5) as the base overlay for callers, raising the
 * number of overlays to it. */
int PLT_set_overlay_base(int o);

/* The base overlay. */
int PLT_get_overlay_base(void);

/* Advances to the next overlay: the label type moves one further from 0,
 * each position's append point becomes the length of its overlay-0 text,
 * and the number of overlays rises to the new overlay. Returns the new
 * overlay (6 after 5, an overlay without texts of its own), or -1 when the
 * current overlay is above 5. */
int PLT_next_overlay(void);

/* The number of overlays in use (the highest overlay set so far). */
int PLT_get_num_over(void);

/* The label type: negative makes the labels of overlays after 0 append to
 * the overlay-0 texts; PLT_next_overlay counts it away from 0. */
int PLT_get_label_type(void);
int PLT_set_label_type(int type);

/* Stores `text` as the label of `position` in the current overlay when it
 * has at most 68 characters; a longer text, a null text, a position outside
 * 0-5 or an overlay outside 0-5 stores nothing. */
int PLT_label_strcpy(int position, const char *text);

/* Writes a blank and `text` into the overlay-0 label of `position` from its
 * append point on (what stood there is replaced), when the append point
 * plus the text's length is at most 59; a longer text is dropped. The
 * append point does not move, so a second append in the same overlay
 * replaces the first. */
int PLT_label_strcat(int position, const char *text);

/* The label text of `position` and `overlay`; it points into the module
 * and stays valid until that label changes. Positions or overlays outside
 * 0-5 give the empty text. */
const char *PLT_get_label(int position, int overlay);

/* Set the label of position 0 to 5: appended (PLT_label_strcat) when the
 * label type is negative and the current overlay is above 0, else stored
 * in the current overlay (PLT_label_strcpy); with a negative overlay,
 * nothing is set. */
int PLT_label_up_left(const char *text);
int PLT_label_up_center(const char *text);
int PLT_label_up_right(const char *text);
int PLT_label_low_left(const char *text);
int PLT_label_low_center(const char *text);
int PLT_label_low_right(const char *text);

/* The date that the date codes of a template print (a null record changes
 * nothing). */
int PLT_label_date(const DateRecord *d);

/* The forecast code that the forecast codes of a template print. */
int PLT_label_for_time(int fcode);

/* Expands `tmpl` into `buf` of `size` bytes (always terminated, cut at
 * size-1): "_" is a blank; %D the date label (DATE_make_label), %V the
 * valid-time label (DATE_make_label_valid_time), %W the same after the
 * hour of the label date is unset for good; %f and %F the forecast length
 * (DATE_fhour_label without and with the day flag); %y, %m, %d, %h, %n the
 * year modulo 100, month, day, hour and minute in two digits and %b the
 * month's three-letter name, each nothing when the field is unset or
 * outside its range; %% a "%"; "%" and any other character are dropped; a
 * final "%" ends the text. A null template gives the empty text. */
int PLT_label_format(const char *tmpl, char *buf, size_t size);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
