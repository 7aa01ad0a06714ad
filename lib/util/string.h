/* String utilities on NUL-terminated byte strings: list and command-line
 * splitting, in-place clean-up, character-class tests, bounded copying and
 * joining, number layout and word matching.
 *
 * All functions work on single bytes with the letter case and character
 * classes of the C locale (ASCII). The module has no state. In-place
 * functions never make a text longer. Heap results (create_string,
 * create_strcat and the token arrays) belong to the caller. */
#ifndef QMX_UTIL_STRING_H
#define QMX_UTIL_STRING_H

#include <stddef.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* Replaces every occurrence of `find` in `text` by `repl`, in place. The
 * length is re-read after each step, so a NUL replacement cuts the text at
 * the first occurrence. Returns 0. A null text is left alone. */
int fill_string(char *text, char find, char repl);

/* Removes every occurrence of `c` from `text`, in place. Returns 0. */
int strip_string(char *text, char c);

/* Removes every carriage return and line feed wherever they stand.
 * Returns 1. */
int wsstrip_string(char *text);

/* As wsstrip_string, then cuts trailing blanks. Returns 1. */
int wstrim_string(char *text);

/* Cuts trailing blanks. Returns 0. */
int trim_string(char *text);

/* Cuts trailing carriage returns. Returns 0. */
int trim_cr_string(char *text);

/* Cuts trailing blanks, then shortens every run of two or more blanks
 * (a leading run too) to one blank. Returns 0. */
int strip_spaces(char *text);

/* Removes every backslash and keeps the character after it unchanged (a
 * doubled backslash leaves one; the kept character is not examined again).
 * Returns 0. */
int strip_escape(char *text);

/* n >= 0: cuts n characters off the end (all of them when n exceeds the
 * length); n < 0: removes the first -n characters (the text becomes empty
 * when -n reaches the length). Returns 0. */
int shift_string(char *text, int n);

/* a-z to A-Z (up_string) or A-Z to a-z (low_string) in place. Return 0 for
 * a null or empty text, else 1. */
int up_string(char *text);
int low_string(char *text);

/* 1 when the text holds a "." or a capital "E" anywhere; 0 otherwise and
 * for a null or empty text. */
int string_is_float(const char *text);

/* 1 when every character is an ASCII letter; 0 otherwise, null or empty. */
int string_is_alpha(const char *text);

/* Skips one leading "-", then 1 when every remaining character is a decimal
 * digit (so "-" alone gives 1); 0 otherwise and for null or empty. */
int string_is_num(const char *text);

/* 0 for null or empty; 1 when n <= 0; otherwise 1 when the first n
 * characters are all digits (a shorter text gives 0). */
int string_is_num_len(const char *text, int n);

/* 1 for null or empty, and when every byte taken as a signed 8-bit value
 * is 32 or less (controls, blanks and every byte from 128 up); else 0. */
int string_is_blank(const char *text);

/* A new heap copy (release with free()), or null for a null text or when
 * memory runs out. */
char *create_string(const char *text);

/* 0 for null or empty. Otherwise, from the end backwards, trailing
 * characters below 32 are cut and every other character outside 32-127
 * becomes a blank; returns 1. */
int clean_line(char *text);

/* A new heap text (release with free()) of the three joined in order;
 * null when `third` is null or memory runs out. A null first or second
 * text counts as empty. */
char *create_strcat(const char *first, const char *second, const char *third);

/* Splits `text` at every `sep` into a token array: one heap copy of the
 * text, cut by NUL bytes, and a heap array of exactly *count pointers into
 * it (the first points at the start of the copy). Separators are never
 * merged (two in a row give an empty token, a leading one an empty first
 * token); only the run of separators at the end is dropped, so a text of
 * separators only gives one empty token. Blanks stay in the tokens.
 * Returns 0; -1 with *count 0 and *array null for a null or empty text or
 * when memory runs out. The caller owns the result: release it with
 * free_parsed_array(*count, *array). */
int parse_string(const char *text, char sep, int *count, char ***array);

/* Splits a command line into blank-separated words; a word that begins
 * with a double quote runs to the next double quote (or the end of the
 * line) and loses its quotes. Runs of blanks act as one. Text that follows
 * a closing quote directly stays with the quoted word. The array has
 * *count words and one more entry, a terminating null. Returns 0; -1 with
 * *count 0 and *words null for a null or empty line or when memory runs
 * out. Release with free_parsed_array(*count, *words). */
int parse_command(const char *line, int *count, char ***words);

/* As parse_command on `program` (null counts as empty), one blank and
 * `line` joined, so that the first word is the program name. -1 (count 0)
 * when the line is null or both texts are empty. */
int parse_command_line(const char *program, const char *line, int *count, char ***words);

/* Releases a token array of the three splitters (the text copy and the
 * pointer array) when count is not 0 and the array is not null. Returns 0.
 */
int free_parsed_array(int count, char **array);

/* 1 when one of the first n texts of `list` equals `word`, letter case
 * ignored; else 0. Null entries are skipped. */
int searchstr(const char *const *list, int n, const char *word);

/* The position of the last occurrence of `part` in `text` (exact
 * comparison), or null (also for null arguments). An empty part matches at
 * the end of the text. The result points into `text`. */
char *strlstr(const char *text, const char *part);

/* Copies the first n characters of `source` and a terminating NUL into
 * `target`, which must hold n+1 bytes; copying stops early at the end of a
 * shorter source. n <= 0 writes an empty text. Returns 1. */
int strntcpy(char *target, const char *source, int n);

/* Appends `source` to `target` so that the target's length does not exceed
 * m (the target must hold m+1 bytes). Returns 0 when either text is null
 * or the target already holds m or more characters, else 1 (also when the
 * source was cut). */
int strmcat(char *target, const char *source, int m);

/* Writes `value` into `out` (at most `size` bytes including the NUL) with a
 * number of decimals chosen from its magnitude. `layout` is "w.s.m": field
 * width w (0 or less: s+1; at most 9), s significant digits, at least m
 * decimals; missing numbers of the layout count as 0. Returns `out`. */
char *set_num(char *out, size_t size, const char *layout, float value);

/* The index (from 0) of the entry of the first n texts of `list` that
 * equals `word`, letter case ignored; otherwise the word read as a decimal
 * integer when that is from 1 to n; otherwise -9999. */
int chk_arg(const char *word, const char *const *list, int n);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
