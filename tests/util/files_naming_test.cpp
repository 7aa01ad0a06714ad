// Data-file naming conventions: template expansion for every code, the
// selected time's rules and cycles, the period, path extraction, the
// name-convention file with exact and partial matches and key assignments,
// header templates, offsets, extra information and data-file magics.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "console/mess.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/date.h"
#include "testing/dates.h"
#include "util/files.h"

namespace {

using qmxtest::Capture;
using qmxtest::TempDir;

// Tests the file-naming module through its C entry points. FILE_set_name picks a template: a
// literal one after "@", a name found in the convention file, or the request itself. FILE_set_time
// and FILE_set_key supply the selected time and the key letters. FILE_set_date expands the
// template for a date into a bounded buffer, recording the period of the smallest date code and
// keeping the name it made. Later groups cover the convention string and its save and restore,
// date offsets, extra-information cuts, and type detection from file magics. kMissing marks an
// unset field.
constexpr int kMissing = -9999;

using datetest::make;

// Selected time with only the given fields set.
void select_time(int year, int month, int day, int hour, int minute) {
    // Fields passed as kMissing stay unset, so only the others act as the selection.
    DateRecord s = make(year, month, day, hour, minute);
    FILE_set_time(&s);
}

// Every path resource the tests read, set to empty (which counts as unset).
void clear_paths() {
    // Keeps codes such as %D and %F from picking up a path set by an earlier call.
    for (const char *r :
         {"con_path", "data_path", "file_path", "raw_path", "grid_path", "image_path", "watch_path",
          "text_path", "model_path", "sat_path", "name_conv"})
        RES_put(r, "");
}

std::string expand(const DateRecord &d) {
    // FILE_MAX_PATH + 1 leaves room for the terminator of a name at the limit, and the expansion
    // must report 1.
    char out[FILE_MAX_PATH + 1];
    EXPECT_EQ(FILE_set_date(&d, out, sizeof out), 1);
    return out;
}

TEST(Expand, EveryDateCodeWithSelectedTimeAndPeriod) {
    clear_paths();
    RES_put("file_path", "/qmx/data");
    FILE_set_name("none"); // the first selection clears every key
    // Keys r, s and t feed %r, %3s and %4t below, with blanks turned into underscores. Key q stays
    // empty.
    FILE_set_key('r', "us east");
    FILE_set_key('s', "abcdef");
    FILE_set_key('t', "ab");
    struct Row {
        const char *why;
        const char *tmpl;
        DateRecord sel; // selected time (-9999: unset)
        DateRecord rec;
        const char *want;
        int late_off;
    } rows[] = {
        // Worked example of the naming rules: the hour of 14:30 in an hourly set.
        {"hourly surface file", "%F/%Y%m%d%h.sfc",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), make(2024, 3, 5, 14, 30),
         "/qmx/data/2024030514.sfc", 3600},
        {"three-hourly cuts 14 to 12", "%y%m%d%3h",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), make(2024, 3, 5, 14, 30),
         "24030512", 10800},
        {"six-hourly cuts 14 to 12", "%6h", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5, 14, 30), "12", 21600},
        {"minutes in quarters", "%h%15n", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5, 14, 44), "1430", 900},
        {"two-day sets round the day down", "%2d",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), make(2024, 3, 5, 14, 30), "04",
         172800},
        // 31 + 29 + 5 = 65 in a leap year.
        {"day of the year", "%Y%j", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5, 14, 30), "2024065", 86400},
        {"month abbreviation", "%b%y", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5), "mar24", kMissing},
        {"missing month", "%b", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, -1, 5), "xxx", kMissing},
        {"missing fields give zeros", "%Y%m%h",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), make(-5, -1, 5, -3), "00000000",
         3600},
        {"smallest period wins", "%d%h%n", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5, 14, 30), "051430", 60},
        // -306: last six-hourly cycle (12) plus 3 hours.
        {"selected hour cycle -306", "%h", make(kMissing, kMissing, kMissing, -306, kMissing),
         make(2024, 3, 5, 14, 30), "15", 21600},
        {"selected hour cycle -12 at 11", "%h", make(kMissing, kMissing, kMissing, -12, kMissing),
         make(2024, 3, 5, 11, 30), "00", 43200},
        // -1530: last half-hourly cycle (30) plus 15 minutes.
        {"selected minute cycle -1530", "%n", make(kMissing, kMissing, kMissing, kMissing, -1530),
         make(2024, 3, 5, 14, 40), "45", 1800},
        {"selected negative day rounds the day down", "%d",
         make(kMissing, kMissing, -5, kMissing, kMissing), make(2024, 3, 14), "10", 432000},
        {"selected hour replaces the record's", "%h",
         make(kMissing, kMissing, kMissing, 18, kMissing), make(2024, 3, 5, 14, 30), "18", 3600},
        {"selected hour is cut to the multiple", "%6h",
         make(kMissing, kMissing, kMissing, 14, kMissing), make(2024, 3, 5, 9, 30), "12", 21600},
        {"selected year and month", "%Y%m", make(2020, 7, kMissing, kMissing, kMissing),
         make(2024, 3, 5), "202007", kMissing},
        {"percent, braces and blanks", "a%%b{c} d",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), make(2024, 3, 5), "a%bc_d",
         kMissing},
        {"key with blanks", "%r.dat", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5), "us_east.dat", kMissing},
        {"empty key gives 0", "%q.dat", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5), "0.dat", kMissing},
        {"key cut to N", "%3s", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5), "abc", kMissing},
        {"short key padded to N", "%4t", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5), "ab__", kMissing},
        {"unset path resource is the working directory", "%D/x",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), make(2024, 3, 5), "./x", kMissing},
        {"unset named path is nothing", "%{qmx_never_set}/x",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), make(2024, 3, 5), "/x", kMissing},
        {"percent at the end", "abc%", make(kMissing, kMissing, kMissing, kMissing, kMissing),
         make(2024, 3, 5), "abc", kMissing},
    };
    // Each row's period is that of its smallest date code: %15n gives 900 s and %2d gives 172800
    // s. The period stays kMissing when only year, month, key or literal codes appear.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // An all-unset selection replaces the previous row's, so the selected fields of each row
        // act alone.
        FILE_set_time(&row.sel);
        char request[200] = "@";
        std::strcat(request, row.tmpl);
        // The leading "@" makes the text the template itself, so the call returns 1.
        ASSERT_EQ(FILE_set_name(request), 1);
        // Values are cut to the lower multiple of their code's number: %6h turns hour 14 into 12,
        // %15n turns minute 44 into 30, and %2d turns day 5 into 4. A selected hour of -306 takes
        // the last six-hourly cycle, 12, and adds 3.
        EXPECT_EQ(expand(row.rec), row.want);
        EXPECT_EQ(FILE_get_late_off(), row.late_off);
        // Given no buffer, FILE_get_filename returns the name that the expansion left as current.
        EXPECT_STREQ(FILE_get_filename(nullptr, 0), row.want);
    }
}

TEST(Expand, DateOfTheExpansionIsKept) {
    ASSERT_EQ(FILE_set_name("@%y%m%d%6h"), 1);
    expand(make(2024, 3, 5, 14, 30));
    DateRecord d;
    // The kept date is the record after rounding, so %6h stores hour 12, not 14.
    FILE_get_date(&d);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 5);
    EXPECT_EQ(d.hour, 12);
    EXPECT_EQ(d.minute, kMissing); // no minute code
    // Without a record, the kept date is expanded again.
    char out[FILE_MAX_PATH + 1];
    FILE_set_date(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "24030512");
}

TEST(Expand, NamedPathResource) {
    // A %{name} code reads the named resource as a path.
    RES_put("my_dir", "/srv/x");
    ASSERT_EQ(FILE_set_name("@%{my_dir}/%y.dat"), 1);
    EXPECT_EQ(expand(make(2024, 3, 5)), "/srv/x/24.dat");
}

TEST(Expand, WithoutTemplate) {
    // "none" selects no template and returns 0. Expansion then yields the filename the module
    // holds.
    ASSERT_EQ(FILE_set_name("none"), 0);
    EXPECT_EQ(expand(make(2024, 3, 5)), "filename");
    FILE_set_filename("given.dat");
    EXPECT_EQ(expand(make(2024, 3, 5)), "given.dat");
    // "@-" is a template without codes, so it is copied as it stands.
    ASSERT_EQ(FILE_set_name("@-"), 1);
    EXPECT_EQ(expand(make(2024, 3, 5)), "-");
}

TEST(Expand, MissingYearKeepsTheGivenName) {
    ASSERT_EQ(FILE_set_name("@%y%m%d"), 1);
    FILE_set_filename("mine.dat");
    // Without a year the template cannot be expanded, so the name set by FILE_set_filename comes
    // back unchanged.
    EXPECT_EQ(expand(make(kMissing, 3, 5)), "mine.dat");
}

TEST(Expand, PathExtractedFromAGivenFullPath) {
    clear_paths();
    RES_put("data_path", "/elsewhere");
    struct Row {
        const char *why;
        const char *tmpl;
        const char *given;
        const char *want;
    } rows[] = {
        {"one separator", "@%D/%y%m%d%h.sfc", "/data/sfc/24030514.sfc", "/data/sfc/24030615.sfc"},
        {"two separators", "@%D/sub/%y%m%d%h.sfc", "/data/sub/24030514.sfc",
         "/data/sub/24030615.sfc"},
        {"root directory", "@%D/%y%m%d%h.sfc", "/24030514.sfc", "/24030615.sfc"},
        {"relative full path", "@%D/%y%m%d%h.sfc", "./x/y.sfc", "./x/24030615.sfc"},
    };
    // When the given filename is a full path, its directory replaces %D. As many trailing parts
    // are removed as the template has separators after %D, so "%D/sub/..." on /data/sub/x gives
    // /data. A name at the root leaves %D empty, and a name starting with ./ counts as a full
    // path.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        ASSERT_EQ(FILE_set_name(row.tmpl), 1);
        FILE_set_filename(row.given);
        // The date 2024-03-06 15 h replaces the file part, while the directory taken from the
        // given path stays.
        EXPECT_EQ(expand(make(2024, 3, 6, 15)), row.want);
    }
    // A relative name given is no full path: the resource stays.
    ASSERT_EQ(FILE_set_name("@%D/%y.sfc"), 1);
    FILE_set_filename("x/y.sfc");
    EXPECT_EQ(expand(make(2024, 3, 6, 15)), "/elsewhere/24.sfc");
}

TEST(Expand, OutputIsBoundedAndTerminated) {
    // A 300-character path together with huge field widths must still be cut to the buffers given.
    RES_put("data_path", std::string(300, 'd').c_str());
    ASSERT_EQ(FILE_set_name("@%D/%Y%999999999999h%99999999q"), 1);
    char small[8];
    // An 8-byte buffer receives 7 characters and a terminator, and the call still reports 1.
    EXPECT_EQ(FILE_set_date(nullptr, small, sizeof small), 1);
    EXPECT_EQ(std::strlen(small), 7u);
    char out[FILE_MAX_PATH + 1];
    FILE_set_date(nullptr, out, sizeof out);
    // The full expansion is cut at FILE_MAX_PATH, and so is the name kept as the current filename.
    EXPECT_EQ(std::strlen(out), static_cast<size_t>(FILE_MAX_PATH));
    EXPECT_EQ(std::strlen(FILE_get_filename(nullptr, 0)), static_cast<size_t>(FILE_MAX_PATH));
    // Hostile templates: every byte value, runs of percent signs and digits.
    std::string bytes;
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    for (const std::string &t :
         {bytes, std::string(500, '%'), "%" + std::string(40, '9'), std::string("%{"),
          "%{" + std::string(400, 'x'), std::string("%-2147483648h")}) {
        FILE_set_name(("@" + t).c_str());
        // Extreme field values go with each hostile template. Only the length bound is checked,
        // not the content.
        DateRecord d = make(INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN);
        FILE_set_date(&d, out, sizeof out);
        EXPECT_LE(std::strlen(out), static_cast<size_t>(FILE_MAX_PATH));
    }
    // Extreme selected cycles.
    select_time(kMissing, kMissing, INT_MIN, INT_MIN, -2147483647);
    FILE_set_name("@%d%h%n");
    FILE_set_date(nullptr, out, sizeof out);
    EXPECT_LE(std::strlen(out), static_cast<size_t>(FILE_MAX_PATH));
}

// Fixture that gives each test a temporary convention file in file_path, with data_path set to /d
// for %D. The file holds a comment line and a blank line. It has an sfc line whose header "-"
// means none and whose minimum size is 1000, and a line with a name only. It also has a grid line
// with an "@" template and a tab-separated upa line with a header template and a minimum size of
// 7.
class Conventions : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_paths();
        RES_put("file_path", dir.path().c_str());
        RES_put("data_path", "/d");
        dir.write("name_conv", "# name template header minimum\n"
                               "\n"
                               "sfc %D/%y%m%d%h.sfc - 1000\n"
                               "lonely\n"
                               "grid @%D/%y%m%d%h.grd\n"
                               "upa   %D/%y%m%d%h_%e.upa\t%D/%y%m%d.uhd 7\n");
    }
    // Owns the temporary directory holding name_conv, and file_path points at it.
    TempDir dir;
};

TEST_F(Conventions, ExactAndPartialMatches) {
    struct Row {
        const char *why;
        const char *request;
        int result;
        const char *conv; // FILE_get_name_conv after the period 3600 was set
        const char *ext;
        int min_size;
    } rows[] = {
        {"exact, letter case ignored", "SFC", 1, "3600 %D/%y%m%d%h.sfc ", "", 1000},
        {"partial match takes the extension", "sfc_hourly", 1, "3600 %D/%y%m%d%h.sfc ", "hourly",
         1000},
        {"partial match without underscore", "upa2", 1, "3600 %D/%y%m%d%h_%e.upa %D/%y%m%d.uhd", "",
         7},
        {"line without template is no convention", "lonely", 0, "3600 lonely ", "", 0},
        // The last line read leaves neither its header nor its minimum size.
        {"unknown name is its own template", "%y.txt", 0, "3600 %y.txt ", "", 0},
    };
    // The period is forced to 3600 so that the convention string compares exactly. Its form is
    // period, template and header, with a trailing blank when there is no header.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(FILE_set_name(row.request), row.result);
        FILE_set_late_off(3600);
        char conv[400];
        FILE_get_name_conv(conv, sizeof conv);
        EXPECT_STREQ(conv, row.conv);
        EXPECT_EQ(FILE_get_min_size(), row.min_size);
        // With %e as the whole template, the expansion shows only the extension a partial match
        // took: "sfc_hourly" gives hourly, and "upa2" gives nothing.
        FILE_set_name_conv("3600 %e");
        EXPECT_EQ(expand(make(2024, 3, 5)), row.ext);
    }
}

TEST_F(Conventions, ExtensionInTheTemplate) {
    ASSERT_EQ(FILE_set_name("upa_raob"), 1);
    // The part after the underscore, raob, fills %e in the upa template.
    EXPECT_EQ(expand(make(2024, 3, 5, 12)), "/d/24030512_raob.upa");
    char hdr[FILE_MAX_PATH + 1];
    EXPECT_EQ(FILE_hdr_set_date(nullptr, hdr, sizeof hdr), 1);
    EXPECT_STREQ(hdr, "/d/240305.uhd");
    // Expanding the header sets the period from the header's own codes, so the day-only .uhd
    // template leaves 86400.
    EXPECT_EQ(FILE_get_late_off(), 86400);
    DateRecord unset = make(kMissing, 3, 5);
    // No header can be made without a year, so the call returns 0.
    EXPECT_EQ(FILE_hdr_set_date(&unset, hdr, sizeof hdr), 0);
    ASSERT_EQ(FILE_set_name("sfc"), 1);
    EXPECT_EQ(FILE_hdr_set_date(nullptr, hdr, sizeof hdr), 0); // no header template
}

TEST_F(Conventions, KeyAssignments) {
    // The r= and s= assignments after the name set keys, with blanks turned into underscores,
    // while the name still selects the sfc convention.
    EXPECT_EQ(FILE_set_name("sfc:r=us east:s=k1"), 1);
    char key[FILE_MAX_KEY + 1];
    FILE_get_key('r', key, sizeof key);
    EXPECT_STREQ(key, "us_east");
    FILE_get_key('s', key, sizeof key);
    EXPECT_STREQ(key, "k1");
    EXPECT_EQ(expand(make(2024, 3, 5, 14)), "/d/24030514.sfc");
    // A ":" that is no assignment stays in the name.
    EXPECT_EQ(FILE_set_name("C:x"), 0);
    char conv[200];
    FILE_get_name_conv(conv, sizeof conv);
    EXPECT_STREQ(conv, "3600 C:x ");
}

TEST_F(Conventions, FirstCallClearsKeys) {
    // A key set before the first selection is wiped by it. A key set afterwards survives later
    // selections.
    FILE_set_key('r', "before");
    FILE_set_name("sfc");
    char key[FILE_MAX_KEY + 1];
    FILE_get_key('r', key, sizeof key);
    EXPECT_STREQ(key, "");
    FILE_set_key('r', "after");
    FILE_set_name("sfc");
    FILE_get_key('r', key, sizeof key);
    EXPECT_STREQ(key, "after");
}

TEST_F(Conventions, OtherConventionFileByResource) {
    dir.write("mine.conv", "raw %R/%y%m%d.raw - 0\n");
    // A relative name_conv resource names a convention file in file_path. Here its %R code is
    // taken from raw_path.
    RES_put("name_conv", "mine.conv");
    RES_put("raw_path", "/r");
    EXPECT_EQ(FILE_set_name("raw"), 1);
    EXPECT_EQ(expand(make(2024, 3, 5)), "/r/240305.raw");
}

TEST_F(Conventions, MissingFileWarnsAndUsesTheSpecification) {
    struct Row {
        const char *why;
        std::string conv_file;
    } rows[] = {
        {"no such file", "absent.conv"},
        {"a directory", "."},
        {"a command is never run", "|touch " + dir.file("ran")},
    };
    // A missing file, a directory and a pipe-like name each print the warning on stderr. The
    // request then acts as its own template.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        RES_put("name_conv", row.conv_file.c_str());
        Capture err(2);
        EXPECT_EQ(FILE_set_name("%y.dat"), 0);
        EXPECT_NE(err.text().find("FILE_set_name: No file name convention file: "),
                  std::string::npos);
        // Stderr is restored before expanding, so later output is not captured.
        err.restore();
        EXPECT_EQ(expand(make(2024, 3, 5)), "24.dat");
    }
    // The file the command would have made is absent, so the name was never run as a command.
    EXPECT_FALSE(FILE_exist(dir.file("ran").c_str()));
}

TEST_F(Conventions, HostileConventionFile) {
    // An overlong line, a line of every byte value, and an sfc line with a long template and an
    // oversized minimum must still leave sfc found.
    std::string text = std::string(5000, 'x') + " " + std::string(300, 't') + "\n";
    for (int c = 0; c < 256; ++c)
        text += static_cast<char>(c);
    text += "\nsfc " + std::string(130, 'y') + " - 99999999999999\n";
    dir.write("name_conv", text);
    EXPECT_EQ(FILE_set_name("sfc"), 1);
    char conv[400];
    FILE_get_name_conv(conv, sizeof conv);
    EXPECT_EQ(std::string(conv), "3600 " + std::string(130, 'y') + " ");
    // A minimum size beyond the int range is held at INT_MAX.
    EXPECT_EQ(FILE_get_min_size(), INT_MAX);
    // A request of colons only, or a long name with a key assignment, matches no convention and
    // returns 0.
    EXPECT_EQ(FILE_set_name(std::string(2000, ':').c_str()), 0);
    EXPECT_EQ(FILE_set_name((std::string(100, 'a') + ":r=" + std::string(100, 'b')).c_str()), 0);
}

TEST(NameConv, SetGetSaveRestore) {
    // Saving keeps this convention string together with the current filename.
    FILE_set_name_conv("10800 %y%m%d%3h.sfc %y%m%d.hdr");
    char buf[200];
    FILE_get_name_conv(buf, sizeof buf);
    EXPECT_STREQ(buf, "10800 %y%m%d%3h.sfc %y%m%d.hdr");
    FILE_set_filename("kept.sfc");
    FILE_save_name_conv();
    // A header of "-" reads back as none, leaving only the trailing blank.
    FILE_set_name_conv("60 other -");
    FILE_set_filename("other");
    FILE_get_name_conv(buf, sizeof buf);
    EXPECT_STREQ(buf, "60 other ");
    // Restoring brings back both the convention and kept.sfc.
    FILE_restore_name_conv();
    FILE_get_name_conv(buf, sizeof buf);
    EXPECT_STREQ(buf, "10800 %y%m%d%3h.sfc %y%m%d.hdr");
    EXPECT_STREQ(FILE_get_filename(nullptr, 0), "kept.sfc");
    char small[6];
    // A 6-byte buffer takes five characters and the terminator, so the text is cut right after the
    // period.
    FILE_get_name_conv(small, sizeof small);
    EXPECT_STREQ(small, "10800");
    // A null string and a text that does not start with a number are both ignored, leaving the
    // restored convention.
    FILE_set_name_conv(nullptr);
    FILE_set_name_conv("not a number");
    FILE_get_name_conv(buf, sizeof buf);
    EXPECT_STREQ(buf, "10800 %y%m%d%3h.sfc %y%m%d.hdr");
}

TEST(NameConv, Accessors) {
    EXPECT_EQ(FILE_get_late_off(), 3600);
    EXPECT_EQ(FILE_get_min_size(), 0);
    FILE_set_min_size(250);
    EXPECT_EQ(FILE_get_min_size(), 250);
    FILE_set_ext_info("#x");
    EXPECT_STREQ(FILE_get_ext_info(), "#x");
    FILE_set_filename("abcdefgh");
    char small[4];
    // The returned pointer holds the whole name, while the 4-byte buffer receives only abc and a
    // terminator.
    EXPECT_STREQ(FILE_get_filename(small, sizeof small), "abcdefgh");
    EXPECT_STREQ(small, "abc");
}

TEST(DateOff, OffsetAcrossMidnight) {
    ASSERT_EQ(FILE_set_name("@%y%m%d%h"), 1);
    char out[FILE_MAX_PATH + 1];
    const DateRecord d = make(2024, 2, 28, 23);
    // The offset is added before expanding, and the return counts it in periods of the template:
    // 7200 s over 3600 gives 2. 2024-02-28 at 23 h plus two hours lands on the leap day, the 29th,
    // at 01 h.
    EXPECT_EQ(FILE_set_date_off(&d, 7200, out, sizeof out), 2);
    EXPECT_STREQ(out, "24022901");
    // -86400 s is -24 hourly periods and leads back to 27 February at 23 h.
    EXPECT_EQ(FILE_set_date_off(&d, -86400, out, sizeof out), -24);
    EXPECT_STREQ(out, "24022723");
    ASSERT_EQ(FILE_set_name("@%y%m"), 1); // no period: offsets count in 100000 s
    // 250000 s over the 100000 s unit gives 2, and the moved date falls in March, so %y%m gives
    // 2403.
    EXPECT_EQ(FILE_set_date_off(&d, 250000, out, sizeof out), 2);
    EXPECT_STREQ(out, "2403");
}

TEST(ExtraInfo, CutFromTheThirdCharacter) {
    struct Row {
        const char *why;
        const char *name;
        const char *cut;
        const char *info;
    } rows[] = {
        {"hash", "file.dat#3", "file.dat", "#3"},
        {"first of several marks", "a.b-c+d", "a.b", "-c+d"},
        {"colon", "station:ABC", "station", ":ABC"},
        {"marks in the first two characters stay", "-+x", "-+x", "(kept)"},
        {"no mark", "plain", "plain", "(kept)"},
        {"short", "a", "a", "(kept)"},
    };
    // The marks #, -, + and : are searched from the third character onward. The first mark found
    // ends the name, and that mark with the rest becomes the extra information. Without a cut the
    // stored information stays "(kept)", and every row returns 0.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        FILE_set_ext_info("(kept)");
        char buf[40];
        std::strcpy(buf, row.name);
        EXPECT_EQ(FILE_extract_extra_info(buf), 0);
        EXPECT_STREQ(buf, row.cut);
        EXPECT_STREQ(FILE_get_ext_info(), row.info);
    }
}

TEST(Magic, TypesFromTheFirstBytes) {
    TempDir dir;
    struct Row {
        const char *why;
        const char *content;
        int type;
    } rows[] = {
        {"surface", "QMXSFC data", FILE_TYPE_SFC},
        {"upper air", "QMXUPA", FILE_TYPE_UPA},
        {"raw", "QMXRAW\n", FILE_TYPE_RAW},
        {"grid", "QMXGRID 1", FILE_TYPE_GRID},
        {"grid with another seventh letter", "QMXGRIX 1", -1},
        {"metadata", "QMXMETA", FILE_TYPE_META},
        {"image", "QMXIMGxxxxxxxxxxxxxxx", FILE_TYPE_IMG},
        {"lower case", "qmxsfc", -1},
        {"too short", "QMX", -1},
        {"empty", "", -1},
    };
    // Each row writes a file f and reads its type from the leading magic, which is matched exactly
    // and case-sensitively. QMXGRID needs all seven letters.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const std::string p = dir.write("f", row.content);
        EXPECT_EQ(FILE_type(p.c_str()), row.type);
    }
    const std::string grid = dir.write("g", "QMXGRID");
    // No file named g-extra exists, yet the grid type is found, so the trailing -extra is dropped
    // before the file is opened.
    EXPECT_EQ(FILE_type((grid + "-extra").c_str()), FILE_TYPE_GRID);
    EXPECT_EQ(FILE_type(dir.file("absent").c_str()), -1);
    // A directory gives -1, as do a missing file, a pipe-like name, a null path and "-". The pipe
    // command leaves no file behind, so it was not run.
    EXPECT_EQ(FILE_type(dir.path().c_str()), -1);
    EXPECT_EQ(FILE_type(("|touch " + dir.file("ran")).c_str()), -1);
    EXPECT_FALSE(FILE_exist(dir.file("ran").c_str()));
    EXPECT_EQ(FILE_type(nullptr), -1);
    EXPECT_EQ(FILE_type("-"), -1);
}

} // namespace
