// Numbered console menus: printing a menu table in one or two columns,
// reading a choice by number, abbreviation or label, and small look-ups.
#include "domain/menu.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/mess.h"
#include "console/system.h"
#include "util/missing_internal.h"
#include "util/string.h"
#include "util/text_internal.h"

namespace {

// Value every failed look-up and unmatched answer gives back; the header documents it as -9999.
constexpr int kNoMatch = qmx::kMissing;
// Equals the length of MenuItem::show, so a context outside 0 to 9 lists nothing and checks as 0.
constexpr int kContexts = 10;
// For example, 13 choices make 7 rows, with choice 7 alone on the last row.
constexpr int kTwoColumns = 13; // from this many choices on, two columns

// Padded so that a separator takes up as much width as a numbered choice in the left column.
constexpr const char *kSeparator = " --------------------               ";

// Only a show value of exactly 1 lists the item; 2 or -1 hide it just as 0 does.
bool shown(const MenuItem &item, int context) {
    return context >= 0 && context < kContexts && item.show[context] == 1;
}

// The items listed in a context, in table order (choice 1, 2, ...).
std::vector<const MenuItem *> collect_choices(const MenuItem *menu, int context) {
    // Item 0 is the back item and is never numbered, so collecting starts at item 1; a null menu
    // gives no choices.
    std::vector<const MenuItem *> choices;
    if (!menu) return choices;
    for (int i = 1; menu[i].label; ++i)
        if (shown(menu[i], context)) choices.push_back(&menu[i]);
    return choices;
}

// A separator still uses up its number: the caller's numbering runs on, so the later choices keep
// the numbers MENU_process accepts.
void print_choice(int number, const MenuItem *item, bool line_end) {
    if (item->label[0] == '-')
        MESS_print(MESS_PRINT, "%s%s", kSeparator, line_end ? "\n" : "");
    else if (line_end)
        MESS_print(MESS_PRINT, " %2d: %-30s\n", number, item->label);
    else
        MESS_print(MESS_PRINT, " %2d: %-30s ", number, item->label);
}

const char *text_or_empty(const char *text) {
    return text ? text : "";
}

// Replaces the answer by an item's abbreviation (cut to the buffer).
void set_answer(char *answer, size_t size, const char *abbr) {
    if (!answer) return;
    qmx::text::copy_bounded(answer, size, text_or_empty(abbr));
}

// Walks item 0 and then items 1 onward up to the first null label.
template <typename Fn> const MenuItem *find_item(const MenuItem *menu, Fn match) {
    if (!menu) return nullptr;
    // The i == 0 test checks item 0 even when its label is null, which would otherwise end the
    // walk at once.
    for (int i = 0; i == 0 || menu[i].label; ++i)
        if (match(menu[i])) return &menu[i];
    return nullptr;
}

} // namespace

extern "C" {

int MENU_print(const char *title, const MenuItem *menu, int context, int options) {
    const std::vector<const MenuItem *> choices = collect_choices(menu, context);
    const int n = static_cast<int>(choices.size());
    const bool two_columns = n >= kTwoColumns;

    MESS_print(MESS_PRINT, "%s", text_or_empty(title));
    MESS_print(MESS_PRINT, "\n");
    if (!two_columns) {
        for (int i = 1; i <= n; ++i)
            print_choice(i, choices[static_cast<size_t>(i - 1)], true);
    } else {
        // Column one holds choices 1 to rows and column two the rest. For 13 choices, rows is 7:
        // the loop pairs 1 with 8 up to 6 with 13, and choice 7 ends the list alone. For 14,
        // choices 7 and 14 share the last row.
        const int rows = (n + 1) / 2;
        const auto choice = [&](int i) { return choices[static_cast<size_t>(i - 1)]; };
        for (int i = 1; i < rows; ++i) {
            print_choice(i, choice(i), false);
            print_choice(i + rows, choice(i + rows), true);
        }
        if (n % 2 == 1) {
            print_choice(rows, choice(rows), true);
        } else {
            print_choice(rows, choice(rows), false);
            print_choice(2 * rows, choice(2 * rows), true);
        }
    }
    if (options & MENU_HELP) MESS_print(MESS_PRINT, " 99: Help                          \n");
    const char *back = menu ? text_or_empty(menu[0].label) : "";
    if ((options & MENU_EXIT) && (options & MENU_BACK)) {
        // In two columns the back choice shares its line with the exit line.
        if (two_columns)
            MESS_print(MESS_PRINT, "  0: %-30s ", back);
        else
            MESS_print(MESS_PRINT, "  0: %-30s\n", back);
        MESS_print(MESS_PRINT, " -1: Exit program                  \n");
    } else if (options & MENU_EXIT) {
        MESS_print(MESS_PRINT, "  0: Exit program                  \n");
    } else if (options & MENU_BACK) {
        MESS_print(MESS_PRINT, "  0: %-30s\n", back);
    }
    MESS_print(MESS_PRINT, "\n");
    return 1;
}

int MENU_process(const char *title, const MenuItem *menu, int context, const char *prompt,
                 char *answer, size_t size, int options) {
    MENU_print(title, menu, context, options);
    // The menu is printed before the arguments are checked, so a bad answer buffer still shows the
    // menu.
    if (!menu || !answer || size == 0) return kNoMatch;
    const std::vector<const MenuItem *> choices = collect_choices(menu, context);
    const int n = static_cast<int>(choices.size());
    // The lowest number a typed answer may give: -1 when exit is offered, 0 with only back,
    // otherwise 1.
    const int lowest = (options & MENU_EXIT) ? -1 : (options & MENU_BACK) ? 0 : 1;

    for (;;) {
        // Cleared first, so that the end of the input reads as an empty
        // answer and never repeats an earlier "?" for ever.
        answer[0] = '\0';
        QMX_promptl(prompt, answer, size);
        // A "?" lists item 0's abbreviation and then each listed choice's abbreviation, and asks
        // again.
        if (std::strcmp(answer, "?") != 0) break;
        MESS_print(MESS_PRINT, "%s", text_or_empty(menu[0].abbr));
        for (const MenuItem *c : choices)
            MESS_print(MESS_PRINT, ",%s", text_or_empty(c->abbr));
        MESS_print(MESS_PRINT, "\n\n");
    }

    const bool is_exit =
        std::strcmp(answer, "Exit program") == 0 || qmx::text::iequals(answer, "exit");
    const bool is_main =
        std::strcmp(answer, "Return to main menu") == 0 || qmx::text::iequals(answer, "main");
    // With both options, exit answers -1 and main answers 0. With one option alone, its word
    // answers 0.
    if ((options & MENU_EXIT) && (options & MENU_BACK)) {
        if (is_exit) return -1;
        if (is_main) return 0;
    } else if (options & MENU_EXIT) {
        if (is_exit) return 0;
    } else if (options & MENU_BACK) {
        if (is_main) return 0;
    }

    if (string_is_num(answer)) {
        const auto scanned = qmx::text::scan_integer(answer);
        const long long v = scanned.value;
        // The whole answer has to be one integer that was not clamped, so "3x" or an overflowing
        // number falls through to the text match.
        const bool integer =
            scanned.ok() && scanned.used == std::strlen(answer) && !scanned.clamped;
        if (integer && v >= lowest && v <= n) {
            // For example, "3" with five choices gives the third listed choice; separators count
            // as choices.
            if (v >= 1) {
                const MenuItem *c = choices[static_cast<size_t>(v - 1)];
                set_answer(answer, size, c->abbr);
                return c->value;
            }
            // 0 or -1 is returned with the answer left as typed.
            return static_cast<int>(v);
        }
    }

    // Item 0 is compared first, so when it shares an abbreviation or label with a choice, it wins.
    std::vector<const MenuItem *> candidates{&menu[0]};
    candidates.insert(candidates.end(), choices.begin(), choices.end());
    for (const MenuItem *c : candidates) {
        if (qmx::text::iequals(answer, c->abbr) || qmx::text::iequals(answer, c->label)) {
            set_answer(answer, size, c->abbr);
            return c->value;
        }
    }
    return kNoMatch;
}

int MENU_search(const char *name, const MenuItem *menu) {
    if (!name) return kNoMatch;
    const MenuItem *item = find_item(menu, [&](const MenuItem &m) {
        return qmx::text::iequals(name, m.abbr) || qmx::text::iequals(name, m.label);
    });
    return item ? item->value : kNoMatch;
}

const char *MENU_get_abbr(int value, const MenuItem *menu) {
    const MenuItem *item = find_item(menu, [&](const MenuItem &m) { return m.value == value; });
    return item ? item->abbr : nullptr;
}

int MENU_check(int value, const MenuItem *menu, int context) {
    const MenuItem *item = find_item(menu, [&](const MenuItem &m) { return m.value == value; });
    // Unlike the listing, any nonzero show value counts as shown here.
    if (!item || context < 0 || context >= kContexts) return 0;
    return item->show[context] != 0 ? 1 : 0;
}

} // extern "C"
