// Key patterns against the qualified names of the running program's
// resources, the last key component, and the environment variables of a
// resource. The program is named dezevir unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource/def_read.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"

namespace {

using qmxtest::Capture;
using qmxtest::EnvGuard;

// DEF_prog takes the program name from argv[0] without its directories, as /usr/local/bin/dezevir,
// bin/dezevir and dezevir all matching dezevir keys show. The array is static so it outlives this
// call, and its second entry stays null.
void run_as(const char *path) {
    static const char *argv[2] = {nullptr, nullptr};
    argv[0] = path;
    RES_setCL(1, argv);
    EXPECT_EQ(DEF_prog(), 0);
}

struct CmpRow {
    const char *title; // alternative name, or none
    const char *name;  // resource name
    const char *key;
    int match;
    const char *why;
};

void check_cmp(const std::vector<CmpRow> &rows) {
    for (const CmpRow &r : rows) {
        SCOPED_TRACE(r.why);
        // Every row sets its own alternative name, so a null title clears whatever an earlier row
        // left, and the rows do not depend on one another.
        EXPECT_EQ(DEF_name(r.title), 0);
        EXPECT_EQ(DEF_cmp(r.name, r.key), r.match);
    }
}

// Keys are matched against the qualified name, here "dezevir." followed by the resource name. A
// star jumps to the first occurrence of the key's next character and goes on from there without
// trying later ones. For example, "*d" against "dezevir.grid" stops at the d at index 0; the key
// then ends while the name goes on, so there is no match. A star with nothing after it, or one
// followed by another star, never matches.
TEST(DefCmp, KeysArePatternsForTheQualifiedName) {
    run_as("/usr/local/bin/dezevir");
    // 38 n's and an x make a literal of 39 characters after the star. The qualified names, 8 + 39
    // = 47 and 8 + 40 = 48 characters, stay under the limit of 51, so only the literal-run limit
    // refuses the second one.
    const std::string name39 = std::string(39 - 1, 'n') + "x"; // literal of 39 after "*"
    const std::string name40 = std::string(40 - 1, 'n') + "x";
    check_cmp({
        {nullptr, "plot_domain", "dezevir.plot_domain", 1, "exact"},
        {nullptr, "plot_domain", "*plot_domain", 1, "leading star"},
        {nullptr, "plot_domain", "*.plot_domain", 1, "star and dot"},
        {nullptr, "file_path", "*path", 1, "every name ending in path"},
        {nullptr, "plot_domain", "*path", 0, "not ending in path"},
        {nullptr, "plot_domain", "d*.plot_domain", 1, "star inside"},
        {nullptr, "plot_domain", "*e*domain", 1, "two stars"},
        {nullptr, "grid", "*d", 0, "no backtracking: first d is at the start"},
        {nullptr, "file_path", "*e", 0, "no backtracking: first e in dezevir"},
        {nullptr, "file_path", "*h", 1, "only occurrence at the end"},
        {nullptr, "plot_domain", "*", 0, "lone star"},
        {nullptr, "plot_domain", "dezevir.*", 0, "star at the end"},
        {nullptr, "plot_domain", "**plot_domain", 0, "star before star"},
        {nullptr, "plot_domain", "", 0, "empty key"},
        {nullptr, "plot_domain", "other.plot_domain", 0, "other program"},
        {nullptr, "plot_domain", "dezevir.plot_domai", 0, "key used up first"},
        {nullptr, "plot_domain", "dezevir.plot_domain2", 0, "name used up first"},
        {nullptr, "plot_domain", "Dezevir.plot_domain", 0, "letter case matters"},
        {nullptr, name39.c_str(), ("*" + name39).c_str(), 1, "literal run of 39"},
        {nullptr, name40.c_str(), ("*" + name40).c_str(), 0, "literal run of 40: refused"},
    });
}

TEST(DefCmp, QualifiedNameLimitOf51) {
    run_as("dezevir");
    // "dezevir." is 8 characters, so 8 + 43 = 51 still matches, while 8 + 44 = 52 is refused even
    // though key and name agree.
    const std::string r43(43, 'r'); // "dezevir." + 43 = 51
    const std::string r44(44, 'r');
    EXPECT_EQ(DEF_cmp(r43.c_str(), ("dezevir." + r43).c_str()), 1);
    EXPECT_EQ(DEF_cmp(r44.c_str(), ("dezevir." + r44).c_str()), 0);
}

TEST(DefCmp, AlternativeNameAndSubSection) {
    run_as("bin/dezevir");
    // An alternative name that starts with "+" inserts a sub-section after the program name,
    // giving "dezevir.fine.plot_domain". Any other name replaces the program name, and an empty
    // name keeps the program's own.
    check_cmp({
        {"+fine", "plot_domain", "dezevir.fine.plot_domain", 1, "sub-section key"},
        {"+fine", "plot_domain", "dezevir.plot_domain", 0, "plain key not in a sub-section"},
        {"+fine", "plot_domain", "*plot_domain", 1, "star reaches into the sub-section"},
        {"test", "plot_domain", "test.plot_domain", 1, "alternative name"},
        {"test", "plot_domain", "dezevir.plot_domain", 0, "program name replaced"},
        {"", "plot_domain", "dezevir.plot_domain", 1, "empty name: the program's"},
        {nullptr, "plot_domain", "dezevir.plot_domain", 1, "cleared"},
    });
}

TEST(DefCmp, AnotherProgramName) {
    run_as("/opt/other");
    // The program is now other, so dezevir keys no longer match and DEF_valid rejects them.
    EXPECT_EQ(DEF_cmp("plot_domain", "dezevir.plot_domain"), 0);
    EXPECT_EQ(DEF_valid("dezevir.plot_domain"), 0);
    EXPECT_EQ(DEF_cmp("plot_domain", "other.plot_domain"), 1);
}

TEST(DefCmp, ProgramNameBeforeAnyCommandLine) {
    // The program name starts as "Qmx"; keys are lower-cased, so only a
    // star pattern reaches it.
    EXPECT_EQ(DEF_cmp("plot_domain", "qmx.plot_domain"), 0);
    // The star runs to the first dot, so the program name's letter case is skipped over and never
    // compared with the key.
    EXPECT_EQ(DEF_cmp("plot_domain", "*.plot_domain"), 1);
}

TEST(DefName, OverLongAlternativeNameIsIgnored) {
    run_as("dezevir");
    const std::string n29(29, 'a');
    const std::string n30(30, 'a');
    // DEF_title accepts 29 characters, while DEF_name refuses 30 with a warning captured on
    // descriptor 2. After the refusal, keys match under the program's own name again, not under
    // the 29-character name set before.
    EXPECT_EQ(DEF_title(n29.c_str()), 0);
    EXPECT_EQ(DEF_cmp("x", (n29 + ".x").c_str()), 1);
    Capture err(2);
    EXPECT_EQ(DEF_name(n30.c_str()), 0);
    EXPECT_EQ(err.text(), "DEF_name: name longer than 29 characters ignored: " + n30 + "\n");
    EXPECT_EQ(DEF_cmp("x", "dezevir.x"), 1);
}

TEST(DefValid, KeyAddressesSomeResourceOfThisProgram) {
    run_as("dezevir");
    struct Row {
        const char *key;
        int valid;
        const char *name; // DEF_parse_name
        const char *why;
    };
    // DEF_valid accepts a key only when it could address a resource of this program under the
    // current naming. DEF_parse_name gives the component after the last dot or star and returns 1
    // even when that component is empty.
    const Row rows[] = {
        {"dezevir.plot_domain", 1, "plot_domain", "qualified"},
        {"*.color_map", 1, "color_map", "any program"},
        {"*path", 1, "path", "star: component after it"},
        {"dezevir.*x", 1, "x", "component after the last star"},
        {"a.b*c", 0, "c", "other program"},
        {"plot_domain", 0, "plot_domain", "neither dot nor star"},
        {"other.plot_domain", 0, "plot_domain", "other program"},
        {"dezevir.fine.plot_domain", 0, "plot_domain", "sub-section not selected"},
        {"dezevir.", 0, "", "empty component names nothing"},
        {"*", 0, "", "lone star"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(DEF_valid(r.key), r.valid);
        // Prefilled with "junk" so that the empty results of the last two rows prove the
        // terminator was written.
        char out[DEF_MAX_NAME + 1] = "junk";
        EXPECT_EQ(DEF_parse_name(r.key, out, sizeof out), 1);
        EXPECT_STREQ(out, r.name);
    }
}

TEST(DefParseName, OverLongComponentGivesEmptyText) {
    const std::string c29(29, 'c');
    const std::string c30(30, 'c');
    char out[64];
    // A 29-character component is returned. A 30-character one gives 0 and an empty text, and
    // DEF_valid refuses the key that holds it.
    EXPECT_EQ(DEF_parse_name(("*." + c29).c_str(), out, sizeof out), 1);
    EXPECT_EQ(out, c29);
    EXPECT_EQ(DEF_parse_name(("*." + c30).c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    run_as("dezevir");
    EXPECT_EQ(DEF_valid(("*." + c30).c_str()), 0);
    // A buffer too small for the component.
    char small[4] = "xyz";
    // Four bytes hold three characters and the terminator, so "abcd" is refused with an empty text
    // and "abc" fits exactly.
    EXPECT_EQ(DEF_parse_name("a.abcd", small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(DEF_parse_name("a.abc", small, sizeof small), 1);
    EXPECT_STREQ(small, "abc");
}

// ---- Environment -----------------------------------------------------------------

TEST(DefEnv, TriesTheThreeVariablesInOrder) {
    run_as("dezevir");
    // For plot_domain with the own variable qmxdomain, three variables are tried in order: "qmx" +
    // the qualified name, then the caller's own variable, then "qmx" + the bare name. The first
    // one that is set wins, even when empty.
    struct Row {
        const char *qualified; // qmxdezevir.plot_domain
        const char *own;       // qmxdomain
        const char *plain;     // qmxplot_domain
        int found;
        const char *value;
        const char *why;
    };
    const Row rows[] = {
        {"q", "o", "p", 1, "q", "qualified first"},
        {nullptr, "o", "p", 1, "o", "own variable second"},
        {nullptr, nullptr, "p", 1, "p", "plain last"},
        {"q", nullptr, nullptr, 1, "q", "qualified alone"},
        {nullptr, nullptr, nullptr, 0, "untouched", "none set"},
        {"", "o", "p", 1, "", "set but empty still wins"},
        {nullptr, "a value with blanks", nullptr, 1, "a value with blanks", "blanks kept"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // A null value in a row leaves that variable unset for the round, as the none-set row
        // shows by finding nothing.
        EnvGuard q("qmxdezevir.plot_domain", r.qualified);
        EnvGuard o("qmxdomain", r.own);
        EnvGuard p("qmxplot_domain", r.plain);
        // Prefilled so that the none-set row proves the output is left as it was when no variable
        // is found.
        char out[DEF_MAX_VALUE + 1] = "untouched";
        EXPECT_EQ(DEF_env("plot_domain", "qmxdomain", out, sizeof out), r.found);
        EXPECT_STREQ(out, r.value);
    }
}

TEST(DefEnv, OwnVariableMissingOrEmpty) {
    run_as("dezevir");
    EnvGuard p("qmxplot_domain", "p");
    char out[DEF_MAX_VALUE + 1];
    // A null or empty own-variable name is passed over, and the plain variable answers.
    EXPECT_EQ(DEF_env("plot_domain", nullptr, out, sizeof out), 1);
    EXPECT_STREQ(out, "p");
    EXPECT_EQ(DEF_env("plot_domain", "", out, sizeof out), 1);
    EXPECT_STREQ(out, "p");
}

TEST(DefEnv, QualifiedVariableFollowsTheAlternativeName) {
    run_as("dezevir");
    EnvGuard plain("qmxdezevir.plot_domain", "plain");
    EnvGuard sub("qmxdezevir.fine.plot_domain", "sub");
    EnvGuard alt("qmxtest.plot_domain", "alt");
    char out[DEF_MAX_VALUE + 1];
    // "+fine" makes the qualified variable qmxdezevir.fine.plot_domain, so sub is read instead of
    // plain. "test" replaces the program name, giving qmxtest.plot_domain.
    DEF_name("+fine");
    EXPECT_EQ(DEF_env("plot_domain", nullptr, out, sizeof out), 1);
    EXPECT_STREQ(out, "sub");
    DEF_name("test");
    EXPECT_EQ(DEF_env("plot_domain", nullptr, out, sizeof out), 1);
    EXPECT_STREQ(out, "alt");
}

TEST(DefEnv, LimitsOfNamesAndValues) {
    run_as("dezevir");
    // "qmx" + "dezevir." + 33 = 44 characters: looked up; one more is not.
    const std::string r33(33, 'r');
    // "qmx" (3) + "dezevir." (8) + 34 = 45 exceeds the 44-character limit, so that name is not
    // looked up and DEF_env finds nothing.
    const std::string r34(34, 'r');
    EnvGuard ok(("qmxdezevir." + r33).c_str(), "ok");
    EnvGuard too(("qmxdezevir." + r34).c_str(), "too long a name");
    char out[DEF_MAX_VALUE + 1];
    EXPECT_EQ(DEF_env(r33.c_str(), nullptr, out, sizeof out), 1);
    EXPECT_STREQ(out, "ok");
    EXPECT_EQ(DEF_env(r34.c_str(), nullptr, out, sizeof out), 0);

    // A value of 200 characters is passed over with a warning; the next
    // variable speaks.
    const std::string v199(199, 'v');
    // 199 characters is the longest value taken. A 200-character value is skipped with a warning,
    // and the lookup falls through to the plain variable.
    const std::string v200(200, 'v');
    {
        EnvGuard q("qmxdezevir.plot_domain", v199.c_str());
        EXPECT_EQ(DEF_env("plot_domain", nullptr, out, sizeof out), 1);
        EXPECT_EQ(out, v199);
    }
    EnvGuard q("qmxdezevir.plot_domain", v200.c_str());
    EnvGuard p("qmxplot_domain", "p");
    Capture err(2);
    EXPECT_EQ(DEF_env("plot_domain", nullptr, out, sizeof out), 1);
    EXPECT_STREQ(out, "p");
    EXPECT_EQ(err.text(),
              "DEF_env: value of qmxdezevir.plot_domain longer than 199 characters ignored\n");
    char small[2];
    // A two-byte buffer is enough for the one-character value "p" and its terminator.
    EXPECT_EQ(DEF_env("plot_domain", nullptr, small, sizeof small), 1);
    EXPECT_STREQ(small, "p");
}

} // namespace
