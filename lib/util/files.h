/* Paths and files: joining directories and names, "~" expansion, the names
 * that stand for the standard streams, opening files, pipes and streams under
 * one call, the overwrite question, file type, size and time queries; the
 * selected time for data-file selection and the file-naming keys. */
#ifndef QMX_UTIL_FILES_H
#define QMX_UTIL_FILES_H

#include <stddef.h>
#include <stdio.h>

#include "util/date.h"
#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Longest expanded name ("~" expanded), not counting the terminator. */
#define FILE_MAX_PATH 159
/* Longest user name after "~". */
#define FILE_MAX_USER 31
/* Longest directory text built while creating directories. */
#define FILE_MAX_DIR 119
/* Longest text stored under one name key. */
#define FILE_MAX_KEY 29

/* 1 when `name` is a standard-stream name: the empty name (or none), "-",
 * "std" or "stdn" (letter case ignored); else 0. */
int FILE_is_stdio(const char *name);

/* 1 when `name` begins with "/", "." or "~" (never joined to a directory);
 * else 0. */
int FILE_fullpath(const char *name);

/* Appends "/" to the directory text `dir` (a buffer of `size` bytes) when the
 * text is not empty and does not already end in "/". When the buffer has no
 * room for the "/", the text is left unchanged. Returns 0. */
int FILE_add_path_delim(char *dir, size_t size);

/* Writes `name` with a leading "~" or "~user" expanded to the account's home
 * directory into `out` (a buffer of `size` bytes, always terminated). A name
 * without "~", or whose account is unknown, or whose user name is longer than
 * FILE_MAX_USER, is copied unchanged. Results are cut at FILE_MAX_PATH
 * characters and at size-1. Returns 0. */
int FILE_add_user_path(const char *name, char *out, size_t size);

/* Builds the path to open into `out` (a buffer of `size` bytes, always
 * terminated, text cut at size-1): a standard-stream name or a full path is
 * copied as it is; otherwise `dir` (none counts as empty), a "/" when that
 * text is not empty and does not end in one, then `name`. Returns `out`. */
char *FILE_add_path(const char *dir, const char *name, char *out, size_t size);

/* 1 when `name` is a standard-stream name or the expanded name exists (any
 * kind of file), else 0. */
int FILE_exist(const char *name);

/* Type tests on the expanded name, following symbolic links: 1 for a
 * directory / regular file / named pipe / character or block device; 0
 * otherwise, also when the status cannot be read. */
int FILE_is_dir(const char *name);
int FILE_is_file(const char *name);
int FILE_is_fifo(const char *name);
int FILE_is_device(const char *name);

/* Size in bytes of the expanded name as a 32-bit integer (sizes beyond
 * 2147483647 give 2147483647), or -1 when the status cannot be read. */
int FILE_size(const char *name);

/* Modification time of the expanded name in seconds since 1970-01-01 00:00
 * UTC, or -1 when the status cannot be read. */
long FILE_modtime(const char *name);

/* Removes the expanded name; 0 on success, -1 on failure. */
int FILE_delete(const char *name);

/* Creates the missing directories of `path` (backslashes in it are turned
 * into "/" in place), leaving out the last `leave` components. Returns 1 when
 * the directory part of the path (up to its last "/") already existed and
 * nothing was created, else 0. Creation errors are ignored; a directory text
 * longer than FILE_MAX_DIR characters stops the creation. */
int FILE_make_dir(char *path, int leave);

/* Opens `name` with `mode` (as fopen: "r", "w", "a" and variants):
 * a standard-stream name gives stdin for a mode beginning with "r", else
 * stdout; "|command" starts the command through the shell, connected for
 * reading or writing as the mode says; any other name is "~"-expanded and,
 * for modes beginning with "w" or "a", its missing directories are created
 * first. Returns the stream, or none when it cannot be opened (also for a
 * null or empty mode, or an expanded name longer than FILE_MAX_PATH).
 * Close it with FILE_close. */
FILE *FILE_open(const char *name, const char *mode);

/* Closes a stream of FILE_open: the standard streams are only flushed, a
 * command's stream is closed with pclose (its exit status returned), any
 * other stream with fclose. Returns 0 on success, EOF (or the command's
 * status) otherwise; none gives -1. */
int FILE_close(FILE *fp);

/* How an output file is to be treated: 1 write it (new or overwritten),
 * 2 append to it, 3 keep the existing file, 0 the file exists and `kind` is
 * neither 1 nor 2. Uses flag 15, batch mode, and else asks the question on
 * the console (kind 1 "Y,N,Use,Over", kind 2 also "App"). */
int FILE_overwrite(const char *name, int kind);

/* The selected time for data-file selection: set copies `date` in, get
 * copies it out, reset sets year, month, day, hour and minute to -9999.
 * Initially every field is -9999 except second, 0. All return 0. */
int FILE_set_time(const DateRecord *date);
int FILE_get_time(DateRecord *date);
int FILE_reset_time(void);

/* Stores at most FILE_MAX_KEY characters of `text` (none counts as empty)
 * under the key character `key` (its byte value, 0-255), every blank turned
 * into "_". Returns 0. */
int FILE_set_key(int key, const char *text);

/* Copies the text stored under `key` into `out` (a buffer of `size` bytes,
 * always terminated when size > 0). Returns 0. */
int FILE_get_key(int key, char *out, size_t size);

/* The installed data directory (region and station databases, the installed
 * defaults file), without a trailing "/". Found at run time next to the
 * installed program or shared library (an install tree moved or installed
 * with another prefix stays consistent); when no database lies there, the
 * directory configured at build time. The text belongs to the module and
 * stays valid for the whole process. */
const char *FILE_data_dir(void);

/* Stores the sharing value (initially 1). Returns 0. */
int QMX_share(int value);

/* ---- Data-file naming conventions ---------------------------------------
 * A convention is a file-name template with date codes (%Y %y %m %b %d %j
 * %h %n, each with an optional number N: "%3h" is the hour cut down to a
 * multiple of 3), path codes (%C %D %F %R %G %I %W %T %M %S and %{name},
 * the directories of the path resources con_path, data_path, file_path,
 * raw_path, grid_path, image_path, watch_path, text_path, model_path,
 * sat_path or of the resource `name`), %e (the convention's extension), %%
 * and key codes (% and any other character: the text of that name key, "0"
 * when it is empty; with N exactly N characters, a shorter key padded with
 * "_"). "{" and "}" are dropped and blanks become "_". Names produced are at
 * most FILE_MAX_PATH characters; longer ones are cut. */

/* Library data-file types recognised by FILE_type. */
#define FILE_TYPE_SFC 11
#define FILE_TYPE_UPA 12
#define FILE_TYPE_RAW 5
#define FILE_TYPE_GRID 6
#define FILE_TYPE_META 8
#define FILE_TYPE_IMG 9

/* Selects the convention of `request`: "none" clears the template (result 0);
 * "@template" takes the rest as the template (result 1); otherwise every
 * ":k=value" part stores a name key (FILE_set_key) and is cut off, and the
 * rest is looked up in the name-convention file (resource name_conv, default
 * "name_conv", in the directory of file_path; lines "name template header
 * min_size", "#" comments, a header "-" for none). A line whose name equals
 * the specification (letter case ignored) or is a prefix of it (then the
 * extension is the text after the specification's last "_") selects that
 * line: result 1. Otherwise the specification itself becomes the template:
 * result 0. The first call clears every name key; every call empties the
 * file name. */
int FILE_set_name(const char *request);

/* Sets the period, template and header template from "period template
 * [header]" ("%d %s %s"; a missing or "-" header is none). Returns 0. */
int FILE_set_name_conv(const char *text);

/* Writes "period template header" into `buf` of `size` bytes (cut at
 * size-1). Returns 0. */
int FILE_get_name_conv(char *buf, size_t size);

/* Save the period, templates, file name and file-name kind, or bring the
 * saved ones back. Return 0. */
int FILE_save_name_conv(void);
int FILE_restore_name_conv(void);

/* The period of the file set in seconds (3600 initially, -9999 after an
 * expansion whose template has no day, hour or minute code). */
int FILE_set_late_off(int seconds);
int FILE_get_late_off(void);

/* Sets the file name (cut at FILE_MAX_PATH characters) as one given by the
 * user. Returns 0. */
int FILE_set_filename(const char *name);

/* Copies the file name into `buf` of `size` bytes when `buf` is not null;
 * returns the module's copy (valid until the name next changes). */
const char *FILE_get_filename(char *buf, size_t size);

/* Minimum file size requested by a caller (0: the convention's own).
 * FILE_get_min_size gives the requested size when it is not 0, else the
 * convention's. */
int FILE_set_min_size(int size);
int FILE_get_min_size(void);

/* Declares the type of the files read (1: names may carry extra
 * information after "#", "-", "+" or ":"). Returns 0. */
int FILE_set_type(int type);

/* The extra information cut off a file name: set stores a copy (returns 0),
 * get returns the module's copy. */
int FILE_set_ext_info(const char *text);
const char *FILE_get_ext_info(void);

/* From the third character of `name` on, cuts the name at the first "#",
 * "-", "+" or ":" (changed in place) and keeps the cut-off part as the extra
 * information. Returns 0. */
int FILE_extract_extra_info(char *name);

/* Expands the current template for `date` (null: the date of the last
 * expansion) into `out` of `size` bytes (may be null) and into the file
 * name; the selected time (FILE_set_time) takes precedence over the record
 * field by field. Without a template the result is the file name, or
 * "filename" when there is none; a standard-stream template gives "-".
 * Returns 1. */
int FILE_set_date(const DateRecord *date, char *out, size_t size);

/* Expands the header template for `date` (null: the date of the last
 * expansion) into `out`. 0 without expanding when the date's year is
 * -9999; otherwise 1 when the header name is not empty, else 0. */
int FILE_hdr_set_date(const DateRecord *date, char *out, size_t size);

/* Expands the template for the time of `date` plus `offset` seconds.
 * Returns the offset divided by the period (by 100000 when the period is 0
 * or less). */
int FILE_set_date_off(const DateRecord *date, int offset, char *out, size_t size);

/* The library data-file type of the regular file `name` from its first
 * bytes (FILE_TYPE_*); -1 when it is none of them or cannot be read. When
 * the name cannot be opened and contains "-", the part before the first "-"
 * is tried. */
int FILE_type(const char *name);

/* ---- Data-file selection --------------------------------------------------
 * Resources read: filename (a list of names), current (a current or latest
 * specification), num_hour ("hours[:minutes][,hours[:minutes]]": span and
 * step). The environment variable "qmxcurtime" ("#" optional, then
 * YYYYMMDDHHMM) replaces the clock; an invalid value is ignored with a
 * warning. */

/* Resolves a current/latest specification "[#YYYYMMDDHHMM][[+|-]offset]
 * [l|la[#count]][[+|-]offset]" (null: "la"; an offset is "DdH[:M]" or
 * "H[:M]"; a leading "cu" is skipped) into a file name in `out` of `size`
 * bytes: the reference time (the "#" time, else "qmxcurtime", else the
 * clock), fitted back to the selected time, moved by the first offset,
 * searched back (forward after a "+") one period at a time (100000 seconds
 * when the period is 0 or less; at most count periods, 500 by default) for
 * a file larger than the minimum size, moved by the second offset. The
 * search reads the directory once and never looks past the oldest (newest,
 * forward) file that fits the template, nor at periods whose name cannot be
 * one of its files; names that do not follow the time (no year in the
 * template, a selected year, a cycle) are tried one by one, for eight years
 * of periods and 20,000 names at most. After a search that finds nothing the name is that of the
 * period count periods on from the first. Returns that time in seconds cut down to a multiple of
 * the period (not cut when the period is 0 or less). */
int FILE_set_current(const char *request, char *out, size_t size);

/* Resolves a name given by the user into `out` of `size` bytes: "exit" ends
 * the program (status 0); "@name" is taken unchanged; standard-stream names
 * give "-"; with a convention, "#..." and "la..." go to FILE_set_current,
 * "cu..." without its "cu", and other names are matched against the
 * template, reading the date fields and completing the name; without a
 * convention the name is used as it is. Returns 0. */
int FILE_set_file(const char *name, char *out, size_t size);

/* Finds the input file from the filename resource, the current resource (or
 * "la" in batch mode) or by asking up to 4 times with `prompt`. 1 when the
 * file exists, 0 when a given name does not exist. Ends the program with
 * status 0 for "list" and "exit", with 10 when the current or latest file or
 * every answer is missing. */
int FILE_get_file(const char *prompt, char *out, size_t size);

/* As FILE_get_file, asking once and returning 0 for a missing file instead
 * of ending the program. */
int FILE_get_file_only(const char *prompt, char *out, size_t size);

/* Prints, across the line in columns, the files that fit the current
 * template (date codes become patterns). Nothing is run: the pattern is
 * expanded in the process. Returns 0. */
int FILE_list_file(void);

/* Starts a sequence at `date` with the span and step of num_hour and the
 * names of the filename resource. Returns 0. */
int FILE_first(const DateRecord *date);

/* The next file name of the sequence into `out`: 1, or 0 when the sequence
 * is over. */
int FILE_get_next(char *out, size_t size);

/* The file one step before or after the sequence's first position. Return
 * 1. */
int FILE_prev_file(char *out, size_t size);
int FILE_next_file(char *out, size_t size);

/* The span and the step of the num_hour resource in seconds (span: the
 * default hours when unset; step: the period when unset). */
int FILE_num_hour(void);
int FILE_get_skip(void);

/* The period when it is above 0, else 100000. */
int FILE_get_offset(void);

/* The number of further files: the span when one name is given (0 without
 * a span), the names less one when several are given, else the span. */
int FILE_get_num_file(void);

/* The span used when num_hour is unset, in hours. Returns 0. */
int FILE_set_def_hours(int hours);

/* The next step position of the sequence in seconds: get, or set (returns
 * 0). */
int FILE_get_nsecs(void);
int FILE_set_nsecs(int seconds);

/* The span of the current sequence in seconds. */
int FILE_get_num_hour(void);

/* Prints `text` and the sequence's first date at the debug class. Returns
 * 0. */
int FILE_print_first_date(const char *text);

/* Copies the date of the last expansion or name match into `date`. Returns
 * 0. */
int FILE_get_date(DateRecord *date);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
