/* Numbered console menus: printing a menu table, reading a choice by
 * number, abbreviation or label, and small look-ups in a table. */
#ifndef QMX_DOMAIN_MENU_H
#define QMX_DOMAIN_MENU_H

#include <stddef.h>
#include <stdint.h>

#include "qmx_export.h"

#ifdef __cplusplus
extern "C" {
#endif
QMX_BEGIN_API

/* One menu item. A table is an array of items: item 0 is the back item,
 * items 1 onward the choices; the table ends at the first null label. */
typedef struct MenuItem {
    char *label;      /* shown text; a label beginning with "-" is a separator */
    char *abbr;       /* keyword typed answers are compared with */
    int32_t value;    /* returned when the item is chosen */
    int32_t show[10]; /* listed in context k exactly when show[k] is 1 */
} MenuItem;

/* Option bits of MENU_print and MENU_process. */
#define MENU_EXIT 1 /* offer an exit choice */
#define MENU_BACK 2 /* offer the back choice (item 0) */
#define MENU_HELP 4 /* show a help line */

/* Prints the title and the choices of `menu` shown in `context` (0 to 9),
 * in one or two columns, in the print class. Returns 1. */
int MENU_print(const char *title, const MenuItem *menu, int context, int options);

/* Prints the menu and asks with `prompt`; the answer is written back into
 * `answer` (`size` bytes). Returns the chosen item's value (the answer then
 * holds its abbreviation), 0 or -1 for the back and exit choices, -9999 when
 * the answer matched nothing (the answer keeps what was typed). */
int MENU_process(const char *title, const MenuItem *menu, int context, const char *prompt,
                 char *answer, size_t size, int options);

/* Value of the first item (item 0 included) whose abbr or label equals
 * `name` without regard to case, else -9999. */
int MENU_search(const char *name, const MenuItem *menu);

/* Abbreviation of the first item (item 0 included) with `value`, else null.
 * Points into the table. */
const char *MENU_get_abbr(int value, const MenuItem *menu);

/* 1 when the first item with `value` is shown in `context`, 0 when it is not
 * or no item has the value. */
int MENU_check(int value, const MenuItem *menu, int context);

QMX_END_API
#ifdef __cplusplus
}
#endif

#endif
