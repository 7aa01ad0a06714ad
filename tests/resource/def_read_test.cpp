// Defaults-file reader: which file of a directory is read, how lines become
// keys and values, the conditional sections and their warnings, and the
// length limits. Each case writes a fixture file and compares the whole dump
// of the lines DEF_get returns ("key=value" per line) with the expected text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "resource/def_read.h"
#include "testing/fixtures.h"

namespace {

using qmxtest::Capture;
using qmxtest::ChdirGuard;
using qmxtest::TempDir;

// Every line DEF_get returns from the open file, as "key=value\n".
std::string dump_open() {
    // DEF_get returns 1 for each key line and some other value at the end of the file or on an
    // error, which ends the loop. The buffers are sized at the maximum lengths plus the
    // terminator.
    std::string out;
    char key[DEF_MAX_KEY + 1];
    char value[DEF_MAX_VALUE + 1];
    while (DEF_get(key, sizeof key, value, sizeof value) == 1) {
        out += key;
        out += '=';
        out += value;
        out += '\n';
    }
    return out;
}

std::string dump_text(const std::string &text) {
    TempDir dir;
    // The fixture is written as qmx.cfg and opened by its full path, then closed, so no file stays
    // open for the next case.
    const std::string path = dir.write("qmx.cfg", text);
    EXPECT_EQ(DEF_open(path.c_str()), 0);
    std::string out = dump_open();
    DEF_close();
    return out;
}

// ---- Which file ------------------------------------------------------------

TEST(DefOpen, ChoosesTheFirstDefaultsFileOfADirectory) {
    struct Row {
        std::vector<std::string> files; // each file holds "a.b <its name>"
        int status;
        std::string expect;
        const char *why;
    };
    // In a directory the names are tried in this order: qmx.cfg, then .qmxdef, then Qmx.res. A
    // directory with none of them returns -1, and DEF_get then yields nothing.
    const std::vector<Row> rows = {
        {{"qmx.cfg", ".qmxdef", "Qmx.res"}, 0, "a.b=qmx.cfg\n", "qmx.cfg first"},
        {{".qmxdef", "Qmx.res"}, 0, "a.b=.qmxdef\n", ".qmxdef second"},
        {{"Qmx.res"}, 0, "a.b=Qmx.res\n", "Qmx.res last"},
        {{"other.cfg"}, -1, "", "no defaults file: nothing open"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        TempDir dir;
        for (const std::string &f : r.files)
            dir.write(f, "a.b " + f + "\n");
        EXPECT_EQ(DEF_open(dir.path().c_str()), r.status);
        EXPECT_EQ(dump_open(), r.expect);
        // With a trailing "/" the same file is found.
        EXPECT_EQ(DEF_open((dir.path() + "/").c_str()), r.status);
        EXPECT_EQ(dump_open(), r.expect);
        DEF_close();
    }
}

TEST(DefOpen, AFilePathIsReadAsItIs) {
    TempDir dir;
    const std::string path = dir.write("mine.txt", "a.b mine\n");
    dir.write("qmx.cfg", "a.b cfg\n");
    EXPECT_EQ(DEF_open(path.c_str()), 0);
    EXPECT_EQ(dump_open(), "a.b=mine\n");
    EXPECT_EQ(DEF_open(dir.file("missing").c_str()), -1);
    // Nothing open any more: the earlier file was closed.
    char key[DEF_MAX_KEY + 1];
    char value[DEF_MAX_VALUE + 1];
    EXPECT_EQ(DEF_get(key, sizeof key, value, sizeof value), -1);
    // DEF_close returns 0 even when it is called twice with nothing open.
    EXPECT_EQ(DEF_close(), 0);
    EXPECT_EQ(DEF_close(), 0);
}

TEST(DefOpen, NoPathMeansDotQmxdefInTheWorkingDirectory) {
    TempDir dir;
    dir.write(".qmxdef", "a.b here\n");
    dir.write("qmx.cfg", "a.b not-this\n");
    ChdirGuard cd(dir.path());
    ASSERT_TRUE(cd.ok());
    // The cast gives the braced list a single element type, const char *, so nullptr and "" can
    // share it.
    for (const char *path : {static_cast<const char *>(nullptr), ""}) {
        SCOPED_TRACE(path == nullptr ? "none" : "empty");
        // Without a path only .qmxdef in the working directory is read. qmx.cfg, which comes first
        // for a named directory, is not consulted here.
        EXPECT_EQ(DEF_open(path), 0);
        EXPECT_EQ(dump_open(), "a.b=here\n");
    }
    DEF_close();
}

TEST(DefGet, RefusesWithoutFileOrKeyBuffer) {
    char key[DEF_MAX_KEY + 1];
    char value[DEF_MAX_VALUE + 1];
    EXPECT_EQ(DEF_get(key, sizeof key, value, sizeof value), -1);
    TempDir dir;
    EXPECT_EQ(DEF_open(dir.write("f", "a.b c\n").c_str()), 0);
    // The refused call does not use up the line, since the next call still returns it.
    EXPECT_EQ(DEF_get(nullptr, 0, value, sizeof value), -1);
    // Without a value buffer the line is still returned, its value dropped.
    EXPECT_EQ(DEF_get(key, sizeof key, nullptr, 0), 1);
    EXPECT_STREQ(key, "a.b");
    // After the only line, the end of the file also gives -1.
    EXPECT_EQ(DEF_get(key, sizeof key, value, sizeof value), -1);
    DEF_close();
}

// ---- Lines -----------------------------------------------------------------

TEST(DefGet, SplitsLinesIntoKeyAndValue) {
    struct Row {
        std::string text;
        std::string expect;
        const char *why;
    };
    // A key ends at the first blank or tab. Keys are lower-cased and lose one trailing colon,
    // while values keep their case. An unquoted value is its first word, and a quoted one runs to
    // the closing quote or the line end. Only upper-case directive words are directives, so
    // lower-case def, if and else lines are ordinary keys.
    const std::vector<Row> rows = {
        {"dezevir.plot_domain: us\n", "dezevir.plot_domain=us\n", "trailing colon removed"},
        {"Dezevir.Plot_Domain us\n", "dezevir.plot_domain=us\n", "key lower-cased"},
        {"*.plot_domain   US\n", "*.plot_domain=US\n", "value keeps its case"},
        {"a.b::  x\n", "a.b:=x\n", "only one colon removed"},
        {"a.b\tx\n", "a.b=x\n", "tab separates"},
        {"   a.b    x   \n", "a.b=x\n", "leading and trailing blanks"},
        {"a.b one two three\n", "a.b=one\n", "unquoted: first word only"},
        {"a.b \"one two  three\"\n", "a.b=one two  three\n", "quoted: blanks kept"},
        {"a.b \"one two\" tail\n", "a.b=one two\n", "quoted: up to the closing quote"},
        {"a.b \"open to the end  \n", "a.b=open to the end  \n", "quoted: to the line end"},
        {"a.b \"\"\n", "a.b=\n", "empty quotes: empty value"},
        {"a.b x\"y\n", "a.b=x\"y\n", "quote inside a word is plain"},
        {"# a.b comment\n", "", "comment"},
        {"#a.b comment\n", "", "comment without blank"},
        {"  # a.b x\n", "#=a.b\n", "only a first-column # is a comment"},
        {"a.b\n", "", "key without value"},
        {"\n\n   \n", "", "empty and blank lines"},
        {"a.b x\r\nc.d y\r\n", "a.b=x\nc.d=y\n", "CRLF line ends"},
        {"a.b x", "a.b=x\n", "no final line feed"},
        {"a.b x\n\nc.d y\n", "a.b=x\nc.d=y\n", "empty line between"},
        {"a.b \xc3\xa9t\xe9\n", "a.b=\xc3\xa9t\xe9\n", "bytes above 127 are plain"},
        {std::string("a.b x\0y z\nc.d w\n", 16), "a.b=x\nc.d=w\n", "line ends at a NUL byte"},
        {"a.b x\x01y\n", "a.b=x\x01y\n", "control byte is plain"},
        {"def a\nif a\nelse b\n", "def=a\nif=a\nelse=b\n", "lower-case words are keys"},
    };
    // The NUL row builds its text with an explicit length of 16 so that the bytes after the NUL
    // reach the file. The reader ends that line at the NUL and drops "y z".
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(dump_text(r.text), r.expect);
    }
}

// ---- Conditionals ------------------------------------------------------------

TEST(DefGet, EvaluatesConditionalSections) {
    struct Row {
        std::string text;
        std::string expect;
        const char *why;
    };
    // ELIF is tried only while no earlier branch of its IF was taken, and tags compare without
    // letter case. Tags are counted copies, so one UNDEF of a twice-defined tag leaves it set. A
    // DEF counts even inside an unread section, and inside an unread level a nested IF or ELSE
    // stays unread.
    const std::vector<Row> rows = {
        {"DEF metric\nIF metric\na.b 1\nELSE\na.b 2\nEND\n", "a.b=1\n", "defined: IF branch"},
        {"IF metric\na.b 1\nELSE\na.b 2\nEND\n", "a.b=2\n", "undefined: ELSE branch"},
        {"DEF a\nDEF b\nIF a\nl 1\nELIF b\nl 2\nELSE\nl 3\nEND\n", "l=1\n",
         "first true branch only"},
        {"DEF b\nIF a\nl 1\nELIF b\nl 2\nELSE\nl 3\nEND\n", "l=2\n", "ELIF taken"},
        {"IF a\nl 1\nELIF b\nl 2\nELSE\nl 3\nEND\n", "l=3\n", "neither: ELSE"},
        {"DEF b\nDEF c\nIF a\nl 1\nELIF b\nl 2\nELIF c\nl 3\nEND\n", "l=2\n",
         "second ELIF after a taken one"},
        {"DEF Metric\nIF METRIC\nl 1\nEND\n", "l=1\n", "tags ignore letter case"},
        {"DEF a\nUNDEF a\nIF a\nl 1\nEND\n", "", "UNDEF removes"},
        {"DEF a\nUNDEF x\nIF a\nl 1\nEND\n", "l=1\n", "UNDEF of no tag changes nothing"},
        {"DEF a\nDEF a\nUNDEF a\nIF a\nl 1\nEND\n", "l=1\n", "UNDEF removes one copy"},
        {"IF x\nDEF a\nEND\nIF a\nl 1\nEND\n", "l=1\n", "DEF in an unread section counts"},
        {"DEF a\nIF a\nIF b\nl 1\nELSE\nl 2\nEND\nl 3\nEND\nl 4\n", "l=2\nl=3\nl=4\n", "nested"},
        {"IF b\nIF a\nl 1\nELSE\nl 2\nEND\nl 3\nEND\nl 4\n", "l=4\n",
         "ELSE inside an unread level stays unread"},
        {"DEF a\nIF a\nl 1\nELSE\nl 2\nELSE\nl 3\nEND\n", "l=1\n", "second ELSE is done"},
        {"IF\nl 1\nEND\n", "l=1\n", "IF without a name is ignored"},
        {"DEF\nUNDEF\nIF a\nELIF\nl 1\nEND\n", "", "DEF, UNDEF, ELIF without a name"},
        {"DEF a\nIF a extra words\nl 1\nEND trailing\n", "l=1\n", "extra words ignored"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Tags persist across files, so they are cleared before each row. Every row closes the
        // levels it opens, so no level carries into the next row.
        DEF_clr_tag();
        Capture err(2); // the row without a name for IF warns at its END
        EXPECT_EQ(dump_text(r.text), r.expect);
    }
}

TEST(DefGet, UnbalancedDirectivesWarnAndChangeNothing) {
    Capture err(2);
    // Outside any IF, an ELSE, ELIF or END only warns, and the lines around them are all read.
    const std::string got = dump_text("l 1\nELSE\nl 2\nELIF a\nl 3\nEND\nl 4\n");
    EXPECT_EQ(got, "l=1\nl=2\nl=3\nl=4\n");
    EXPECT_EQ(err.text(), "DEF_get: else without an if\n"
                          "DEF_get: elif without an if\n"
                          "DEF_get: end without an if\n");
}

TEST(DefGet, ConditionalStateOutlivesTheFile) {
    TempDir dir;
    // The first file defines metric and leaves IF other open and false.
    const std::string first = dir.write("one", "DEF metric\nIF other\n");
    const std::string second = dir.write("two", "IF metric\nl 1\nEND\nl 2\nEND\nl 3\n");
    EXPECT_EQ(DEF_open(first.c_str()), 0);
    EXPECT_EQ(dump_open(), "");
    // The IF left open in the first file still governs the second, and the
    // tag of the first is still defined.
    EXPECT_EQ(DEF_open(second.c_str()), 0);
    // In the second file, IF metric opens inside that false level and stays unread, and its END
    // closes it. l 2 is still unread; the next END closes the level left by the first file, and
    // only l 3 remains.
    EXPECT_EQ(dump_open(), "l=3\n");
    // DEF_clr_tag forgets the tags but no level.
    EXPECT_EQ(DEF_open(first.c_str()), 0);
    EXPECT_EQ(dump_open(), "");
    EXPECT_EQ(DEF_clr_tag(), 0);
    // The leading END closes the level reopened by the first file. With metric forgotten, IF
    // metric now takes its ELSE branch.
    EXPECT_EQ(DEF_open(dir.write("three", "END\nIF metric\nl 1\nELSE\nl 2\nEND\n").c_str()), 0);
    EXPECT_EQ(dump_open(), "l=2\n");
    DEF_close();
}

TEST(DefGet, TagsFromTheCallerServeTheConditionals) {
    char tag[] = "fine";
    EXPECT_EQ(DEF_tag(tag), 0);
    // The tag is kept as a copy: the caller's text may change or go away.
    tag[0] = 'X';
    EXPECT_EQ(dump_text("IF fine\nl 1\nEND\nIF Xine\nl 2\nEND\n"), "l=1\n");
    // A null tag is refused with -1.
    EXPECT_EQ(DEF_tag(nullptr), -1);
    // A search-path item that is a lone "+" defines the empty tag, which
    // no IF can name (an IF without a name is ignored).
    EXPECT_EQ(DEF_tag(""), 0);
}

TEST(DefGet, TenTagsAtMost) {
    // The ten tags t0 to t9 fill the table, so a further call returns -1.
    for (int i = 0; i < DEF_MAX_TAGS; ++i)
        EXPECT_EQ(DEF_tag(("t" + std::to_string(i)).c_str()), 0) << i;
    EXPECT_EQ(DEF_tag("t10"), -1);
    // A DEF beyond the tenth tag is ignored without a word.
    Capture err(2);
    // t11 does not fit and is dropped with no output, while t9 from the calls above is still
    // defined, since tags outlive each file.
    EXPECT_EQ(dump_text("DEF t11\nIF t11\nl 11\nEND\nIF t9\nl 9\nEND\n"), "l=9\n");
    EXPECT_EQ(err.text(), "");
    // After an UNDEF there is room again.
    err.restore();
    // Tags are not cleared between the two texts; UNDEF t0 frees a place, so DEF t11 is kept.
    EXPECT_EQ(dump_text("UNDEF t0\nDEF t11\nIF t11\nl 11\nEND\n"), "l=11\n");
}

// Twenty levels fit; a deeper IF and everything inside it is skipped with
// one warning, and its END closes it, not a level outside.
TEST(DefGet, NestingDeeperThanTwentyLevelsIsSkipped) {
    // The text opens depth true IF levels, puts "deep x" in the innermost one and "wrong y" in its
    // ELSE, closes every level, and ends with "after z" outside all of them.
    auto nest = [](int depth) {
        std::string t = "DEF a\n";
        for (int i = 0; i < depth; ++i)
            t += "IF a\n";
        t += "deep x\nELSE\nwrong y\n";
        for (int i = 0; i < depth; ++i)
            t += "END\n";
        return t + "after z\n";
    };
    {
        Capture err(2);
        // Twenty levels fit: the innermost line is read, the ELSE branch is not, and nothing is
        // written to descriptor 2.
        EXPECT_EQ(dump_text(nest(DEF_MAX_LEVELS)), "deep=x\nafter=z\n");
        EXPECT_EQ(err.text(), "");
    }
    // Each text runs DEF a again, and the copies count toward the ten-tag limit, so the tags are
    // cleared between the cases.
    DEF_clr_tag();
    {
        Capture err(2);
        // DEF a comes first and the next twenty lines open the twenty levels, so the warning names
        // the IF that follows them. That IF is skipped together with the four IFs inside it. The
        // first five ENDs close the skipped section, and the twenty after them close the real
        // levels, so "after z" is read.
        EXPECT_EQ(dump_text(nest(DEF_MAX_LEVELS + 5)), "after=z\n");
        EXPECT_EQ(err.text(),
                  "DEF_get: line 22: if nested deeper than 20 levels, section skipped\n");
    }
    DEF_clr_tag();
    {
        Capture err(2);
        // Two thousand levels must still read only the last line. The warnings are captured here
        // but not compared.
        EXPECT_EQ(dump_text(nest(2000)), "after=z\n");
    }
}

// ---- Length limits -------------------------------------------------------------

TEST(DefGet, LinesKeysAndValuesBeyondTheirLimitsAreSkipped) {
    // "a." + 47 gives a 49-character key, the longest one kept, and "a." + 48 gives 50.
    const std::string key49 = "a." + std::string(47, 'k');
    const std::string key50 = "a." + std::string(48, 'k');
    const std::string val199(199, 'v');
    const std::string val200(200, 'v');
    // Lines of exactly 249 and 250 characters: key, blank, value, blanks.
    const std::string line249 = "a.b " + val199 + std::string(46, ' ');
    // "a.b " is 4 characters, so 4 + 199 + 46 = 249 and 4 + 199 + 47 = 250. The trailing blanks
    // count toward the line limit but not toward the value.
    const std::string line250 = "a.b " + val199 + std::string(47, ' ');
    struct Row {
        std::string text;
        std::string expect;
        std::string warnings;
        const char *why;
    };
    // A line over 249 characters is skipped whole, and its tail is never read as a line of its
    // own. A carriage return before the line feed does not count toward the 249. A skipped IF line
    // opens no level, so its END warns. The last row uses lines of 1 << 20 = 1048576 characters
    // and ends without a line feed.
    const std::vector<Row> rows = {
        {key49 + " x\n", key49 + "=x\n", "", "key of 49"},
        {key49 + ": x\n", key49 + "=x\n", "", "key of 49 and a colon"},
        {key50 + " x\nc.d y\n", "c.d=y\n",
         "DEF_get: line 1: key longer than 49 characters skipped\n", "key of 50"},
        {"a.b " + val199 + "\n", "a.b=" + val199 + "\n", "", "value of 199"},
        {"a.b " + val200 + "\nc.d y\n", "c.d=y\n",
         "DEF_get: line 1: value of a.b longer than 199 characters skipped\n", "value of 200"},
        {"a.b \"" + val199 + "\"\n", "a.b=" + val199 + "\n", "", "quoted value of 199"},
        {line249 + "\n", "a.b=" + val199 + "\n", "", "line of 249"},
        {line249 + "\r\n", "a.b=" + val199 + "\n", "", "line of 249 and CRLF"},
        {line250 + "\nc.d y\n", "c.d=y\n", "DEF_get: line 1 longer than 249 characters skipped\n",
         "line of 250"},
        // The rest of a long line must not come back as a line of its own.
        {"a.b " + std::string(300, ' ') + "e.f g\nc.d y\n", "c.d=y\n",
         "DEF_get: line 1 longer than 249 characters skipped\n", "rest of a long line"},
        {"IF" + std::string(300, ' ') + "a\nc.d y\nEND\n", "c.d=y\n",
         "DEF_get: line 1 longer than 249 characters skipped\n"
         "DEF_get: end without an if\n",
         "long directive line"},
        {std::string(1 << 20, 'h') + "\n" + std::string(1 << 20, ' ') + "x.y z\nc.d y", "c.d=y\n",
         "DEF_get: line 1 longer than 249 characters skipped\n"
         "DEF_get: line 2 longer than 249 characters skipped\n",
         "lines of a megabyte"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        Capture err(2);
        EXPECT_EQ(dump_text(r.text), r.expect);
        EXPECT_EQ(err.text(), r.warnings);
    }
}

TEST(DefGet, NeverWritesBeyondSmallBuffers) {
    TempDir dir;
    // key[8] holds 7 characters, so "a.bcdefgh" (9) is skipped. value[5] holds 4, so "123456789"
    // is skipped and "1234" fits exactly; the skipped lines leave warnings.
    EXPECT_EQ(DEF_open(dir.write("f", "a.bcdefgh x\na.b 123456789\na.b 1234\n").c_str()), 0);
    char key[8];
    char value[5];
    Capture err(2);
    EXPECT_EQ(DEF_get(key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "a.b");
    EXPECT_STREQ(value, "1234");
    // After the one line that fits, the end of the file gives -1.
    EXPECT_EQ(DEF_get(key, sizeof key, value, sizeof value), -1);
    EXPECT_NE(err.text(), "");
    DEF_close();
}

} // namespace
