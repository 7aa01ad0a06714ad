/* Location (city and station) database files: reading, writing, look-up. */
#ifndef QMX_LOCATION_CTY_READ_H
#define QMX_LOCATION_CTY_READ_H

#include <stdint.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* One place of a location file. Texts are NUL-terminated within their
 * arrays (field width plus one). */
typedef struct CtyRecord {
    char name[21];
    char state[3];
    char country[3];
    char id[10];
    int32_t prior;
    char star1; /* '*' or ' ' */
    char star2; /* '*' or ' ' */
    float lat;
    float lon;
    float elev;
    int32_t wmo;
    int32_t extra;
} CtyRecord;

/* The module has one current location file; the numbers passed to the
 * functions below identify nothing: every call works on the file opened
 * last. */

/* Opens `name` as the current file, replacing (and closing) any file open
 * before: mode 0 reads, mode 1 writes (through FILE_open). A "|command" name
 * is refused in both modes; for reading the name must be a regular file or a
 * standard-input name, anything else (a FIFO, a device, a directory) is
 * refused with the warning "CTY_open: <name> refused: <reason>". Returns a
 * nonnegative number and stores `info` as the file's information number, or
 * -1 when the mode is neither 0 nor 1 or the open fails (no current file). */
int CTY_open(const char *name, int mode, int info);

/* Reads the next record of the current file into `rec`. Each record is one
 * line of ten whitespace-separated fields "name state country id priority
 * lat lon elev wmo extra", text fields cut at 20, 2, 2 and 9 characters (the
 * rest of a longer word is read as the next field of the same line), words
 * after the tenth field ignored; an elevation above 9000 becomes -9999.0.
 * A line that does not give the ten fields is skipped with the warning
 * "CTY_read: <file>: line <n>: not a record of ten fields, skipped" (blank
 * lines silently), and `rec` is changed only by a whole record. Returns 10,
 * or -1 when no file is open or no record is left. */
int CTY_read(int fd, CtyRecord *rec);

/* Back to the start of the current file: 0, or -1 when none is open. */
int CTY_rewind(int fd);

/* Closes the current file: 0, or -1 when none is open. */
int CTY_close(int fd);

/* Back to the start of the current file and *info = its information number:
 * 0, or -1 when none is open (*info untouched). */
int CTY_getinfo(int fd, int *info);

/* Opens a location file by the opening rule: the `city_file` resource when
 * set ("none", any case, gives -1 silently), else `name`, else "sao.cty";
 * joined to the `file_path` resource. *count (when not none) = file size /
 * 59, at most 4000. Returns the CTY_open result; -1 with the warning
 * "CTY_open_file: Database file not found: ..." when it cannot be opened or
 * the path is 80 characters or longer. */
int CTY_open_file(const char *name, int *count);

/* Looks `key` up in the location file (opening rule as CTY_open_file):
 * the first record whose id, else name, else "%05d" WMO number equals the key
 * (letter case ignored). Returns 1 with the record in *rec, else 0. The file
 * is closed afterwards. */
int CTY_get(const char *name, const char *key, CtyRecord *rec);

/* As CTY_get; on a match stores the place's latitude and longitude and
 * returns 1, else returns 0 and leaves the outputs untouched. */
int CTY_get_loc(const char *name, const char *key, float *lat, float *lon);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
