// The generated option help: the frame, the one-line entries with their
// 10-character usage field, the multi-line entries, and unknown codes.
#include <gtest/gtest.h>

#include <string>

#include "console/mess.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"

namespace {

// Captures standard output while RES_help_print writes the help for the zero-terminated key and
// positional lists, and checks that it returns 1.
std::string help(const int *keys, const int *pos) {
    qmxtest::Capture out(1);
    EXPECT_EQ(RES_help_print("dezevir", keys, pos), 1);
    return out.text();
}

// The same for one catalogue entry printed on its own.
std::string item(int code) {
    qmxtest::Capture out(1);
    EXPECT_EQ(RES_help_item(code), 1);
    return out.text();
}

TEST(ResHelp, WholeHelpOfTheDomainCommand) {
    const int keys[] = {RES_OPT_HELP,        RES_OPT_BATCH,
                        RES_OPT_MESSAGE,     RES_OPT_FILE_PATH,
                        RES_OPT_PLOT_DOMAIN, RES_OPT_GRID_DOMAIN,
                        RES_OPT_REGION,      RES_OPT_STAT_PRIOR,
                        RES_OPT_PARAMETER,   0};
    const int pos[] = {RES_OPT_VALUE, 0};
    // Compared byte for byte with the stored golden text, frame and entries alike.
    EXPECT_EQ(help(keys, pos), qmxtest::slurp(QMX_SOURCE_DIR "/tests/golden/dezevir_help.txt"));
}

TEST(ResHelp, EmptyListsPrintTheFrameOnly) {
    const int none[] = {0};
    // With no codes given, the frame still prints the -df and -na entries. Null lists print
    // exactly what empty lists print.
    EXPECT_EQ(help(none, none), "dezevir syntax (version:5.58.3-CYGWIN-X11)\n"
                                "   dezevir [options...]\n"
                                "Keyed options...\n"
                                " -df file    Resource/defaults file name\n"
                                " -na name    Program name\n"
                                "Positional options...\n");
    EXPECT_EQ(help(nullptr, nullptr), help(none, none));
}

TEST(ResHelp, SingleEntries) {
    struct Row {
        const char *why;
        int code;
        const char *want;
    };
    // Each entry starts with a blank and the usage. The description begins in column 14 when the
    // usage fits there, otherwise two blanks after it. Code 79 puts its description on a second
    // line indented to column 14. Unknown codes print only their number.
    const Row rows[] = {
        {"usage of exactly ten characters", 13, " -cod clr    Data plotting color\n"},
        {"usage of exactly ten characters, long description", 54,
         " -gn number  Specific grid index in file to use\n"},
        {"long usage pushes the description", 16,
         " -cofr hclr,lclr,cclr,wclr,oclr,tclr  Front colors\n"},
        {"positional list", 50, " file [file...]  Input file names\n"},
        {"positional single value", 49, " file        Input file name\n"},
        {"input by its short abbreviation", 68, " -in type    Type of input\n"},
        {"input by its long abbreviation", 111, " -inp type   Type of input\n"},
        {"in_file, single type", 64, " -if type    Input data file type\n"},
        {"in_file, list of types", 65, " -if type[,...]  Input data file type\n"},
        {"window number with its own abbreviation", 107, " -wn number  QMXLoop window number\n"},
        {"objective analysis: two lines", 79,
         " -oa smooth[,radinf,pass,conv,min]\n"
         "             Objective analysis parameters\n"},
        {"description kept byte for byte", 24, " -copp clr   Probablilty of precipitation color\n"},
        {"code outside the catalogue", 1, "1\n"},
        {"code beyond the catalogue", 115, "115\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(item(row.code), row.want);
    }
}

TEST(ResHelp, SilentAtLevelNoneExceptUnknownCodes) {
    MESS_set_str("none");
    const int keys[] = {RES_OPT_HELP, 7, 0}; // 7: outside the catalogue
    const int pos[] = {RES_OPT_VALUE, 0};
    // At level none nothing is printed for known codes, yet the unknown code 7 still prints its
    // number.
    EXPECT_EQ(help(keys, pos), "7\n");
}

} // namespace
