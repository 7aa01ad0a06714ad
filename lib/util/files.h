/* Paths and files: joining directories and names, "~" expansion, the names
 * that stand for the standard streams, opening files, pipes and streams under
 * one call, the overwrite question, file type, size and time queries; the
 * selected time for data-file selection and the file-naming keys. */
#ifndef QMX_UTIL_FILES_H
#define QMX_UTIL_FILES_H

#include <stddef.h>
#include <stdio.h>

#include "util/date.h"

#ifdef __cplusplus
extern "C" {
#endif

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

#ifdef __cplusplus
}
#endif

#endif
