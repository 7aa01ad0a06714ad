/* Console prompts and program control: the version text, program exit,
 * prompts with the console commands "set" and "exit", a small table of
 * background child processes, starting programs and functions in child
 * processes, a wall-clock timer and the virtual memory size. */
#ifndef QMX_CONSOLE_SYSTEM_H
#define QMX_CONSOLE_SYSTEM_H

#include <stddef.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* The version text "5.58.3-CYGWIN-X11" (static storage). */
const char *QMX_version(void);

/* Ends the process with `status` after the normal end-of-process clean-up
 * (open streams are flushed and closed). Does not return. */
void QMX_exit(int status) __attribute__((noreturn));

/* Carries out a console command. A line beginning with "set" (any case)
 * stores "set name value" / "set name=value" with RES_put (names of at most
 * 23 characters; a longer name is refused with an error message; a name
 * without value stores the empty text) or, without a name, lists every
 * resource; the result is then 1. A line beginning with "exit" ends the
 * process with status 0. Any other line gives 0. */
int QMX_set_command(const char *line);

/* Asks for one word of at most size-1 characters (at least 1). `buf` holds
 * `size` bytes and nothing is written beyond them (a caller's buffer of size
 * 1 only takes the empty word, of size 0 or less nothing); when it is null,
 * a new zeroed buffer of size+1 bytes (2 for a size below 1) is allocated
 * with malloc and belongs to the caller (null when the allocation fails,
 * without asking). An empty answer or the end of standard input leaves the
 * buffer unchanged. Returns the buffer. */
char *QMX_prompts(const char *prompt, char *buf, int size);

/* Asks for one word of at most 19 characters (at most size-1 when `size` is
 * smaller). When `buf` is null a new zeroed buffer of 81 bytes is allocated
 * (malloc, owned by the caller) and `size` is ignored. A "set" command here
 * only sees the first word. The end of standard input leaves the buffer
 * unchanged. Returns the buffer, or null when the allocation fails. */
char *QMX_promptl(const char *prompt, char *buf, size_t size);

/* Asks for a real number; an empty answer or the end of standard input gives
 * 0. Unreadable answers are asked for again. */
float QMX_promptf(const char *prompt);

/* Asks for an integer; an empty answer or the end of standard input gives 0.
 * Unreadable answers are asked for again. */
int QMX_promptd(const char *prompt);

/* Registers a background process in the first table entry (name cut to 15
 * characters). 0 on success, -1 when that entry is taken (its id is not -1;
 * entries start with id 0, so it must first be freed with QMX_clr_proc). */
int QMX_add_proc(int pid, const char *name);

/* Number of registered background processes. */
int QMX_numproc(void);

/* Index (0-9) of the entry holding `pid`, or -1. */
int QMX_proc(int pid);

/* The entry's process id; -1 for an index outside 0-9. */
int QMX_proc_id(int index);

/* The entry's name (module storage, valid until the entry changes); the
 * empty text for an index outside 0-9. */
const char *QMX_proc_name(int index);

/* Stores `pid` in the entry (nothing for an index outside 0-9). Returns 0. */
int QMX_set_proc(int index, int pid);

/* Frees the entry: id -1, empty name (nothing for an index outside 0-9).
 * Returns 0. */
int QMX_clr_proc(int index);

/* 1 when the entry's process still exists; otherwise frees the entry (when
 * its id was 0 or more) and returns 0. 0 for an index outside 0-9. */
int QMX_chk_proc(int index);

/* Sets the file that becomes standard input of started programs (at most 95
 * characters; the empty text or null switches it off). 1 when stored, 0 when
 * the name is too long (nothing changes). */
int QMX_set_infile(const char *name);

/* Sets the file that becomes standard output of started programs, created or
 * truncated (at most 95 characters; empty or null switches it off). 1 when
 * stored, 0 when the name is too long (nothing changes). */
int QMX_set_outfile(const char *name);

/* Flag bits of QMX_run. */
#define QMX_RUN_CHDIR 1
#define QMX_RUN_BACKGROUND 2

/* Starts `prog` (searched along PATH) with the null-terminated argument vector
 * `argv` and environment vector `envp` (null keeps the current environment)
 * in a child process. With QMX_RUN_CHDIR the child first changes directory to
 * `prog`. Foreground: waits and returns the child's exit status (0 when it
 * ended by a signal; 1 when a redirection file could not be opened, 2 when the
 * program could not be started), -1 when no child could be created. Background
 * (QMX_RUN_BACKGROUND): standard input from the input file or /dev/null, own
 * process group, returns QMX_add_proc(child, argv[0]) (0 or -1); 0 without
 * starting when 10 processes are registered; -1 when no child could be
 * created. */
int QMX_run(const char *prog, char *const argv[], char *const envp[], int flags);

/* Runs func(arg) in a child process, waits for it and returns its result as
 * the child's exit status (0-255); -1 when no child could be created. */
int QMX_run_func(int (*func)(int), int arg);

/* Moves the program into the background: the calling process ends with
 * status 0; the child (detached, standard streams on /dev/null, own process
 * group) returns 1, or 0 when /dev/null cannot be opened. */
int QMX_back_proc(void);

/* The process id of the program. */
int QMX_get_pid(void);

/* Sleeps for `seconds` and adds them to the timer's total; -1 without
 * sleeping when the value is 0 or less, else 0. */
int QMX_sleep(float seconds);

/* Starts the timer and clears the sleep total. Returns 0. */
int QMX_init_time(void);

/* Seconds since QMX_init_time (the sleep total when the microseconds of the
 * reading are exactly 0). */
float QMX_elapse_time(void);

/* The process's virtual memory size in bytes from /proc/<pid>/stat, or 0
 * when it cannot be read. 64-bit, since the size often exceeds 2^31. */
long long QMX_get_virt_mem(void);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
