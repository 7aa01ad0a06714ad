/* Message output: every line the system shows goes through MESS_print with a
 * message class; a process-wide level mask decides which classes are shown.
 * Messages can be copied to a message file and terminal output can pause
 * after every screenful.
 *
 * Classes (32-bit masks): print 0xF (standard output), error 0x30 and warning
 * 0xC0 (standard error), message 0xF00, out1 0xF000 to out4 0xF000000,
 * debug 0xF0000000 (all standard output). A level enables a class and every
 * less verbose one. */
#ifndef QMX_CONSOLE_MESS_H
#define QMX_CONSOLE_MESS_H

#include <stdio.h>

#include "qmx_export.h"

#define MESS_PRINT 0xFu
#define MESS_ERROR 0x30u
#define MESS_WARN 0xC0u
#define MESS_MESS 0xF00u
#define MESS_OUT1 0xF000u
#define MESS_OUT2 0xF0000u
#define MESS_OUT3 0xF00000u
#define MESS_OUT4 0xF000000u
#define MESS_DEBUG 0xF0000000u

/* Masks made of the classes. */
#define MESS_NONE 0x0u                                   /* no class: silent */
#define MESS_ALL 0xFFFFFFFFu                             /* every class */
#define MESS_STDERR (MESS_ERROR | MESS_WARN)             /* the classes of standard error */
#define MESS_QUIET (MESS_PRINT | MESS_ERROR | MESS_WARN) /* results, errors and warnings */

/* A level word's trailing letter a to d ("warnc", "debugd") keeps one bit of
 * each 4-bit group: MESS_DEBUG & MESS_PART_D is the fourth debug bit. */
#define MESS_PART_A 0x11111111u
#define MESS_PART_B 0x22222222u
#define MESS_PART_C 0x44444444u
#define MESS_PART_D 0x88888888u

/* Codes of MESS_set: remove, set or add the mask. The first three count as
 * an explicit setting; the ALWAYS ones act without counting; the DEFAULT
 * ones act only while no explicit setting was made (a program's default
 * level, which the user's setting overrides). */
#define MESS_LEVEL_REMOVE (-1)
#define MESS_LEVEL_SET 0
#define MESS_LEVEL_ADD 1
#define MESS_LEVEL_REMOVE_ALWAYS 9
#define MESS_LEVEL_SET_ALWAYS 10
#define MESS_LEVEL_ADD_ALWAYS 11
#define MESS_LEVEL_REMOVE_DEFAULT 19
#define MESS_LEVEL_SET_DEFAULT 20
#define MESS_LEVEL_ADD_DEFAULT 21

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Writes the formatted message to every active destination (copy file,
 * message file, terminal) when `cls` shares a bit with the level. Classes with
 * a bit of 0xF0 go to standard error, the others to standard output.
 * A write error on a file does not stop the message (MESS_write_error
 * keeps the first); a pipe whose command has ended gives no SIGPIPE.
 * Returns 1 when written to the terminal, 0 when the class is not enabled or
 * the output mode is file-only. */
int MESS_print(unsigned int cls, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

/* Prints the banner "      <title> (Ver <version>)\n\n" at class 0xF00.
 * Returns 0. */
int MESS_print_prog(const char *title);

/* 1 when `cls` shares a bit with the current level, else 0. */
int MESS_check(unsigned int cls);

/* The current level mask. */
unsigned int MESS_get(void);

/* How many explicit settings were made (non-zero once the level was set
 * explicitly). */
int MESS_check_set(void);

/* Lines per screenful in automatic paging (initially 22). */
int MESS_get_max_lines(void);

/* Changes the level. Codes -1/0/1 (MESS_LEVEL_REMOVE, _SET, _ADD)
 * remove/set/add and count as an explicit setting; 9/10/11 (the _ALWAYS
 * codes) remove/set/add always, without counting; 19/20/21 (the _DEFAULT
 * codes) remove/set/add only while no explicit setting was made. "Set" fills
 * downward: every bit below the highest bit of `mask` is set too (bit 31 gives
 * all ones, 0 gives 0). Other codes change nothing. Returns 0. */
int MESS_set(int code, unsigned int mask);

/* Applies a comma-separated list of settings: level words ("print", "error",
 * "warn", "mess", "out1".."out4", "debug"; a leading "+" adds, "-" removes,
 * a trailing a-d narrows to one bit of each group; any other word sets level
 * 0), "@fi=<file>" (append, time-stamped), "+fi=<file>" (append), "-fi=<file>"
 * (overwrite), "dfi=<file>" (open and close around each message; names longer
 * than 79 characters are refused), "fi=<file>" (file only, no terminal),
 * "page", "nopage", "line=<n>". Empty tokens are skipped. Returns 0. */
int MESS_set_str(const char *text);

/* Closes the copy file if open, then opens `name` with `mode` through
 * FILE_open as the new copy file (none when the open fails). Returns 0. */
int MESS_file(const char *name, const char *mode);

/* Closes the copy file if open and forgets it. Returns 0. */
int MESS_file_close(void);

/* The error number (errno) of the first write to the message file or the
 * copy file that failed (a full disk, a file-size limit), 0 when none did.
 * A pipe whose command has ended is not counted. The message still reached
 * the terminal; a command that promises its output reports this. */
int MESS_write_error(void);

/* Sets the output mode: 1 terminal and message file, -1 the same with time
 * stamps in the file, 0 message file only, 2 file opened around each
 * message. Returns 0. */
int MESS_set_out(int mode);

/* Sets the paging mode: 0 never pause, 1 pause only at MESS_hold, 2 pause
 * automatically after every max_lines lines. Returns 0. */
int MESS_set_page(int page);

/* When `cls` is enabled, the mode is not file-only, the program is not in
 * batch mode and paging is not 0: shows `prompt` (standard error when the
 * class has both an error and a warning bit, else standard output), reads one
 * character from standard input and restarts the line count. Returns 0. */
int MESS_hold(unsigned int cls, const char *prompt);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
