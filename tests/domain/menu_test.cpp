// Numbered menus: layout in one and two columns with the option lines,
// reading a choice by number, abbreviation or label, and the look-ups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "domain/menu.h"
#include "testing/fixtures.h"

using ::testing::HasSubstr;

namespace {

// One row of a test menu. show0 and show1 are copied into show[0] and show[1], which decide in
// which context the item is listed. A null label ends the table, and rows after it are never
// reached.
struct ItemSpec {
    const char *label; // null ends the table
    const char *abbr;
    int value;
    int show0;
    int show1;
};

// A menu table with its own text stores.
class Menu {
  public:
    // Copies each label and abbreviation into the object's own store, so the table outlives the
    // strings passed in. A null pointer stays null, so the ending row keeps its null label.
    explicit Menu(const std::vector<ItemSpec> &specs) {
        for (const ItemSpec &s : specs) {
            MenuItem item{};
            item.label = s.label ? keep(s.label) : nullptr;
            item.abbr = s.abbr ? keep(s.abbr) : nullptr;
            item.value = s.value;
            item.show[0] = s.show0;
            item.show[1] = s.show1;
            items_.push_back(item);
        }
    }
    // The pointer stays valid while this Menu lives and items_ is not changed.
    const MenuItem *table() const { return items_.data(); }

  private:
    // emplace_back on a deque leaves references to earlier elements in place, so pointers returned
    // by earlier calls stay valid as later texts are added.
    char *keep(const char *text) {
        texts_.emplace_back(text);
        return texts_.back().data();
    }
    std::deque<std::string> texts_;
    std::vector<MenuItem> items_;
};

// n choices "Choice 1".. with abbreviations c1.., shown in context 0.
Menu numbered(int n) {
    // A deque, so each c_str pointer taken stays valid while later names are pushed. The Menu
    // constructor copies the texts, and the store grows by 2n strings on every call.
    static std::deque<std::string> names;
    // The first row is the back item with value 0. It is not numbered, and shows as option 0 only
    // when MENU_BACK is passed.
    std::vector<ItemSpec> specs{{"Return to previous menu", "back", 0, 1, 0}};
    // Choice i gets value 100 + i, so "c3" answers 103.
    for (int i = 1; i <= n; ++i) {
        names.push_back("Choice " + std::to_string(i));
        const char *label = names.back().c_str();
        names.push_back("c" + std::to_string(i));
        specs.push_back({label, names.back().c_str(), 100 + i, 1, 0});
    }
    specs.push_back({nullptr, nullptr, 0, 0, 0});
    return Menu(specs);
}

// A menu cell: the label padded to 30 characters.
std::string pad30(const std::string &s) {
    // s must be at most 30 characters long. The unsigned difference would otherwise wrap around.
    return s + std::string(30 - s.size(), ' ');
}

// In context 0 the listed lines are Alpha (1), the separator (2, printed as dashes) and Gamma (3).
// Beta is listed only in context 1. Delta has show value 2 and is never printed. "After" lies past
// the null row.
const Menu &small_menu() {
    static const Menu m({
        {"Return to previous menu", "back", 0, 1, 0},
        {"Alpha", "a", 10, 1, 0},
        {"Beta", "b", 20, 0, 1}, // listed in context 1 only
        {"-sep", "s", 99, 1, 0}, // a separator line
        {"Gamma", "g", 30, 1, 1},
        {"Delta", "d", 40, 2, 0}, // loaded, never listed
        {nullptr, nullptr, 0, 0, 0},
        {"After", "z", 50, 1, 0}, // beyond the end of the table
    });
    return m;
}

// Only standard output is captured, and it is restored before any expectation, so test messages
// are not swallowed. MENU_print is expected to return 1.
std::string print(const MenuItem *menu, int context, int options) {
    qmxtest::Capture out(1);
    const int result = MENU_print("Title", menu, context, options);
    const std::string text = out.text();
    out.restore();
    EXPECT_EQ(result, 1);
    return text;
}

// The separator keeps its number 2 but prints as a line of dashes. Option lines follow the choices
// in the order help (99), back (0), exit. Exit takes 0 when it is alone and -1 when back is also
// given.
TEST(MenuPrint, OneColumnWithOptionLines) {
    const std::string body = "Title\n"
                             "  1: " +
                             pad30("Alpha") +
                             "\n"
                             " --------------------               \n"
                             "  3: " +
                             pad30("Gamma") + "\n";
    struct Row {
        const char *why;
        int options;
        std::string tail;
    };
    const Row rows[] = {
        {"no options", 0, ""},
        {"exit alone", MENU_EXIT, "  0: Exit program                  \n"},
        {"back alone", MENU_BACK, "  0: Return to previous menu       \n"},
        {"back and exit", MENU_EXIT | MENU_BACK,
         "  0: Return to previous menu       \n -1: Exit program                  \n"},
        {"help", MENU_HELP, " 99: Help                          \n"},
        {"help, back and exit", MENU_HELP | MENU_EXIT | MENU_BACK,
         " 99: Help                          \n"
         "  0: Return to previous menu       \n -1: Exit program                  \n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Every listing ends with one blank line after the tail.
        EXPECT_EQ(print(small_menu().table(), 0, row.options), body + row.tail + "\n");
    }
}

TEST(MenuPrint, ContextSelectsTheChoices) {
    // In context 1 only Beta and Gamma are listed, and they are renumbered 1 and 2.
    EXPECT_EQ(print(small_menu().table(), 1, 0),
              "Title\n  1: " + pad30("Beta") + "\n  2: " + pad30("Gamma") + "\n\n");
}

TEST(MenuPrint, TwoColumnsFromThirteenChoices) {
    // 13 choices: seven rows; rows 1-6 pair choices 1-6 with 8-13, row 7
    // holds choice 7 alone.
    std::string want = "Title\n";
    // A number below 10 gets two leading spaces and a larger one gets one, so the colons line up.
    // The second column follows a single space.
    for (int i = 1; i <= 6; ++i)
        want += (i < 10 ? "  " : " ") + std::to_string(i) + ": " +
                pad30("Choice " + std::to_string(i)) + " " + (i + 7 < 10 ? "  " : " ") +
                std::to_string(i + 7) + ": " + pad30("Choice " + std::to_string(i + 7)) + "\n";
    want += "  7: " + pad30("Choice 7") + "\n";
    want += "  0: " + pad30("Return to previous menu") + "  -1: Exit program                  \n\n";
    // 13 choices make ceil(13 / 2) = 7 rows. The back and exit options then share one two-column
    // row.
    const Menu m = numbered(13);
    EXPECT_EQ(print(m.table(), 0, MENU_EXIT | MENU_BACK), want);
}

TEST(MenuPrint, TwoColumnsEvenCount) {
    // 14 choices also make 7 rows, but every row is full: row 7 pairs choice 7 with 14, and row 1
    // pairs choice 1 with 8.
    const Menu m = numbered(14);
    const std::string text = print(m.table(), 0, 0);
    EXPECT_THAT(text,
                HasSubstr("  7: " + pad30("Choice 7") + "  14: " + pad30("Choice 14") + "\n\n"));
    EXPECT_THAT(text, HasSubstr("  1: " + pad30("Choice 1") + "   8: " + pad30("Choice 8") + "\n"));
}

// -9999 means no valid answer. On a match the answer buffer gets the item's abbreviation,
// otherwise the text as typed. "3" reaches Gamma because the separator holds number 2. "back"
// answers 0 even without MENU_BACK, and "main" needs MENU_BACK.
TEST(MenuProcess, Answers) {
    struct Row {
        const char *why;
        const char *input;
        int options;
        int result;
        const char *answer;
    };
    const Row rows[] = {
        {"number of a choice", "3\n", 0, 30, "g"},
        {"first choice", "1\n", 0, 10, "a"},
        {"abbreviation, case ignored", "G\n", 0, 30, "g"},
        {"label, case ignored", "alpha\n", 0, 10, "a"},
        {"item not listed in the context", "b\n", 0, -9999, "b"},
        {"number beyond the choices", "4\n", 0, -9999, "4"},
        {"0 without back or exit", "0\n", 0, -9999, "0"},
        {"0 with back", "0\n", MENU_BACK, 0, "0"},
        {"-1 with back only", "-1\n", MENU_BACK, -9999, "-1"},
        {"-1 with exit", "-1\n", MENU_EXIT, -1, "-1"},
        {"-1 with back and exit", "-1\n", MENU_EXIT | MENU_BACK, -1, "-1"},
        {"main with back", "MAIN\n", MENU_BACK, 0, "MAIN"},
        {"main with back and exit", "main\n", MENU_EXIT | MENU_BACK, 0, "main"},
        {"main with exit only", "main\n", MENU_EXIT, -9999, "main"},
        {"the back item by name", "back\n", 0, 0, "back"},
        {"a minus sign alone", "-\n", 0, -9999, "-"},
        {"a number too large for an integer", "9999999999999999999\n", 0, -9999,
         "9999999999999999999"},
        {"end of input", "", 0, -9999, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        qmxtest::StdinFeed in(row.input);
        qmxtest::Capture out(1);
        // Filled with "stale" so the "end of input" row shows the buffer is overwritten with an
        // empty string.
        char answer[40] = "stale";
        const int result = MENU_process("Title", small_menu().table(), 0, "Choose: ", answer,
                                        sizeof answer, row.options);
        out.restore();
        EXPECT_EQ(result, row.result);
        EXPECT_STREQ(answer, row.answer);
    }
}

// "?" lists the abbreviations of the items listed in context 0, including the back item and the
// separator but not b or d. It then asks again without printing the menu a second time, and "1"
// picks Alpha.
TEST(MenuProcess, QuestionMarkListsAbbreviationsAndAsksAgain) {
    qmxtest::StdinFeed in("?\n1\n");
    qmxtest::Capture out(1);
    char answer[20] = "";
    const int result =
        MENU_process("Title", small_menu().table(), 0, "Choose: ", answer, sizeof answer, 0);
    const std::string text = out.text();
    out.restore();
    EXPECT_EQ(result, 10);
    EXPECT_THAT(text, HasSubstr("back,a,s,g\n\n"));
    EXPECT_EQ(text.find("Title"), text.rfind("Title")); // the menu is printed once
}

// After "?" nothing more can be read, so no choice is made and the result is -9999.
TEST(MenuProcess, QuestionMarkAtEndOfInputStops) {
    qmxtest::StdinFeed in("?\n");
    qmxtest::Capture out(1);
    char answer[20] = "";
    const int result =
        MENU_process("Title", small_menu().table(), 0, "Choose: ", answer, sizeof answer, 0);
    out.restore();
    EXPECT_EQ(result, -9999);
}

TEST(MenuProcess, AbbreviationIsCutToTheAnswerBuffer) {
    const Menu m(
        {{"Back", "back", 0, 1, 0}, {"Long", "longabbr", 7, 1, 0}, {nullptr, nullptr, 0, 0, 0}});
    qmxtest::StdinFeed in("1\n");
    qmxtest::Capture out(1);
    // Five bytes hold four characters and the terminator, so "longabbr" is stored as "long" while
    // the value 7 is still returned.
    char answer[5] = "";
    const int result = MENU_process("T", m.table(), 0, "? ", answer, sizeof answer, 0);
    out.restore();
    EXPECT_EQ(result, 7);
    EXPECT_STREQ(answer, "long");
}

// MENU_search matches an abbreviation or a label, case ignored, in any context, so "b" finds Beta
// even though context 0 does not list it. Nothing after the null row is found. MENU_check treats
// Delta's show value 2 as listed in context 0, and context 10 gives 0.
TEST(MenuLookup, SearchAbbrCheck) {
    const MenuItem *m = small_menu().table();
    struct SearchRow {
        const char *name;
        int value;
    };
    const SearchRow searches[] = {
        {"back", 0},      {"Return to previous menu", 0},
        {"ALPHA", 10},    {"b", 20},
        {"Beta", 20},     {"z", -9999},
        {"After", -9999}, {"nothing", -9999},
    };
    for (const SearchRow &row : searches) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MENU_search(row.name, m), row.value);
    }
    EXPECT_STREQ(MENU_get_abbr(20, m), "b");
    EXPECT_STREQ(MENU_get_abbr(0, m), "back");
    EXPECT_EQ(MENU_get_abbr(50, m), nullptr);

    struct CheckRow {
        int value;
        int context;
        int result;
    };
    const CheckRow checks[] = {
        {10, 0, 1}, {20, 0, 0}, {20, 1, 1}, {40, 0, 1}, {50, 0, 0}, {77, 0, 0}, {10, 10, 0},
    };
    for (const CheckRow &row : checks) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(MENU_check(row.value, m, row.context), row.result);
    }
}

} // namespace
