// Region database: look-up, menu loading, listing, the region forms of the
// decoder with their nesting bound, the region prompt and the resource
// entry points. Region files are written into a temporary data directory
// named by the file_path resource.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "console/mess.h"
#include "testing/domains.h"
#include "domain/region.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/files.h"

using domtest::expect_record;
using domtest::Rec;
using ::testing::HasSubstr;

namespace {

// A library caller that never resolves its resources finds its regions in
// the directory of the qmxfile environment variable.
TEST(RegionFileWithoutResources, FoundInTheDirectoryOfQmxfile) {
    qmxtest::TempDir data;
    data.write("qmx.reg", "zz Test_region 1 ps,42,-76,25,17,0.9,0.9\n");
    qmxtest::EnvGuard env("qmxfile", data.path().c_str());
    DomainRecord d;
    DOM_init(&d);
    // A return of 2 means the text was taken as a region name: "zz" is looked up in qmx.reg, and
    // its specification fills the record.
    ASSERT_EQ(DOM_decode("zz", &d), 2);
    expect_record(d,
                  Rec().proj(DOM_PROJ_PS).centre(42.0f, -76.0f).grid(25, 17).spacing(0.9f, 0.9f).r);
}

// Each test gets its own temporary directory, and SetUp points the file_path resource at it, so
// plain file names such as "regions.reg" resolve inside it.
class RegionFile : public ::testing::Test {
  protected:
    void SetUp() override { RES_put("file_path", data.path().c_str()); }
    qmxtest::TempDir data;
};

// Fills the buffer with '#' so that only a terminator written by DOM_search_file ends the string.
// The specification is returned only when the search reports a find; otherwise the result is
// empty. The default of 80 bytes fits every specification in these tests.
std::string search(const char *file, const char *abbr, int *found, size_t size = 80) {
    std::string out(size, '#');
    *found = DOM_search_file(file, abbr, out.data(), size);
    // c_str() stops at the first NUL, so any unused '#' bytes after the terminator are dropped.
    return *found ? std::string(out.c_str()) : std::string();
}

// A null name means there is no item at that index; it becomes "(none)" so that EXPECT_STREQ can
// compare it.
const char *label(int item) {
    const char *l = DOM_get_region_name(item);
    return l ? l : "(none)";
}

TEST_F(RegionFile, LookUp) {
    // Each file covers one case: a comment line and menu flags 0 and 2, a blank line in the
    // middle, a one-word line, and a third field that is not an integer.
    data.write("regions.reg", "# regions for the tests\n"
                              "ne New_England 1 ps,42,-76,25,17,0.9,0.9\n"
                              "hid Hidden 0 ps,10,10\n"
                              "two Second 2 ps,20,20\n");
    data.write("gap.reg", "a A 1 ps,1,1\n\nb B 1 ps,2,2\n");
    data.write("single.reg", "ps,40,-100\n");
    data.write("noint.reg", "x X y ps,1,1\nne N 1 ps,2,2\n");
    struct Row {
        const char *why;
        const char *file;
        const char *abbr;
        int found;
        const char *spec;
    };
    const Row rows[] = {
        {"abbreviation, case ignored", "regions.reg", "NE", 1, "ps,42,-76,25,17,0.9,0.9"},
        {"menu flag 0 is still found", "regions.reg", "hid", 1, "ps,10,10"},
        {"later entry", "regions.reg", "two", 1, "ps,20,20"},
        {"absent abbreviation", "regions.reg", "nope", 0, ""},
        {"no abbreviation: the first entry after comments", "regions.reg", nullptr, 1,
         "ps,42,-76,25,17,0.9,0.9"},
        {"a blank line ends the look-up", "gap.reg", "b", 0, ""},
        {"entry before the blank line", "gap.reg", "a", 1, "ps,1,1"},
        {"a single word answers every look-up", "single.reg", "zz", 1, "ps,40,-100"},
        {"a single word as the first entry", "single.reg", nullptr, 1, "ps,40,-100"},
        {"third field no integer answers with the first word", "noint.reg", "ne", 1, "x"},
        {"missing file", "absent.reg", "ne", 0, ""},
        {"empty file name is no file (not standard input)", "", "ne", 0, ""},
    };
    // An entry on standard input that the empty file name must not reach.
    qmxtest::StdinFeed in("ne N 1 ps,1,1\n");
    // found starts at -1 so that a result of neither 0 nor 1 cannot pass as a row's expected
    // value.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        int found = -1;
        const std::string spec = search(row.file, row.abbr, &found);
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(spec, row.spec);
    }
}

// A buffer too small for the specification and its terminator gives no find at all rather than a
// truncated specification.
TEST_F(RegionFile, SpecificationMustFitTheBuffer) {
    data.write("regions.reg", "ne New_England 1 ps,42,-76,25,17,0.9,0.9\n");
    int found = -1;
    search("regions.reg", "ne", &found, 23); // 23 characters need 24 bytes
    EXPECT_EQ(found, 0);
    EXPECT_EQ(search("regions.reg", "ne", &found, 24), "ps,42,-76,25,17,0.9,0.9");
}

// This debug level and part turn on the trace that reports the file that could not be opened. The
// trace goes to standard output and names the full path, formed from file_path, "/" and the file
// name.
TEST_F(RegionFile, UnopenedFileIsTraced) {
    MESS_set(MESS_LEVEL_SET, MESS_DEBUG & MESS_PART_D);
    qmxtest::Capture out(1);
    int found = -1;
    search("absent.reg", "ne", &found);
    const std::string text = out.text();
    // The stream is restored before the checks so that gtest's own failure output is not captured.
    out.restore();
    EXPECT_EQ(text, "Unable to open region file: " + data.path() + "/absent.reg\n");
}

TEST_F(RegionFile, FullPathOfEightyCharactersIsRefused) {
    // The full path must stay under 80 characters.
    const std::string dir_part = data.path() + "/";
    // For example, with a directory path of 8 characters, dir_part has 9 characters; name79 is
    // then 70 'r's, giving a 79-character path that is accepted, and name80 is 71 'r's, giving an
    // 80-character path that is refused.
    const std::string name79(79 - dir_part.size(), 'r');
    const std::string name80(80 - dir_part.size(), 'r');
    data.write(name79, "ps,1,1\n");
    data.write(name80, "ps,2,2\n");
    int found = -1;
    EXPECT_EQ(search(name79.c_str(), nullptr, &found), "ps,1,1");
    search(name80.c_str(), nullptr, &found);
    EXPECT_EQ(found, 0);
}

TEST(RegionMenu, InitialTable) {
    // Items 0 to 9 are the built-in table; any index past it, or a negative one, gives no name.
    EXPECT_STREQ(label(0), "Return to previous menu");
    EXPECT_STREQ(label(1), "Contiguous US");
    EXPECT_STREQ(label(2), "New England");
    EXPECT_STREQ(label(9), "Variable");
    EXPECT_STREQ(label(10), "(none)");
    EXPECT_STREQ(label(22), "(none)");
    EXPECT_STREQ(label(23), "(none)");
    EXPECT_STREQ(label(-1), "(none)");
}

TEST_F(RegionFile, LoadMenu) {
    data.write("menu.reg", "# a comment line\n"
                           "ne New_England 1 ps,42,-76,25,17,0.9,0.9\n"
                           "hid Hidden 0 ps,1,1\n"
                           "\n"
                           "two Loaded_not_shown 2 ps,2,2\n"
                           "long A_description_longer_than_twenty 1 ps,3,3\n"
                           "toolong Abbreviation_too_long 1 ps,4,4\n"
                           "last Last 1 ps,5,5\n");
    // The menu load skips the comment line and the flag-0 entry. It carries on past the blank
    // line, unlike a look-up. It turns underscores into spaces and drops the entry whose
    // abbreviation is too long.
    EXPECT_EQ(DOM_read_menu("menu.reg"), 1);
    EXPECT_STREQ(label(0), "Return to previous menu");
    EXPECT_STREQ(label(1), "New England");
    EXPECT_STREQ(label(2), "Loaded not shown");     // flag 0 entry took no item
    // The first 20 characters of "A_description_longer_than_twenty" are "A_description_longer",
    // shown with spaces in place of underscores.
    EXPECT_STREQ(label(3), "A description longer"); // cut at 20 characters
    EXPECT_STREQ(label(4), "Last");                 // abbreviation over 5: not taken
    EXPECT_STREQ(label(5), "(none)");
}

// Twenty entries with flag 1 give items 1 to 19; the twentieth is dropped. Together with item 0,
// the menu then holds 20 items.
TEST_F(RegionFile, LoadMenuKeepsNineteenEntries) {
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "r" + std::to_string(i) + " Region_" + std::to_string(i) + " 1 ps,1,1\n";
    data.write("twenty.reg", text);
    EXPECT_EQ(DOM_read_menu("twenty.reg"), 1);
    EXPECT_STREQ(label(1), "Region 1");
    EXPECT_STREQ(label(19), "Region 19");
    EXPECT_STREQ(label(20), "(none)");
}

TEST_F(RegionFile, LoadMenuFromMissingFile) {
    // A missing file gives 0, and only item 0 survives.
    EXPECT_EQ(DOM_read_menu("absent.reg"), 0);
    // The first load empties the built-in items even when the file is missing.
    EXPECT_STREQ(label(1), "(none)");
    EXPECT_STREQ(label(0), "Return to previous menu");
}

TEST_F(RegionFile, ListFile) {
    data.write("list.reg", "ne New_England 1 ps,42,-76,25,17,0.9,0.9\n"
                           "hid Hidden 0 ps,1,1\n");
    qmxtest::Capture out(1);
    // The listing shows every entry, including flag 0, keeps the underscores, and returns 0.
    const int result = DOM_print_file("list.reg");
    const std::string text = out.text();
    out.restore();
    EXPECT_EQ(result, 0);
    // The abbreviation is padded to 9 columns and the description to 50: "New_England" is 11
    // characters plus 39 spaces, and "Hidden" is 6 plus 44.
    EXPECT_EQ(text, " Abbr    Description\n"
                    "ne       New_England" +
                        std::string(39, ' ') +
                        "\n"
                        "hid      Hidden" +
                        std::string(44, ' ') + "\n");
}

TEST_F(RegionFile, ListMissingFilePrintsNothing) {
    qmxtest::Capture out(1);
    // A missing file returns 0 and prints nothing, so the result cannot tell a missing file from
    // an empty one.
    const int result = DOM_print_file("absent.reg");
    const std::string text = out.text();
    out.restore();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "");
}

struct RegionRow {
    const char *why;
    const char *text;
    int result;
    DomainRecord want;
};

TEST_F(RegionFile, RegionForms) {
    // qmx.reg is read before the built-in table: "ne" comes from the file, while "sw", which the
    // file lacks, comes from the built-in table with plon -112.
    data.write("qmx.reg", "ne New_England 1 ps,45,-70,25,17,0.5,0.5\n"
                          "eu Europe 1 ps,54,12,33,25,1.6,1.6\n");
    data.write("one.reg", "ps,50,10,11,9,1.0,1.0\n");
    data.write("my.reg", "a1 First 1 ps,30,20,21,11,1,1\n"
                         "b2 Second 1 ps,-30,100,31,21,2,2\n"
                         "bad Invalid 1 ps,40\n");
    // Each form returns 2 once it is recognised as a region form, even when the file or the entry
    // is missing; the record is then left empty.
    const RegionRow rows[] = {
        {"region file before the built-in table", "ne", 2,
         Rec().proj(DOM_PROJ_PS).centre(45, -70).grid(25, 17).spacing(0.5f, 0.5f).r},
        {"region only in the file", "EU", 2,
         Rec().proj(DOM_PROJ_PS).centre(54, 12).grid(33, 25).spacing(1.6f, 1.6f).r},
        {"built-in when the file lacks it", "sw", 2,
         Rec().proj(DOM_PROJ_PS).plon(-112).centre(37, -112).grid(25, 17).spacing(1.0f, 1.0f).r},
        {"first entry of a named file", "fi:one.reg", 2,
         Rec().proj(DOM_PROJ_PS).centre(50, 10).grid(11, 9).spacing(1.0f, 1.0f).r},
        {"missing file for fi:", "fi:absent.reg", 2, Rec().r},
        {"abbreviation in a named file", "my.reg:b2", 2,
         Rec().proj(DOM_PROJ_PS).centre(-30, 100).grid(31, 21).spacing(2, 2).r},
        {"absent abbreviation in a named file", "my.reg:zz", 2, Rec().r},
        // The nested decoding fails (its last form read "ps" as a latitude
        // and failed), yet the region form matched.
        {"an entry that is no valid domain still gives a region", "my.reg:bad", 2, Rec().r},
        {"file name with an empty abbreviation loads the menu", "my.reg:", 2, Rec().r},
    };
    for (const RegionRow &row : rows) {
        SCOPED_TRACE(row.why);
        DomainRecord d;
        EXPECT_EQ(DOM_decode(row.text, &d), row.result);
        expect_record(d, row.want);
        // Every decode also stores its result in FLAG_DOMAIN_RESULT.
        EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), row.result);
        char key[32];
        // The 'r' key holds the text exactly as given, prefix and case included; 32 bytes fit the
        // longest text here.
        FILE_get_key('r', key, sizeof key);
        EXPECT_STREQ(key, row.text);
    }
    // The "my.reg:" row loaded my.reg as the menu, so items 1 and 2 are now its entries.
    EXPECT_STREQ(label(1), "First");
    EXPECT_STREQ(label(2), "Second");
}

TEST_F(RegionFile, RegionChainWithinTheBound) {
    // Eight names in a chain resolve: r1 -> r2 -> ... -> r8 -> a specification.
    std::string text;
    // Entry r1 names r2, r2 names r3, and so on up to r7, which names r8; r8 holds the
    // specification.
    for (int i = 1; i < 8; ++i)
        text += "r" + std::to_string(i) + " R 1 r" + std::to_string(i + 1) + "\n";
    text += "r8 R 1 ps,40,-100\n";
    data.write("qmx.reg", text);
    DomainRecord d;
    EXPECT_EQ(DOM_decode("r1", &d), 2);
    // The specification gives only projection and centre, so the grid is the default 25 by 17 with
    // spacing 1.2.
    expect_record(d, Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r);

    // One name more goes beyond the bound.
    data.write("qmx.reg", "r0 R 1 r1\n" + text);
    qmxtest::Capture err(2);
    EXPECT_EQ(DOM_decode("r0", &d), -1);
    EXPECT_EQ(err.text(), "DOM_decode: Invalid plot domain\n");
    EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), -1);
}

// Every loop ends as an invalid domain (-1), with a single message, instead of decoding without
// end.
TEST_F(RegionFile, SelfReferenceIsAnInvalidDomain) {
    struct Row {
        const char *why;
        const char *file;
        const char *text;
    };
    const Row rows[] = {
        {"entry naming itself", "loop Loop 1 loop\n", "loop"},
        {"two entries naming each other", "a A 1 b\nb B 1 a\n", "a"},
        {"a one-word line answers every name with itself", "ps\n", "xyz"},
        {"self reference through a named file", "x X 1 qmx.reg:x\n", "x"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        data.write("qmx.reg", row.file);
        DomainRecord d;
        qmxtest::Capture err(2);
        EXPECT_EQ(DOM_decode(row.text, &d), -1);
        EXPECT_EQ(err.text(), "DOM_decode: Invalid plot domain\n");
        err.restore();
        EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), -1);
        // The next decoding starts afresh.
        EXPECT_EQ(DOM_decode("ps,40,-100", &d), 1);
    }
}

TEST(ShippedDatabase, EveryEntryIsAFieldForm) {
    // The shipped database in the source tree is checked, not a copy written by the test.
    const std::string dir = std::string(QMX_SOURCE_DIR) + "/data";
    RES_put("file_path", dir.c_str());
    std::ifstream in(dir + "/qmx.reg");
    ASSERT_TRUE(in.good());
    std::string line;
    int entries = 0;
    int shown = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            // This expectation sits inside the skip branch: a comment line passes it, while a
            // blank line fails the test but is still skipped.
            EXPECT_FALSE(line.empty()) << "a blank line would end the look-up";
            continue;
        }
        std::istringstream fields(line);
        std::string abbr, description, spec;
        int flag = -1;
        // ASSERT stops at the first malformed line, since its fields could not be checked. Only
        // the first word after the flag is taken as the specification.
        ASSERT_TRUE(fields >> abbr >> description >> flag >> spec) << line;
        SCOPED_TRACE(abbr);
        ++entries;
        shown += flag == 1;
        // These limits match what the menu load keeps: longer abbreviations are skipped, and
        // longer descriptions are cut.
        EXPECT_LE(abbr.size(), 5u);
        EXPECT_LE(description.size(), 20u);
        int found = -1;
        EXPECT_EQ(search("qmx.reg", abbr.c_str(), &found), spec);
        DomainRecord by_spec, by_name;
        EXPECT_EQ(DOM_decode(spec.c_str(), &by_spec), 1);
        EXPECT_GT(by_spec.proj, 0);
        // Decoding by name must give the same record as decoding the specification itself.
        EXPECT_EQ(DOM_decode(abbr.c_str(), &by_name), 2);
        EXPECT_EQ(DOM_comp(&by_spec, &by_name), 1);
    }
    EXPECT_GE(entries, 20);
    // The menu keeps at most 19 entries with flag 1, as LoadMenuKeepsNineteenEntries shows; any
    // more would be lost.
    EXPECT_LE(shown, 19); // the menu holds 19 entries
}

TEST(ShippedDatabase, BuiltInRegionsAgree) {
    const std::string dir = std::string(QMX_SOURCE_DIR) + "/data";
    RES_put("file_path", dir.c_str());
    // Each of these names is decoded through the shipped file and compared with the entry of the
    // same name in the built-in table.
    for (const char *name : {"us", "ne", "at", "se", "mw", "sp", "nw", "sw"}) {
        SCOPED_TRACE(name);
        DomainRecord from_file, builtin;
        EXPECT_EQ(DOM_decode(name, &from_file), 2);
        DOM_init(&builtin);
        EXPECT_EQ(DOM_get_def_region(name, &builtin), 1);
        // The file leaves plon missing, which stands for the centre longitude.
        EXPECT_EQ(DOM_comp(&from_file, &builtin), 1);
    }
}

// ---- Region prompt ----

class Prompt : public RegionFile {
  protected:
    void SetUp() override {
        // The base SetUp runs first so that file_path points at this test's directory. The three
        // entries become menu items 1 to 3.
        RegionFile::SetUp();
        data.write("qmx.reg", "a1 First 1 ps,30,20,21,11,1,1\n"
                              "b2 Second 1 ps,-30,100,31,21,2,2\n"
                              "c3 Third 1 ps,60,5,25,17,1.5,1.5\n");
    }
    // Runs the prompt with `input`; returns the result, keeps the output.
    int run(const std::string &input, int mode = 0) {
        // Standard input is fed and both output streams are captured only while the prompt runs;
        // out and err keep the text for the checks.
        qmxtest::StdinFeed in(input);
        qmxtest::Capture o(1);
        qmxtest::Capture e(2);
        const int result = DOM_prompt_region(&dom, mode);
        out = o.text();
        err = e.text();
        return result;
    }
    DomainRecord dom;
    std::string out;
    std::string err;
};

TEST_F(Prompt, NumberChoosesTheListedRegion) {
    // Item 3 is the third entry, c3, so the result is that of a region (2).
    EXPECT_EQ(run("3\n"), 2);
    expect_record(dom, Rec().proj(DOM_PROJ_PS).centre(60, 5).grid(25, 17).spacing(1.5f, 1.5f).r);
    EXPECT_THAT(out, HasSubstr("\n        Region Menu\n\n"));
    EXPECT_THAT(out, HasSubstr("  1: First"));
    EXPECT_THAT(out, HasSubstr("Enter the region: "));
}

TEST_F(Prompt, QuestionMarkListsAbbreviations) {
    EXPECT_EQ(run("?\nb2\n"), 2);
    // "?" lists "back" followed by each abbreviation, then asks again; "b2" then answers.
    EXPECT_THAT(out, HasSubstr("back,a1,b2,c3\n\n"));
    expect_record(dom, Rec().proj(DOM_PROJ_PS).centre(-30, 100).grid(31, 21).spacing(2, 2).r);
}

TEST_F(Prompt, BackAndMain) {
    // "0", "main" and "back" all leave the prompt with 0 and decode nothing.
    EXPECT_EQ(run("0\n"), 0);
    EXPECT_EQ(run("main\n"), 0);
    EXPECT_EQ(run("back\n"), 0);
}

TEST_F(Prompt, SpecificationTyped) {
    EXPECT_EQ(run("ps,40,-100\n"), 1);
    expect_record(dom, Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r);
}

TEST_F(Prompt, ListCountsAsAnAttempt) {
    // "list" prints the file listing and uses one attempt; "1" then chooses a1.
    EXPECT_EQ(run("list\n1\n"), 2);
    EXPECT_THAT(out, HasSubstr(" Abbr    Description\na1       First"));
    expect_record(dom, Rec().proj(DOM_PROJ_PS).centre(30, 20).grid(21, 11).spacing(1, 1).r);
    // Five listings use up the five attempts: the choice after them is not read.
    EXPECT_EQ(run("list\nlist\nlist\nlist\nlist\n1\n"), -1);
}

TEST_F(Prompt, FiveInvalidAnswers) {
    // The first five answers are invalid, and the valid sixth is never read, so the prompt gives
    // up with -1.
    EXPECT_EQ(run("ps,40\nps,41\nps,42\nps,43\nps,44\nps,40,-100\n"), -1);
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += "DOM_decode: Invalid plot domain\nInvalid domain\n";
    EXPECT_EQ(err, five);
}

TEST_F(Prompt, EndOfInputGivesNothingToDecode) {
    // At end of input the prompt returns -9999 rather than 0 or -1.
    EXPECT_EQ(run(""), -9999);
}

TEST_F(Prompt, ExitChoiceEndsTheProgram) {
    // EXPECT_EXIT runs the prompt in a child process, so the exit does not end the test program.
    EXPECT_EXIT(run("-1\n"), ::testing::ExitedWithCode(0), "");
}

// Exits are checked without capturing the streams, so that the death test
// sees the message on standard error.
void prompt_without_capture(DomainRecord *dom, int mode) {
    // Empty input means that a prompt reaching its read finds end of input instead of waiting.
    qmxtest::StdinFeed in("");
    DOM_prompt_region(dom, mode);
}

TEST_F(Prompt, SwitchedOff) {
    // With the prompt switched off it returns 0 and neither prints nor reads.
    DOM_set_prompt_region(0);
    EXPECT_EQ(run("1\n"), 0);
    EXPECT_EQ(out, "");
}

TEST_F(Prompt, PlotDomainAnswersFirstInModeOne) {
    // Mode 1 takes plot_domain before asking; the specification gives a result of 1 and no output.
    RES_put("plot_domain", "ps,40,-100");
    EXPECT_EQ(run("", 1), 1);
    expect_record(dom, Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r);
    EXPECT_EQ(out, "");
    // Answered once: the prompt is not made again.
    EXPECT_EQ(run("1\n", 1), 0);
}

TEST_F(Prompt, RegionResource) {
    RES_put("plot_domain", "ps,40,-100");
    RES_put("region", "b2");
    // With region set to "b2", the result is that of a region name (2).
    EXPECT_EQ(run("", 0), 2); // mode 0 skips plot_domain
    expect_record(dom, Rec().proj(DOM_PROJ_PS).centre(-30, 100).grid(31, 21).spacing(2, 2).r);
}

TEST_F(Prompt, InvalidResourceEndsWithStatus43) {
    // An invalid plot_domain is not followed by a question: the process ends with status 43 after
    // both messages.
    RES_put("plot_domain", "ps,40");
    EXPECT_EXIT(prompt_without_capture(&dom, 1), ::testing::ExitedWithCode(43),
                "DOM_decode: Invalid plot domain\nInvalid domain\n");
}

TEST_F(Prompt, BatchTakesTheFirstRegion) {
    // Batch mode takes the first entry, a1, without printing the menu.
    FLAG_set_batch(1);
    EXPECT_EQ(run(""), 2);
    expect_record(dom, Rec().proj(DOM_PROJ_PS).centre(30, 20).grid(21, 11).spacing(1, 1).r);
    EXPECT_EQ(out, "");
}

TEST_F(Prompt, BatchWithInvalidFirstRegionEndsWithStatus43) {
    // The only entry names itself, so the first region cannot be decoded, and batch mode ends the
    // process.
    data.write("qmx.reg", "loop Loop 1 loop\n");
    FLAG_set_batch(1);
    EXPECT_EXIT(prompt_without_capture(&dom, 0), ::testing::ExitedWithCode(43),
                "DOM_decode: Invalid plot domain\nInvalid domain\n");
}

// ---- Resource entry points ----

TEST_F(RegionFile, GetRegionOrder) {
    data.write("qmx.reg", "a1 First 1 ps,30,20,21,11,1,1\n");
    DomainRecord d;
    // Mode 1 with neither plot_domain nor region set returns 0 and leaves the record empty.
    EXPECT_EQ(DOM_get_region(&d, 1), 0);
    expect_record(d, Rec().r);
    // Mode 4 falls back to the first menu entry.
    EXPECT_EQ(DOM_get_region(&d, 4), 2); // first menu entry
    expect_record(d, Rec().proj(DOM_PROJ_PS).centre(30, 20).grid(21, 11).spacing(1, 1).r);

    // Once set, region comes before the menu in mode 4; "40,-100" is a specification, so the
    // result is 1.
    RES_put("region", "40,-100");
    EXPECT_EQ(DOM_get_region(&d, 4), 1);
    EXPECT_EQ(d.clat, 40.0f);
    RES_put("plot_domain", "ps,50,-90");
    // Mode 3 uses plot_domain (clat 50) ahead of region (clat 40).
    EXPECT_EQ(DOM_get_region(&d, 3), 1);
    EXPECT_EQ(d.clat, 50.0f);
    EXPECT_EQ(DOM_get_region(&d, 2), 1); // mode 2 skips plot_domain
    EXPECT_EQ(d.clat, 40.0f);
}

TEST(GridDomain, FirstSetResource) {
    DomainRecord d;
    // With none of the three resources set, the result is 0.
    EXPECT_EQ(DOM_get_grid_domain(&d), 0);
    RES_put("plot_domain", "ps,50,-90");
    // Each resource set later takes over from the earlier ones: region beats plot_domain, and
    // grid_domain beats both.
    EXPECT_EQ(DOM_get_grid_domain(&d), 1);
    EXPECT_EQ(d.clat, 50.0f);
    RES_put("region", "ps,40,-90");
    EXPECT_EQ(DOM_get_grid_domain(&d), 1);
    EXPECT_EQ(d.clat, 40.0f);
    RES_put("grid_domain", "ps,30,-90");
    EXPECT_EQ(DOM_get_grid_domain(&d), 1);
    EXPECT_EQ(d.clat, 30.0f);
}

} // namespace

namespace {

// A database named inside a domain text is data: a "|" name is never run as
// a command (the marker file would appear), and a device that never ends is
// not read (the decoding would never return). Standard input stays
// available by its names.
TEST(DataFileNames, PipesAndDevicesAreNotOpened) {
    qmxtest::TempDir dir;
    // The marker's path lies in a fresh directory, so it can appear only if a "|" name was run.
    const std::string marker = dir.file("ran");
    // The command name and /dev/zero each appear in all three forms that name a file: FILE:ABBR,
    // "fi:" and "id:".
    const std::string texts[] = {
        "|touch " + marker + ":ne",
        "fi:|touch " + marker,
        "id:|touch " + marker + ":DEN",
        "/dev/zero:ne",
        "fi:/dev/zero",
        "id:/dev/zero:DEN",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        DomainRecord d;
        // Both streams are captured only to hold back messages; the result is not checked, and a
        // read of /dev/zero would show as a test that never ends.
        qmxtest::Capture out(1);
        qmxtest::Capture err(2);
        DOM_decode(text.c_str(), &d);
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
}

} // namespace
