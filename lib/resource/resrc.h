/* Resources: the process-wide store of named text values, typed lookup,
 * the option catalogue and start-up, resolution from the command line, the
 * environment and the defaults files, value conversion and option help. */
#ifndef QMX_RESOURCE_RESRC_H
#define QMX_RESOURCE_RESRC_H

#include <stddef.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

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

/* Option codes: the keys of the option catalogue, by which a command names
 * its keyed and positional options in the 0-terminated lists it hands to
 * RES_init and RES_help_print. The numbers never change; a code not named
 * here is outside the catalogue. */
enum {
    RES_OPT_BACKGROUND = 2,     /* background (-bg) */
    RES_OPT_BATCH = 3,          /* batch (-ba) */
    RES_OPT_BULL_FILE = 5,      /* bull_file (-bf) */
    RES_OPT_CITY_FILE = 6,      /* city_file (-cf) */
    RES_OPT_COLOR_CLABEL = 8,   /* color_clabel (-cocl) */
    RES_OPT_COLOR_CLOUD = 9,    /* color_cloud (-cocd) */
    RES_OPT_COLOR_CMAP = 10,    /* color_cmap (-cocm) */
    RES_OPT_COLOR_CONT = 11,    /* color_cont (-coco) */
    RES_OPT_COLOR_DATA = 13,    /* color_data (-cod) */
    RES_OPT_COLOR_FILL = 15,    /* color_fill (-cof) */
    RES_OPT_COLOR_FRONT = 16,   /* color_front (-cofr) */
    RES_OPT_COLOR_GRID = 17,    /* color_grid (-cogr) */
    RES_OPT_COLOR_HODO = 18,    /* color_hodo (-coh) */
    RES_OPT_COLOR_HODTXT = 19,  /* color_hodtxt (-coht) */
    RES_OPT_COLOR_LABEL = 20,   /* color_label (-cola) */
    RES_OPT_COLOR_LINE = 22,    /* color_line (-coln) */
    RES_OPT_COLOR_MAP = 23,     /* color_map (-com) */
    RES_OPT_COLOR_POP = 24,     /* color_pop (-copp) */
    RES_OPT_COLOR_SOUND = 26,   /* color_sound (-cosd) */
    RES_OPT_COLOR_TABLE = 27,   /* color_table (-ct) */
    RES_OPT_COLOR_TEXT = 28,    /* color_text (-cot) */
    RES_OPT_COLOR_THERM = 29,   /* color_therm (-coth) */
    RES_OPT_COLOR_THRMTXT = 30, /* color_thrmtxt (-cott) */
    RES_OPT_COLOR_WIND = 31,    /* color_wind (-cowd) */
    RES_OPT_COLOR_WX = 32,      /* color_wx (-cowx) */
    RES_OPT_COMMAND_LIST = 33,  /* command (positional, every free value) */
    RES_OPT_COMMAND = 34,       /* command (-cd) */
    RES_OPT_CON_BASE = 35,      /* con_base (-cb) */
    RES_OPT_CON_INTERVAL = 37,  /* con_interval (-in) */
    RES_OPT_CON_PATH = 39,      /* con_path (-cp) */
    RES_OPT_CURRENT = 40,       /* current (-cu) */
    RES_OPT_DATA_PATH = 41,     /* data_path (-dp) */
    RES_OPT_DRAW = 44,          /* draw (-dr) */
    RES_OPT_DECODE_HOUR = 45,   /* decode_hour (-dh) */
    RES_OPT_DEVICE = 46,        /* device (-de) */
    RES_OPT_FILE_PARAM = 47,    /* file_param (-pf) */
    RES_OPT_FILE_PATH = 48,     /* file_path (-fp) */
    RES_OPT_FILENAME = 49,      /* filename (positional 1) */
    RES_OPT_FILENAME_LIST = 50, /* filename (positional, every free value) */
    RES_OPT_FONT_LIST = 51,     /* font_list (-fl) */
    RES_OPT_FORECAST = 52,      /* forecast (-fc) */
    RES_OPT_GEOMETRY = 53,      /* geometry (-ge) */
    RES_OPT_GRID_NUM = 54,      /* grid_num (-gn) */
    RES_OPT_GRID_PATH = 55,     /* grid_path (-gp) */
    RES_OPT_GRID_TYPE = 56,     /* grid_type (-gt) */
    RES_OPT_HELP = 57,          /* help (-h) */
    RES_OPT_HOUR = 58,          /* hour (-ho) */
    RES_OPT_ICON = 59,          /* icon (-ic) */
    RES_OPT_IDENTIFIER = 60,    /* identifier (-id) */
    RES_OPT_IMAGE_PATH = 63,    /* image_path (-ip) */
    RES_OPT_IN_FILE = 64,       /* in_file (-if) */
    RES_OPT_IN_FILE_LIST = 65,  /* in_file (-if) */
    RES_OPT_INGESTOR = 67,      /* ingestor (-di) */
    RES_OPT_INPUT = 68,         /* input (-in) */
    RES_OPT_LABEL = 69,         /* label (-la) */
    RES_OPT_LEVEL = 71,         /* level (-le) */
    RES_OPT_MAP_FILE = 72,      /* map_file (-mf) */
    RES_OPT_MESSAGE = 73,       /* message (-me) */
    RES_OPT_MODEL = 74,         /* model (-mo) */
    RES_OPT_NAME_CONV = 76,     /* name_conv (-nc) */
    RES_OPT_NUM_HOUR = 78,      /* num_hour (-nh) */
    RES_OPT_OBJECT_PARAM = 79,  /* object_param (-oa) */
    RES_OPT_OUT_FILE = 80,      /* out_file (-of) */
    RES_OPT_OUTPUT = 82,        /* output (-ou) */
    RES_OPT_PARAMETER = 83,     /* parameter (-pa) */
    RES_OPT_PLOT_DOMAIN = 84,   /* plot_domain (-pd) */
    RES_OPT_PLOT_FORMAT = 85,   /* plot_format (-fm) */
    RES_OPT_PLOT_PARAM = 86,    /* plot_param (-pp) */
    RES_OPT_PLOT_SCALE = 88,    /* plot_scale (-sc) */
    RES_OPT_PLOT_TYPE = 89,     /* plot_type (-pl) */
    RES_OPT_PRODUCT = 92,       /* product (-ph) */
    RES_OPT_RAW_PATH = 94,      /* raw_path (-rp) */
    RES_OPT_REGION = 96,        /* region (-re) */
    RES_OPT_STAT_PRIOR = 98,    /* stat_prior (-pr) */
    RES_OPT_STATE = 99,         /* state (-st) */
    RES_OPT_TABLE = 100,        /* table (-ta) */
    RES_OPT_TIME = 101,         /* time (-ft) */
    RES_OPT_TITLE = 102,        /* title (-ti) */
    RES_OPT_VALUE = 104,        /* value (positional, every free value) */
    RES_OPT_VARIABLE = 105,     /* variable (-va) */
    RES_OPT_WATCH_PATH = 106,   /* watch_path (-wp) */
    RES_OPT_WINDOW_NUM = 107,   /* window_num (-wn) */
    RES_OPT_COLOR_WATCH = 108,  /* color_watch (-cowa) */
    RES_OPT_LOG_FILE = 109,     /* log_file (-lf) */
    RES_OPT_GRID_DOMAIN = 110,  /* grid_domain (-gd) */
    RES_OPT_INPUT_INP = 111,    /* input (-inp) */
    RES_OPT_TEXT_PATH = 112,    /* text_path (-tp) */
    RES_OPT_MODEL_PATH = 113,   /* model_path (-mp) */
    RES_OPT_SAT_PATH = 114      /* sat_path (-sp) */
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

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
