/* Reentrant map domains: an opaque, immutable domain object with its
 * derived projection constants, and the conversions of the projection
 * module on it.
 *
 * Unlike the MAP_ functions, which work on the one current projection of
 * the process, every function here takes the domain it works on. A domain
 * never changes after creation, so any number of domains may be used from
 * any number of threads at once, and one domain from several threads.
 * Nothing here prints, prompts, reads standard input, ends the process or
 * touches resources, program flags, file-naming keys or station
 * priorities: an error is returned, with a message the caller reads.
 *
 * Units and results are those of the MAP_ functions (maptran.h), bit for
 * bit: earth coordinates in degrees, projection coordinates in units of
 * 100 km (degrees for the latitude-longitude projection), grid coordinates
 * in grid lengths from the upper-left grid point; a point without a result
 * is -9999.0 in both outputs. The per-point conversions allocate nothing,
 * nor do the array conversions below their thread threshold (see the array
 * forms). */
#ifndef QMX_MAP_DOMAIN_OBJECT_H
#define QMX_MAP_DOMAIN_OBJECT_H

#include <stddef.h>

#include "domain/region.h"
#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* A map domain or diagram frame with its derived constants. Opaque;
 * created by qmx_domain_create or qmx_domain_from_record, released with
 * qmx_domain_free. */
typedef struct qmx_domain qmx_domain;

/* Where region names and id: places of a domain text are looked up. Every
 * member may be null: data_dir then is the library's data directory (the
 * qmxfile environment variable, else the installed one), region_file
 * "qmx.reg" and station_file "sao.cty" in it. A name with a "/" is taken as
 * it stands. The files are read once per process and shared read-only. */
typedef struct qmx_lookup {
    const char *data_dir;
    const char *region_file;
    const char *station_file;
} qmx_lookup;

/* Decodes a domain text (the syntax of DOM_decode: a field form such as
 * "ps,40,-100,25,17,1.2,1.2", a region name, "id:DEN", "FILE:abbr") and
 * returns a new domain, or null when the text describes no usable domain.
 * Texts that would need the console are refused: the built-in region
 * "var", which asks for its centre, and files named "-", "std" or "stdn"
 * (standard input). On failure a message saying why is copied into
 * message (at most size bytes, always terminated; message may be null when
 * size is 0). lookup may be null (all defaults). */
qmx_domain *qmx_domain_create(const char *text, const qmx_lookup *lookup, char *message,
                              size_t size);

/* A new domain from a domain record (missing plat and plon are taken from
 * the centre, as MAP_domain does), or null with a message when the record
 * is no usable domain (see qmx_domain_check). view may be null; for the
 * skew-T and tephigram frames it gives the plot rectangle (left, right,
 * bottom, top) of MAP_set_view, without which their points are missing. */
qmx_domain *qmx_domain_from_record(const DomainRecord *record, const float *view, char *message,
                                   size_t size);

/* Releases a domain; null is allowed. */
void qmx_domain_free(qmx_domain *domain);

/* 1 when the record is a usable domain: a projection or frame code the
 * library transforms with, and for the map projections (codes 1 to 9) a
 * centre and projection origin within +-90 degrees of latitude and finite
 * longitudes, standard and true latitudes within +-90, grid sizes nx and ny
 * of at least 1 and spacings dx and dy above 0. Otherwise 0 with the reason
 * in message (naming the field and its value). The rule that dezevir, this
 * interface and the Python package share. */
int qmx_domain_check(const DomainRecord *record, char *message, size_t size);

/* Copies the domain's record (plat and plon filled in) into *record.
 * Returns 0; -1 when an argument is null. */
int qmx_domain_record(const qmx_domain *domain, DomainRecord *record);

/* The result the decoder gave the domain's text: 1 a field form, 2 a region;
 * 1 for a domain made from a record. */
int qmx_domain_decoded(const qmx_domain *domain);

/* The domain rectangle in projection coordinates: out[0..3] = xmin, xmax,
 * ymin, ymax, as MAP_get_limits. Returns 0; -1 when an argument is null. */
int qmx_domain_limits(const qmx_domain *domain, float *out);

/* The four corners as grid points converted to projection coordinates
 * (proj = 1) or earth coordinates (proj = 0), in the order upper left,
 * upper right, lower left, lower right: a[i], b[i] are x, y or lat, lon.
 * Returns the number of corners converted (a corner off the earth is
 * -9999.0); -1 when an argument is null. */
int qmx_domain_corners(const qmx_domain *domain, int proj, float *a, float *b);

/* ---- Point conversions: status and outputs as the MAP_ function named ---- */

int qmx_domain_earth_to_proj(const qmx_domain *domain, float lat, float lon, float *x,
                             float *y); /* MAP_tran: 1 shown, 0 not */
int qmx_domain_proj_to_earth(const qmx_domain *domain, float x, float y, float *lat,
                             float *lon); /* MAP_untran: 1 or 0 */
int qmx_domain_grid_to_proj(const qmx_domain *domain, float gx, float gy, float *x,
                            float *y); /* MAP_grid_tran: 0 or -1 */
int qmx_domain_proj_to_grid(const qmx_domain *domain, float x, float y, float *gx,
                            float *gy); /* MAP_grid_untran: 0 or -1 */
/* The chains of dezevir: earth2grid is MAP_tran then MAP_grid_untran,
 * grid2earth MAP_grid_tran then MAP_untran; a point that fails a step is
 * -9999.0 in both outputs and gives 0. Returns 1 on success. */
int qmx_domain_earth_to_grid(const qmx_domain *domain, float lat, float lon, float *gx, float *gy);
int qmx_domain_grid_to_earth(const qmx_domain *domain, float gx, float gy, float *lat, float *lon);

/* ---- Array forms: n points, (a[i], b[i]) in, (x[i], y[i]) out ----
 *
 * Each point as the per-point call above, bit for bit; the outputs may be
 * the inputs themselves (in place), otherwise they must not overlap.
 * Returns the number of points whose call succeeded; 0 when n is 0 or a
 * pointer is null. The points go through the formulas in blocks,
 * vectorised where the processor allows. An array of 65,536 points or more
 * is split across threads: as many as the environment variable QMX_THREADS
 * says (1 to 64; 1 keeps every call on the caller's thread), else one per
 * processor; the results do not depend on the split. Below the threshold
 * nothing is allocated. */
size_t qmx_domain_earth_to_proj_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y);
size_t qmx_domain_proj_to_earth_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y);
size_t qmx_domain_grid_to_proj_array(const qmx_domain *domain, size_t n, const float *a,
                                     const float *b, float *x, float *y);
size_t qmx_domain_proj_to_grid_array(const qmx_domain *domain, size_t n, const float *a,
                                     const float *b, float *x, float *y);
size_t qmx_domain_earth_to_grid_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y);
size_t qmx_domain_grid_to_earth_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y);

/* ---- Directions (degrees clockwise, not normalised) ---- */

/* A direction relative to true north at projection point (x, y), returned
 * relative to grid north (MAP_dir_adj); -9999.0 when the satellite step
 * leaves the visible disc or the domain is null. */
float qmx_domain_dir_adj(const qmx_domain *domain, float dir, float x, float y);

/* A direction relative to grid north at (x, y), returned relative to true
 * north (MAP_undir_adj). */
float qmx_domain_undir_adj(const qmx_domain *domain, float dir, float x, float y);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
