/* Location table: the stations of a location file that lie inside a map
 * domain, loaded into a multi-key hash table and found by identifier, WMO
 * number or position; the query language of the `identifier` resource. */
#ifndef QMX_LOCATION_CTY_TOOL_H
#define QMX_LOCATION_CTY_TOOL_H

#include <stdint.h>

#include "domain/region.h"
#include "location/cty_read.h"
#include "location/table.h"
#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Store modes (the second argument of CTY_store). Any other mode reads and
 * filters the records without keeping them. */
#define CTY_MODE_FULL 1   /* full entries; keys: id, WMO text */
#define CTY_MODE_XY 2     /* position entries; keys: plot label, WMO text */
#define CTY_MODE_XY_LOC 3 /* as 2, and the position text as third key */

/* Longest plot label, without its terminator. */
#define CTY_LABEL_LEN 11

/* Data texts longer than this are refused by CTY_data_size. */
#define CTY_MAX_DATA_SIZE (1 << 20)

/* Entry of a mode-1 table: the whole location record and its data text. */
typedef struct CtyFull {
    CtyRecord rec;
    char *data; /* the entry's data text, or null */
} CtyFull;

/* Entry of a mode-2 or mode-3 table. */
typedef struct CtyPosition {
    char plot_label[CTY_LABEL_LEN + 1]; /* the name the station is plotted under */
    int32_t wmo;
    float x; /* projection coordinates in the domain given to the loader */
    float y;
    float elev;
    int32_t prior;
    char *data; /* the entry's data text, or null */
} CtyPosition;

/* Data callback: called once per entry with the record and the entry's new,
 * empty data text of CTY_data_size bytes, which it may fill (terminated
 * within those bytes). Its result is ignored. */
typedef int (*CtyEnterFunc)(const CtyRecord *rec, char *data);

/* Empties name and id, sets wmo to -9999 and lat, lon, elev to -9999.0;
 * other fields stay. Returns 0. */
int CTY_data_init(CtyRecord *rec);

/* Bytes of each entry's data text for the next loads (0: none). Returns 0;
 * a negative size or one above CTY_MAX_DATA_SIZE is refused with a warning:
 * entries then get no data text, and the result is -1. */
int CTY_data_size(int bytes);

/* Sets (or with null removes) the data callback. Returns 0. */
int CTY_enter_func(CtyEnterFunc func);

/* Plot-label rule of modes 2 and 3: 0 (initial) the WMO text when the
 * second character of id is "-", else id; 1 id when wmo is 99999, else the
 * WMO text; 2 id unless its second character is "-", else "b%05d" for
 * country "B_", else the identifier wmo_to_id makes; any other value keeps
 * the previous entry's label. Returns 0. */
int CTY_set_id_type(int type);

/* The `stat_prior` resource as an integer; 10 when it is not set. */
int CTY_get_prior(void);

/* Loads the location file (opening rule of CTY_open_file) into a new table,
 * releasing the table of an earlier load with its data texts first. Keeps
 * the records whose priority is at most `prior_limit` (-9999: CTY_get_prior),
 * that meet a criterion of the `identifier` resource (none, or the single
 * word "all": every record) and that lie inside `domain` widened by three
 * grid spacings; the domain becomes the current projection. The WMO text of
 * a record is "b%05d" of its number for country "B_", else "%05d". Each
 * entry gets a data text when CTY_data_size is set, filled by the data
 * callback. Returns the open result; 0 when the file could not be opened
 * (no table then). The file stays open as the current location file. */
int CTY_store(const char *name, int mode, const DomainRecord *domain, int prior_limit);

/* In a mode-1 table (after a mode-1 load) adds a full entry with only the
 * identifier (cut at 9 characters) and the number read from `wmo` (a buoy's
 * "b41001" gives 41001), keyed by both texts, with a data text as the
 * loader gives one. Returns 0. */
int CTY_make_entry_simple(const char *id, const char *wmo);

/* The number (from 0) of the first criterion the record meets; -1 when it
 * meets none; 1 when count is 0 or less. A criterion is met when its query
 * condition holds, when it equals the record's id or five-digit WMO text, or
 * when it is longer than 4 characters and begins the name (letter case
 * ignored throughout). */
int CTY_data_cmp(int count, const char *const *criteria, const CtyRecord *rec);

/* 1 when `text` is a query (begins with a query keyword such as "ST=",
 * "Lat<" or "RA<") or equals `id`, letter case ignored; else 0. */
int CTY_id_cmp(const char *text, const char *id);

/* 1 when count is 0 or less, or when CTY_id_cmp holds for a criterion;
 * else 0. */
int CTY_ids_cmp(int count, const char *const *criteria, const char *id);

/* Finds an entry by text: five digits or "b" and five more characters by
 * WMO text; an upper-case letter, any character and three digits by the
 * WMO text of the number id_to_wmo gives; anything else by identifier (mode
 * 1) or plot label. Returns 1 and copies the entry to `out`: a CtyRecord in
 * mode 1; in modes 2 and 3 a CtyPosition without its data field (which
 * keeps its value). 0 when not found. Without a table (other modes) returns
 * 1 and leaves `out` alone. */
int CTY_search(const char *text, void *out);

/* Nearest station of a mode-3 table by a ring search over cells of a tenth
 * of a degree, up to 49 cells away (across the antimeridian and over the
 * poles). Returns 1 and copies the entry (without its data field) to `out`;
 * 0 when there is none or the table is not of mode 3. */
int CTY_search_loc(float lat, float lon, CtyPosition *out);

/* The data text of the entry found by the text: by WMO text when it has 5
 * characters and begins with a digit, or 4 characters and begins with a
 * lower-case letter; by identifier or plot label otherwise. Null when not
 * found or without data. Points into the table. */
char *CTY_get_data(const char *text);

/* flag 0 restarts the walk over the entries in load order; every call
 * returns the data text of the next entry, null at the end, for an entry
 * without data and without a table. */
char *CTY_next_data(int flag);

/* flag 0 releases every entry's data text (the entries keep null); any
 * other flag empties them. Returns 0. */
int CTY_clear_data(int flag);

/* Releases the table and every data text. Returns 0. */
int CTY_clear(void);

/* The location table itself (no slots before the first load and after
 * CTY_clear). */
TabTable *CTY_get_table(void);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
