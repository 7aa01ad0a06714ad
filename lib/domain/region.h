/* Domain record, projection codes and the domain specification syntax;
 * the region database; domain comparison and printing. */
#ifndef QMX_DOMAIN_REGION_H
#define QMX_DOMAIN_REGION_H

#include <stddef.h>
#include <stdint.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Projection codes of DomainRecord.proj. The numbers are stored in region
 * files and domain texts and never change. Every family of codes the library
 * takes or gives has upper-case names with its module's prefix (DOM_PROJ_
 * here, MESS_ for message classes, FLAG_ for flag indices, RES_ for data
 * types and option codes, QMX_MISSING for the missing value). */
enum {
    DOM_PROJ_NONE = -1, /* not a projection (DOM_proj_str of an unknown word) */

    /* Map projections of the earth. */
    DOM_PROJ_PS = 1,                /* polar stereographic ("ps", "polar") */
    DOM_PROJ_LATLON = 2,            /* latitude-longitude ("ll", "lat") */
    DOM_PROJ_MERCATOR = 3,          /* Mercator ("me") */
    DOM_PROJ_LAMBERT = 4,           /* Lambert conformal conic ("lc", "lamb") */
    DOM_PROJ_ORTHOGRAPHIC = 5,      /* orthographic ("or") */
    DOM_PROJ_GNOMONIC = 6,          /* gnomonic ("gn") */
    DOM_PROJ_MOLLWEIDE = 7,         /* Mollweide ("mo") */
    DOM_PROJ_LAMBERT_AZIMUTHAL = 8, /* Lambert azimuthal equal-area ("la") */
    DOM_PROJ_SATELLITE = 9,         /* satellite view ("sat") */

    /* Plotting frames of charts and thermodynamic diagrams. */
    DOM_PROJ_XY = 20,                  /* "xy" */
    DOM_PROJ_XZ = 21,                  /* no keyword; printed "xz" */
    DOM_PROJ_XLOGY = 22,               /* "xlogy", "xlogp", "vert" */
    DOM_PROJ_HODOGRAPH = 23,           /* "hodo" */
    DOM_PROJ_CAT = 24,                 /* "cat" */
    DOM_PROJ_XP = 25,                  /* "xp" */
    DOM_PROJ_SKEWT = 40,               /* "skewt", "therm" */
    DOM_PROJ_STUVE = 41,               /* "stuve" */
    DOM_PROJ_EMAGRAM = 42,             /* "ema" */
    DOM_PROJ_TEPHIGRAM = 43,           /* "teph" */
    DOM_PROJ_UNROTATED_TEPHIGRAM = 44, /* "rteph" */
    DOM_PROJ_ZOOM = 50,                /* "zoom" */
    DOM_PROJ_SIZE = 51,                /* "size" */
    DOM_PROJ_PIXEL = 99,               /* "pix" */

    /* Codes below this one project the earth; the rest are plotting
     * frames. */
    DOM_PROJ_FIRST_FRAME = DOM_PROJ_XY
};

/* A map domain or diagram frame: fifteen 4-byte fields in this order. */
typedef struct DomainRecord {
    int32_t proj; /* projection code; -9999 missing, -1 not a projection */
    float plat;   /* projection origin latitude */
    float plon;   /* projection origin / orientation longitude */
    float param1;
    float param2;
    float param3;
    float param4;
    float param5;
    float clat; /* domain centre */
    float clon;
    float dx; /* grid spacing, projection units */
    float dy;
    int32_t nx; /* grid points */
    int32_t ny;
    int32_t ellipsoid; /* 1 with the "e" keyword option */
} DomainRecord;

/* Resets every field to missing (-9999, -9999.0) and ellipsoid to 0.
 * Returns 0. */
int DOM_init(DomainRecord *dom);

/* Projection code of a keyword (case-insensitive prefix match in a fixed
 * order: "ps"/"polar" 1, "ll"/"lat" 2, "me" 3, "lc"/"lamb" 4, ...); "miss"
 * gives -9999; anything else or a null text gives -1. */
int DOM_proj_str(const char *str);

/* Decodes a domain specification into `dom` (reset first).
 * Returns -9999 when the text is null, empty or "miss"; 1 when a field form
 * matched; 2 when the text was taken as a region name or file reference;
 * -1 when nothing matched ("DOM_decode: Invalid plot domain" is printed in
 * the warning class). Region references that nest too deeply (a region
 * entry that refers back to itself) also give -1, and so do values no map
 * can have: for the map projections a centre, origin, true or standard
 * latitude beyond +-90, nx or ny below 1, dx or dy not above 0 (the
 * warning then names the field and its value, "DOM_decode: Invalid plot
 * domain: clat = 400 is not a latitude (-90 to 90)"); the record keeps the
 * values read. Sets program flag 5,
 * file-naming key r and the station priority unless the result is -9999. */
int DOM_decode(const char *str, DomainRecord *dom);

/* Tries one field form: `fields` holds `count` field texts; f1..f8 are the
 * form's field codes (1 proj, 3 plon, 4 location, 5 clat, 6 clon, 7 nx,
 * 8 ny, 9 dx, 10 dy, 11 region), padded with 0. Returns 0 when the form
 * matched (the record holds its values), -1 when the field count does not
 * fit the form (record untouched), else the code of the failing field. */
int DOM_set_params(int count, const char *const *fields, DomainRecord *dom, int f1, int f2, int f3,
                   int f4, int f5, int f6, int f7, int f8);

/* Fills `dom` with a built-in region ("us", "ne", "at", "se", "mw", "sp",
 * "nw", "sw", "var" - the last asks for the centre). Returns 1 for one of
 * them (also sets the station priority and flag 5), else 0 (the record then
 * holds proj 1, 25 x 17, spacing 1.2). */
int DOM_get_def_region(const char *name, DomainRecord *dom);

/* Sets the station priority from a domain's north-south extent and the
 * stat_prior resource. Returns 0. */
int DOM_set_base_prior(float extent);

/* ---- Region database and region menu ---- */

/* Loads the region menu from the region file `file` (found along the
 * file_path resource). Returns 1 when the file was read, 0 when it could
 * not be opened. */
int DOM_read_menu(const char *file);

/* Looks an abbreviation (case-insensitive; null: the first entry) up in the
 * region file and copies its specification into `out`, which holds `size`
 * bytes (a specification that does not fit is not found). Returns 1 when
 * found, else 0. */
int DOM_search_file(const char *file, const char *abbr, char *out, size_t size);

/* Lists the abbreviations and descriptions of a region file in the print
 * class. Returns 0. */
int DOM_print_file(const char *file);

/* Region prompt; mode 1 lets plot_domain answer first. Returns the
 * DOM_decode result of the chosen region, 0 when going back or nothing is
 * to be asked, -1 after five failed answers. May end the program (status 43
 * for an invalid domain from a resource or in batch mode, 0 on exit). */
int DOM_prompt_region(DomainRecord *dom, int mode);

/* Domain from plot_domain (modes 1, 3, 4), then region; mode 4 falls back to
 * the first menu entry. Returns the DOM_decode result or 0. */
int DOM_get_region(DomainRecord *dom, int mode);

/* Decodes the first set of grid_domain, region, plot_domain. Returns the
 * DOM_decode result, or 0 when none is set. */
int DOM_get_grid_domain(DomainRecord *dom);

/* Label of item `item` (0 to 22) of the region menu; null outside that
 * range or for an empty item. Points into the module's storage. */
const char *DOM_get_region_name(int item);

/* Sets whether the region prompt is still to be made. Returns 0. */
int DOM_set_prompt_region(int flag);

/* ---- Comparison, printing and priorities ---- */

/* 1 when the two records describe the same domain, else 0. */
int DOM_comp(const DomainRecord *a, const DomainRecord *b);

/* 1 when the two records describe the same projection (grid aside). */
int DOM_comp_proj(const DomainRecord *a, const DomainRecord *b);

/* Prints the record as one specification-like line in message class `cls`
 * when that class is active. Returns 0. */
int DOM_print(unsigned int cls, const DomainRecord *dom);

/* (nx - 1) / (ny - 1), or 1.0 when nx or ny is 1 or less. */
float DOM_aspect(const DomainRecord *dom);

/* Station priority accessors. The setters return 0. */
int DOM_set_prior(int prior);
int DOM_get_prior(void);
int DOM_set_loc_prior(int prior);
int DOM_get_loc_prior(void);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
