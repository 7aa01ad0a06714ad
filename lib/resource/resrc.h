/* Resources: the process-wide store of named text values, typed lookup,
 * the option catalogue and start-up, resolution from the command line, the
 * environment and the defaults files, value conversion and option help. */
#ifndef QMX_RESOURCE_RESRC_H
#define QMX_RESOURCE_RESRC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Data-type codes: how a resource text is converted, or which global setting
 * it drives.  "Global" types act without a destination. */
enum {
    RES_BOOL = 1,       /* int32_t: "true"/"on"/"yes" 1, "false"/"off"/"no" 0, no text 1 */
    RES_INT = 2,        /* int32_t: decimal or 0x hexadecimal, signed */
    RES_SHORT = 3,      /* int16_t: unsigned decimal */
    RES_LONG = 4,       /* int32_t: unsigned decimal */
    RES_FLOAT = 5,      /* float: leading number, 0 when none */
    RES_STRING = 6,     /* const char *: the stored text itself */
    RES_COPY = 7,       /* char[size]: a copy of the text */
    RES_PATH = 8,       /* char *: new heap copy ending in "/" ("none": a constant "") */
    RES_MESS = 9,       /* global: message level (MESS_set_str) */
    RES_DRAW = 10,      /* global: draw components into the plot switches */
    RES_CURRENT = 11,   /* nothing */
    RES_HOUR = 12,      /* global: requested file time (FILE_set_time) */
    RES_REGION = 13,    /* DomainRecord: DOM_decode */
    RES_NAMECONV = 14,  /* nothing */
    RES_INGESTOR = 15,  /* nothing */
    RES_FILEPARAM = 16, /* global: existing-file policy into flag 15 */
    RES_DEVICE = 17,    /* const char *: device code into flag 2, parameter text out */
    RES_PLOTTYPE = 18,  /* global: plot type into flag 11 */
    RES_PLAIN_INT = 19, /* int32_t: leading integer, 0 when none */
    RES_DOMAIN = 20,    /* DomainRecord: DOM_decode */
    RES_LIST = 21,      /* newline-joined list, split by RES_getvals */
    RES_BATCH = 22,     /* global: batch switch (flag 19) */
    RES_HELP = 23       /* global: help switch (flag 20) */
};

/* One option row.  A keyed row has an abbreviation and position 0; a
 * positional row has no abbreviation (null) and a position 1 to 10, where 10
 * takes every positional value that no row with its own position takes.
 * `name` null ends a table; the empty name marks a code outside the
 * catalogue.  `dest` (with its size in bytes) receives the applied value at
 * start-up; `count` receives the item count for a type-21 row, whose `dest`
 * is then a `char ***` (a token array released with free_parsed_array). */
typedef struct ResOption {
    const char *name;
    const char *env;
    const char *abbrev;
    int position;
    int type;
    void *dest;
    size_t dest_size;
    int *count;
} ResOption;

/* ---- Store ------------------------------------------------------------ */

/* Stores `value` (copied; null for an option without value) under `name`,
 * replacing an earlier value, option index and type.  0, or -1 when a new
 * entry cannot be allocated. */
int RES_new(int opt_index, const char *name, const char *value, int type);

/* Joins `value` to the existing value with a newline ("old\nnew"), or creates
 * the entry as RES_new does; an existing entry keeps its index and type, and a
 * null value changes nothing.  0, or -1 when a new entry cannot be
 * allocated. */
int RES_append(int opt_index, const char *name, const char *value, int type);

/* RES_new with option index -9999 and type 6. */
int RES_put(const char *name, const char *value);

/* The stored text ("" for an entry without value), null when there is no
 * entry of that name.  Points into the store: valid until the entry's value
 * is next replaced or appended to.  Before RES_init or RES_decode has run,
 * an absent "file_path" gives the data directory of the environment
 * variable qmxfile when it is set and not empty, else the installed data
 * directory (FILE_data_dir), so that a library caller without resources
 * finds the databases. */
const char *RES_get(const char *name);

/* Converts the resource's value into `dest` (of `size` bytes) with
 * RES_conv_data and the given type (which need not be the stored type).
 * 0 when there is no entry or no destination; otherwise the conversion's
 * result.  An absent resource leaves `dest` untouched. */
int RES_getval(const char *name, void *dest, size_t size, int type);

/* Sets *count to 0 and *list to null, then splits the value with
 * parse_string at newlines (stored type 21) or at commas (other types).
 * Returns the item count; the list is a token array owned by the caller
 * (free_parsed_array(count, list)).  0 for an absent entry or no value. */
int RES_getvals(const char *name, int *count, char ***list);

/* Prints every entry in list order at message class 8: "%s: %s\n" or "%s:\n"
 * for an entry without value.  Returns 0. */
int RES_list(void);

/* Remembers a copy of the command line.  Returns 1. */
int RES_setCL(int argc, const char *const *argv);

/* The program path (first word of the remembered command line), or null
 * before RES_setCL. */
const char *RES_get_prog(void);

/* Writes the program's base name (the text after the last "/"; "QMX" before
 * RES_setCL) into `buf` of `size` bytes, cut to size - 1 characters, and
 * returns `buf`.  With a null `buf` returns a new heap text owned by the
 * caller (free()), or null when memory runs out: every pointer it hands out
 * may be passed to free(). */
char *RES_get_progname(char *buf, size_t size);

/* ---- Option table and start-up ----------------------------------------- */

/* Stores the values into the row; returns 1. */
int RES_fill_obj(ResOption *row, const char *name, const char *env, const char *abbrev,
                 int position, int type, void *dest, size_t dest_size, int *count);

/* Fills the row from the option catalogue (no destination).  For a code
 * outside the catalogue the row gets the empty name and the code is printed
 * on standard output with "%d\n".  Returns 1. */
int RES_enter(ResOption *row, int code);

/* Start-up of a command: resets the program flags to -9999, builds the
 * option table from the two 0-terminated code lists (a null list is empty),
 * resolves every resource (RES_decode) and sets the time zone from "qmxtz".
 * Returns 1. */
int RES_init(int argc, const char *const *argv, const int *keys, const int *positional);

/* Resolves the resources of the option table (ended by a row with a null
 * name) from the defaults files, the environment and the command line, and
 * applies the rows' values.  Returns 0. */
int RES_decode(const char *prog, int argc, const char *const *argv, const ResOption *table);

/* ---- Conversion --------------------------------------------------------- */

/* Converts or applies one value of the given type; `dest` has `size` bytes
 * (a destination smaller than its type needs is refused with result 0, and a
 * type-7 copy is cut to size - 1 characters).  1 when the type was handled
 * (also when a keyword matched nothing); 0 when there was no text (types
 * other than 1, 22 and 23) or no destination for a type that needs one.
 * Type 8 hands out a heap text owned by the caller (except for "none", which
 * gives a constant ""); types 6 and 17 hand out pointers into `value`. */
int RES_conv_data(const char *value, void *dest, size_t size, int type);

/* Device code from the first character of the device name: p 4, h or q 5,
 * m 3, w 6, anything else 1. */
int RES_set_device(const char *name);

/* ---- Help ----------------------------------------------------------------- */

/* Prints the whole option help of a command at class 0xF.  Returns 1. */
int RES_help_print(const char *name, const int *keys, const int *positional);

/* Prints the help entry of one option code at class 0xF; a code outside the
 * catalogue is printed with "%d\n" on standard output.  Returns 1. */
int RES_help_item(int code);

#ifdef __cplusplus
}
#endif

#endif
