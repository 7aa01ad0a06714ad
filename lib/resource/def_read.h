/* Defaults-file reader: finds and reads the defaults file of a directory of
 * the search path, returns its resource lines while evaluating the
 * conditionals DEF, UNDEF, IF, ELIF, ELSE and END, matches keys ("*"
 * patterns) against the qualified names of the running program's resources,
 * and looks up the environment variables of a resource.
 *
 * Qualified name of a resource R: prog.R, or title.R after DEF_name(title),
 * or prog.sub.R after DEF_name("+sub"); prog is the program's base name.
 *
 * Tags and the conditional state live for the whole process: they are not
 * reset when a file is closed or another is opened.
 *
 * Supported lengths (longer texts are rejected, see each function): lines of
 * 249 characters, keys of 49, values of 199, program and alternative names
 * of 29, qualified names of 51, environment-variable names of 44, last key
 * components of 29, literal runs after a "*" of 39; at most 10 tags and 20
 * open IF levels (deeper levels are counted but never read). */
#ifndef QMX_RESOURCE_DEF_READ_H
#define QMX_RESOURCE_DEF_READ_H

#include <stddef.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

#define DEF_MAX_LINE 249  /* characters of a defaults-file line */
#define DEF_MAX_KEY 49    /* characters of a key */
#define DEF_MAX_VALUE 199 /* characters of a value */
#define DEF_MAX_NAME 29   /* program name, alternative name, last key component */
#define DEF_MAX_TAGS 10   /* defined tags */
#define DEF_MAX_LEVELS 20 /* open IF levels */

/* Closes the current file and opens the defaults file of `path` (none or
 * "" means ".qmxdef" in the current directory). A directory is searched for
 * "qmx.cfg", then ".qmxdef", then "Qmx.res". The file must be a regular
 * file (or standard input by its names) that belongs to the running user or
 * to root and that neither group nor others may write; any other file is
 * skipped with a warning "DEF_open: <name> skipped: <reason>". A "|command"
 * is never run. 0 when a file is open, else -1 (silently when there is no
 * such file). */
int DEF_open(const char *path);

/* Closes the current file; returns 0. */
int DEF_close(void);

/* Takes the program's base name (RES_get_progname) as the program name of
 * the qualified names; returns 0. A name longer than 29 characters is cut. */
int DEF_prog(void);

/* Sets the alternative program name (a leading "+" selects a sub-section);
 * none clears it. A name longer than 29 characters is ignored with a
 * warning and the alternative name is cleared. Returns 0. */
int DEF_name(const char *title);
/* The same as DEF_name. */
int DEF_title(const char *title);

/* Forgets all tags (not the conditional state); returns 0. */
int DEF_clr_tag(void);

/* Adds a copy of `tag` to the defined tags (the caller's text need not stay
 * valid). -1 when 10 tags are defined already or the tag is none; else 0. */
int DEF_tag(const char *tag);

/* Reads lines of the open file until a resource line of an active section is
 * found: returns 1 with the lower-cased key (one trailing ":" removed) in
 * `key` and the value in `value`. -1 at the end of the file, when no file is
 * open, or when `key` is none. Buffers of `key_size` and `value_size` bytes
 * are never overrun: a line longer than 249 characters, a key longer than
 * 49 or a value longer than 199 characters (or than its buffer can hold) is
 * skipped with a warning. `value` may be none (the value is then dropped). */
int DEF_get(char *key, size_t key_size, char *value, size_t value_size);

/* 1 when `key` (lower case) matches the qualified name of resource `name`,
 * else 0. */
int DEF_cmp(const char *name, const char *key);

/* 1 when `key` matches the qualified name of the resource named by its last
 * component (the text after its last "." or "*"), else 0; a key without "."
 * or "*" is never valid. */
int DEF_valid(const char *key);

/* Copies the last component of `key` (the text after its last "." or "*",
 * the whole key when it has neither) into `out` of `size` bytes; returns 1.
 * A component longer than 29 characters or than `out` can hold gives the
 * empty text and 0. */
int DEF_parse_name(const char *key, char *out, size_t size);

/* Looks up the environment for resource `name`: "qmx" + qualified name,
 * then `var` when given and not empty, then "qmx" + name. The first that is
 * set is copied into `out` of `size` bytes: returns 1. None set: 0. A value
 * longer than 199 characters (or than `out` can hold) is skipped with a
 * warning and the next variable is tried. */
int DEF_env(const char *name, const char *var, char *out, size_t size);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
