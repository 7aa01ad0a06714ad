/* The projection module: one current projection per process (a copy of a
 * domain record with its derived constants and its rectangle), forward and
 * inverse transforms of the map projections and of the diagram and plot
 * frames, grid coordinates, the plot-occupancy grid and direction
 * adjustment.
 *
 * Units: latitude and longitude in degrees (north and east positive);
 * projection coordinates in units of 100 km on a sphere of radius 63.7122
 * (degrees for the latitude-longitude projection); diagram frames in the
 * units of their data. Grid coordinates count grid lengths from the upper
 * left corner of the domain, gx to the right and gy downwards.
 *
 * Missing reals are -9999.0. Not re-entrant: every function reads or
 * changes the single module state. */
#ifndef QMX_MAP_MAPTRAN_H
#define QMX_MAP_MAPTRAN_H

#include <stddef.h>

#include "domain/region.h"
#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* ---- Current projection and its set-up ---- */

/* Installs a copy of *record as the current domain (missing plat/plon are
 * taken from clat/clon), marks the derived constants for derivation at the
 * next transform and recomputes the limits. Returns 0; -1 when record is
 * null (the current projection then becomes "none", proj -9999). The
 * caller keeps ownership of the record. */
int MAP_domain(const DomainRecord *record);

/* Recomputes the domain rectangle (and the x-y, cat and x-p factors) from
 * the current domain. Returns 0. */
int MAP_set_limits(void);

/* Forward transform of the domain centre (clat, clon) into *x, *y.
 * Returns the transform's status (1 shown, 0 not shown). */
int MAP_tran_center(float *x, float *y);

/* Projection code of a keyword, exactly as DOM_proj_str. */
int MAP_proj_str(const char *text);

/* With a record: copies the current domain into it and returns it. With
 * null: returns the module's own record; changes made through that pointer
 * change the current domain without recomputing anything. */
DomainRecord *MAP_get_domain(DomainRecord *record);

/* Prints the current domain with DOM_print at message class 15. Returns 0. */
int MAP_print_domain(void);

/* Sets the projection code and marks the derived constants; the limits are
 * not recomputed. Returns 0. */
int MAP_proj(int code);

/* The current projection code (-9999 when none is installed). */
int MAP_get_proj(void);

/* The domain centre. */
float MAP_get_clat(void);
float MAP_get_clon(void);

/* Lambert conformal domains only: the standard latitudes become pair[0]
 * and pair[1] (param1/param2 too). Derived constants are not marked.
 * Other codes: no effect. Returns 0. */
int MAP_proj_coord(const float *pair);

/* Sets the projection origin (plat, plon) and marks the derived constants;
 * the limits are not recomputed. Returns 0. */
int MAP_coord(float lat, float lon);

/* Copies the limits into out[0..3]: xmin, xmax, ymin, ymax. Returns 0. */
int MAP_get_limits(float *out);

/* Sets the plot rectangle of the diagrams from in[0..3]: left, right,
 * bottom, top. Skew-T and tephigram factors are derived from it at their
 * first transform after set-up. Returns 0. */
int MAP_set_view(const float *in);

/* The upper left corner of the domain: *x = xmin, *y = ymax. Returns 0. */
int MAP_get_up_left(float *x, float *y);

/* 1 when (x, y) lies in the domain rectangle (edges included) or no
 * projection is installed; else 0 (also for NaN). */
int MAP_in_domain(float x, float y);

/* As MAP_in_domain on the rectangle widened by 3 dx left and right and
 * 3 dy at the bottom and top. */
int MAP_in_grid_domain(float x, float y);

/* ---- Transforms ---- */

/* Earth point (lat, lon) in degrees, or the data pair (a, b) of a diagram
 * frame, to projection coordinates. Returns 1 when shown; 0 when the point
 * cannot be shown (both outputs -9999.0): the far side of the orthographic
 * globe, points 90 degrees or more from the gnomonic centre, the Lambert
 * azimuthal antipode, points beyond the satellite's horizon, a skew-T or
 * tephigram used before MAP_set_view, a tephigram point without potential
 * temperature (missing temperature, T <= 0 K or p <= 0). The tephigram's
 * set-up pass inside MAP_set_limits also returns 0. Codes 21, 50, 51 and
 * unknown codes return 1 and write nothing; with no projection installed
 * the input is copied to the outputs. Allocates nothing. */
int MAP_tran(float lat, float lon, float *x, float *y);

/* Projection coordinates to the earth point (or data pair). Returns 1 when
 * the point lies on the projected earth; 0 otherwise (outputs -9999.0; the
 * Lambert azimuthal centre returns 0 with the centre written). Skew-T and
 * tephigram before MAP_set_view, and tephigram temperatures at or below
 * 0 K, give 0 and -9999.0. Codes 21, 50, 51, unknown codes and no
 * projection return 1 and write nothing. Longitudes are not normalised.
 * Allocates nothing. */
int MAP_untran(float x, float y, float *lat, float *lon);

/* ---- Grid and plot coordinates ---- */

/* Grid point to projection coordinates. Returns 0; -1 with both outputs
 * -9999.0 when gx is missing or a result is not finite. */
int MAP_grid_tran(float gx, float gy, float *x, float *y);

/* Projection coordinates to grid point. Returns 0; -1 with both outputs
 * -9999.0 when x is missing or a result is not finite (spacing 0). */
int MAP_grid_untran(float x, float y, float *gx, float *gy);

/* ---- Array forms (an addition to the per-point functions) ----
 *
 * Each converts n points in one call: point i is (a[i], b[i]) in and
 * (x[i], y[i]) out, converted by exactly the per-point call named, so every
 * output is bit for bit the per-point result: -9999.0 in both outputs of a
 * point whose conversion fails, and nothing written where the per-point
 * call writes nothing (frames 21, 50, 51 and unknown codes). The outputs
 * may be the input arrays themselves (conversion in place); otherwise the
 * arrays must not overlap. Returns the number of points converted, that is
 * whose per-point call reported success (1 for the transforms, 0 for the
 * grid conversions): the Lambert azimuthal centre, which MAP_untran writes
 * but reports with 0, is not counted. Returns 0 and writes nothing when n
 * is 0 or an array is null.
 *
 * The points go through the formulas in blocks, vectorised where the
 * processor allows (AVX2 is used when present), with the same bits as one
 * at a time. An array of 65,536 points or more is split across threads:
 * as many as the environment variable QMX_THREADS says (1 to 64; 1 keeps
 * every call on the caller's thread), else one per processor. The results
 * do not depend on the split. Below the threshold nothing is allocated;
 * above it the threads are started and joined within the call. The current
 * projection must not change during a call (the threads read it). */
size_t MAP_tran_array(size_t n, const float *a, const float *b, float *x, float *y);
size_t MAP_untran_array(size_t n, const float *a, const float *b, float *x, float *y);
size_t MAP_grid_tran_array(size_t n, const float *a, const float *b, float *x, float *y);
size_t MAP_grid_untran_array(size_t n, const float *a, const float *b, float *x, float *y);

/* MAP_tran writing x, y into point[0], point[1]; returns its status. */
int MAP_tran_ep(float lat, float lon, float *point);

/* MAP_untran writing lat, lon into point[0], point[1]; returns its status. */
int MAP_tran_pe(float x, float y, float *point);

/* Converts (x, y) of domain *from into projection coordinates of domain *to;
 * the current domain is re-installed afterwards. A point off the earth of
 * *from, or a null record, gives -9999.0 in both outputs. Returns 0. */
int MAP_domain_tran(const DomainRecord *from, const DomainRecord *to, float x, float y, float *xo,
                    float *yo);

/* The projection point dist km from (x, y) in direction dir (degrees
 * clockwise from north). Returns the forward transform's status; 0 with
 * -9999.0 outputs when (x, y) itself is off the earth. */
int MAP_offset(float x, float y, float dir, float dist, float *xo, float *yo);

/* Map scale factor at a latitude: polar stereographic 1.866/(sin lat + 1);
 * Lambert conformal the domain's param3; otherwise 1.0. */
float MAP_factor(float lat);

/* Plot-occupancy grid: the subdivision setting (0 no limit, n >= 1 n by n
 * cells per grid box, -1 inside test only, -m <= -2 one cell per m by m
 * grid boxes). Returns 0. */
int MAP_set_plot_limit(int n);

/* Sizes, allocates and clears the occupancy grid for the current domain and
 * limit (the module owns it). Returns 0. */
int MAP_plot_grid_init(void);

/* 1 when an item may be plotted at (x, y) (its cell is then taken); 0 when
 * the point lies outside the grid or its cell is taken. */
int MAP_plot_grid(float x, float y);

/* ---- Direction adjustment (degrees clockwise, not normalised) ---- */

/* A direction relative to true north at (x, y), returned relative to grid
 * north. On the satellite projection it is measured: the direction on the
 * plane of a 1 km move along dir from the earth point at (x, y), the move
 * taken in longitude from the sub-satellite meridian and placed on the
 * plane in double precision, so it is the same for every satellite
 * longitude; -9999.0 when the move leaves the visible disc. */
float MAP_dir_adj(float dir, float x, float y);

/* A direction relative to grid north at (x, y), returned relative to true
 * north. On the satellite projection it is the true direction whose
 * MAP_dir_adj is dir, solved numerically (returned in -180..180; the round
 * trip holds to 0.01 degree within about 10 degrees of the sub-satellite
 * point and 0.15 degree out to 60 degrees, for any satellite longitude, on
 * the sphere and the ellipsoid); -9999.0 when a step leaves the visible
 * disc. */
float MAP_undir_adj(float dir, float x, float y);

/* The angle to add to a true-north direction at (x, y) to make it
 * grid-relative (polar stereographic); 0.0 otherwise. a and b are unused. */
float MAP_uvdir_adj(float a, float b, float x, float y);

/* The direction from (x1, y1) to (x2, y2) relative to grid north; on polar
 * stereographic domains relative to true north at the first point. */
float MAP_dir(float x1, float y1, float x2, float y2);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
