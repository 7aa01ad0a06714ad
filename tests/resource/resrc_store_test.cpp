// The resource store: replacing, appending, free resources, typed and list
// lookup, the listing, and the program name taken from the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/mess.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/string.h"
#include "util/tools.h"

namespace {

// Captures what RES_list writes to standard output and checks that it returns 0.
std::string listing() {
    qmxtest::Capture out(1);
    EXPECT_EQ(RES_list(), 0);
    return out.text();
}

// The items of RES_getvals joined with "|", and the count.
std::string items_of(const char *name, int *count_out = nullptr) {
    // count starts at -1 and list at a local array, so the test sees RES_getvals overwrite both.
    // free_parsed_array is called even when n is 0 and list is null.
    int count = -1;
    char *dummy[1] = {nullptr};
    char **list = dummy; // must be reset to none when nothing is split
    const int n = RES_getvals(name, &count, &list);
    // The return value and the count written back must agree.
    EXPECT_EQ(n, count);
    if (count_out) *count_out = n;
    std::string joined;
    for (int i = 0; i < n; ++i)
        joined += (i ? "|" : "") + std::string(list[i]);
    if (n == 0) {
        EXPECT_EQ(list, nullptr);
    }
    free_parsed_array(n, list);
    return joined;
}

// Replacing alpha keeps it before beta in the listing. beta, made without a value, is listed with
// nothing after the colon.
TEST(ResStore, NewReplacesValueAndKeepsFirstPlace) {
    EXPECT_EQ(RES_new(0, "alpha", "1", RES_STRING), 0);
    EXPECT_EQ(RES_new(1, "beta", nullptr, RES_STRING), 0);
    EXPECT_EQ(RES_new(2, "alpha", "2", RES_STRING), 0);
    EXPECT_STREQ(RES_get("alpha"), "2");
    EXPECT_EQ(listing(), "alpha: 2\nbeta:\n");
}

TEST(ResStore, GetOfAbsentEntryWithoutValueAndLetterCase) {
    RES_new(QMX_MISSING, "flag", nullptr, RES_BOOL);
    // RES_put stores free text under the name exactly as given, capitals included.
    RES_put("Name", "upper");
    EXPECT_STREQ(RES_get("flag"), "");
    EXPECT_EQ(RES_get("absent"), nullptr);
    EXPECT_EQ(RES_get("name"), nullptr); // names differing in case are different
    EXPECT_STREQ(RES_get("Name"), "upper");
}

// A list entry joins its values with a newline, and RES_getvals splits a list entry at newlines.
TEST(ResStore, AppendJoinsWithNewline) {
    RES_new(3, "value", "a", RES_LIST);
    RES_append(3, "value", "b", RES_LIST);
    EXPECT_STREQ(RES_get("value"), "a\nb");
    int n = 0;
    EXPECT_EQ(items_of("value", &n), "a|b");
    EXPECT_EQ(n, 2);

    // The same text stored as plain text is one item: only commas split it.
    RES_new(QMX_MISSING, "text", "a", RES_STRING);
    RES_append(7, "text", "b", RES_LIST); // an existing entry keeps its type
    EXPECT_EQ(items_of("text", &n), "a\nb");
    EXPECT_EQ(n, 1);
}

TEST(ResStore, AppendEdgeCases) {
    RES_append(1, "fresh", "x", RES_LIST); // absent: created as by RES_new
    EXPECT_STREQ(RES_get("fresh"), "x");
    RES_append(1, "fresh", nullptr, RES_LIST); // no value: nothing changes
    EXPECT_STREQ(RES_get("fresh"), "x");
    RES_new(1, "bare", nullptr, RES_LIST);
    RES_append(1, "bare", "y", RES_LIST); // entry without value: a plain copy
    EXPECT_STREQ(RES_get("bare"), "y");
    RES_append(1, "nothing", nullptr, RES_LIST); // created without value
    EXPECT_STREQ(RES_get("nothing"), "");
}

// RES_put changes value from splitting at newlines to splitting at commas, without moving it: the
// listing keeps first, value, last.
TEST(ResStore, PutTurnsOptionEntryIntoFreeTextInPlace) {
    RES_new(0, "first", "f", RES_STRING);
    RES_new(1, "value", "a\nb", RES_LIST);
    RES_new(2, "last", "l", RES_STRING);
    EXPECT_EQ(items_of("value"), "a|b");
    EXPECT_EQ(RES_put("value", "x,y"), 0);
    EXPECT_EQ(items_of("value"), "x|y"); // now text: split at commas
    EXPECT_EQ(listing(), "first: f\nvalue: x,y\nlast: l\n");
}

TEST(ResStore, GetvalsSplitsTextAtCommas) {
    struct Row {
        const char *why;
        const char *value;
        int type;
        int count;
        const char *items;
    };
    const Row rows[] = {
        {"three words with commas", "us,ne,at", RES_STRING, 3, "us|ne|at"},
        {"no comma is one item", "us", RES_STRING, 1, "us"},
        {"list type splits at newlines only", "a,b\nc", RES_LIST, 2, "a,b|c"},
        {"trailing separators are dropped", "a,b,,", RES_STRING, 2, "a|b"},
        {"empty value gives nothing", "", RES_STRING, 0, ""},
        {"no value gives nothing", nullptr, RES_STRING, 0, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Each row re-creates item, replacing the previous row's value and type.
        RES_new(QMX_MISSING, "item", row.value, row.type);
        int n = -1;
        EXPECT_EQ(items_of("item", &n), row.items);
        EXPECT_EQ(n, row.count);
    }
    // count starts at 5, so the test sees it set to 0 for an absent name.
    int count = 5;
    char **list = nullptr;
    EXPECT_EQ(RES_getvals("absent", &count, &list), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(RES_getvals("item", &count, nullptr), 0); // no list destination
}

TEST(ResStore, GetvalConvertsWithTheCallersType) {
    RES_new(5, "stat_prior", "12", RES_STRING);
    int prior = -1;
    // The caller's type decides the conversion, not the stored one, so the text 12 becomes the int
    // 12.
    EXPECT_EQ(RES_getval("stat_prior", &prior, sizeof prior, RES_INT), 1);
    EXPECT_EQ(prior, 12);

    float f = 3.0f;
    EXPECT_EQ(RES_getval("absent", &f, sizeof f, RES_FLOAT), 0);
    EXPECT_EQ(f, 3.0f); // untouched
    // A null destination makes RES_getval return 0, even for a present entry.
    EXPECT_EQ(RES_getval("stat_prior", nullptr, 0, RES_INT), 0);

    // An option without value reads as true.
    RES_new(6, "icon", nullptr, RES_BOOL);
    int icon = 0;
    EXPECT_EQ(RES_getval("icon", &icon, sizeof icon, RES_BOOL), 1);
    EXPECT_EQ(icon, 1);

    // The text type hands out the stored text itself.
    const char *text = nullptr;
    EXPECT_EQ(RES_getval("stat_prior", &text, sizeof text, RES_STRING), 1);
    // The pointer handed out equals RES_get's, so it is the stored text itself.
    EXPECT_EQ(text, RES_get("stat_prior"));
}

TEST(ResStore, ListOfEmptyStorePrintsNothing) {
    EXPECT_EQ(listing(), "");
}

TEST(ResStore, ListFollowsTheMessageLevel) {
    RES_put("a", "1");
    MESS_set_str("none");
    // At level none RES_list prints nothing, even though the store holds an entry.
    EXPECT_EQ(listing(), "");
}

TEST(ResStore, ProgramNameIsTheTextAfterTheLastSlash) {
    struct Row {
        const char *why;
        const char *path;
        const char *name;
    };
    const Row rows[] = {
        {"several slashes", "/usr/local/bin/dezevir", "dezevir"},
        {"no slash", "dezevir", "dezevir"},
        {"relative, extension kept", "./tools/run.sh", "run.sh"},
        {"trailing slash leaves nothing", "/opt/", ""},
        {"backslash is no separator", "c:\\bin\\prog", "c:\\bin\\prog"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const char *argv[] = {row.path, "x"};
        // RES_get_prog keeps the whole first word. RES_get_progname gives only the text after the
        // last '/'. It copies into the caller's buffer and returns that buffer, or with nullptr
        // and 0 returns a heap copy that the caller frees with std::free.
        EXPECT_EQ(RES_setCL(2, argv), 1);
        EXPECT_STREQ(RES_get_prog(), row.path);
        char buf[40];
        EXPECT_EQ(RES_get_progname(buf, sizeof buf), buf);
        EXPECT_STREQ(buf, row.name);
        char *heap = RES_get_progname(nullptr, 0);
        EXPECT_STREQ(heap, row.name);
        std::free(heap);
    }
}

TEST(ResStore, ProgramNameIsCutToTheBuffer) {
    const char *argv[] = {"/bin/dezevir"};
    RES_setCL(1, argv);
    // With a 4-byte buffer the name is cut to three characters plus the terminating NUL, giving
    // dez. The x bytes show that all four are overwritten.
    char buf[4] = {'x', 'x', 'x', 'x'};
    RES_get_progname(buf, sizeof buf);
    EXPECT_STREQ(buf, "dez");
}

TEST(ResStore, ProgramNameBeforeTheCommandLineIsKnown) {
    // With no command line set, the path is null and RES_get_progname falls back to QMX.
    EXPECT_EQ(RES_get_prog(), nullptr);
    char buf[8];
    EXPECT_STREQ(RES_get_progname(buf, sizeof buf), "QMX");
}

TEST(ResStore, CommandLineIsCopied) {
    std::string path = "/bin/first";
    const char *argv[] = {path.c_str()};
    RES_setCL(1, argv);
    path = "/bin/other"; // the caller's text changes; the remembered one does not
    EXPECT_STREQ(RES_get_prog(), "/bin/first");
}

} // namespace
