// Data-file selection with real files in temporary directories and a fixed
// "qmxcurtime": the latest-file search with missing and too-small files,
// reference times, offsets and the fit to the selected time, names matched
// against the template, the input-file question with its exit statuses, the
// file listing (nothing run, whatever the names hold) and sequences.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/mess.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/date.h"
#include "testing/dates.h"
#include "util/files.h"

namespace {

using datetest::make;
using qmxtest::Capture;
using qmxtest::EnvGuard;
using qmxtest::StdinFeed;
using qmxtest::TempDir;

// Marks a field as unset. Tests pass it to make for fields a selection leaves open. They expect it
// back in date fields a name does not give, and as the late offset when none is derived.
constexpr int kMissing = -9999;

// Expected times are counted the way the library counts them, through DATE_num_sec, so they
// compare directly with the time FILE_set_current returns. The minute defaults to 0, so
// seconds(2024, 3, 5, 13) is 13:00 sharp.
int seconds(int year, int month, int day, int hour, int minute = 0) {
    DateRecord d = make(year, month, day, hour, minute);
    return DATE_num_sec(&d);
}

// An hourly surface convention in a temporary data directory; the
// resources a selection reads start empty.
class Selection : public ::testing::Test {
  protected:
    // Clearing these resources keeps a value put by one test from steering the next. Batch mode
    // off makes FILE_get_file ask on standard input. The ASSERT stops a test whose template was
    // refused, since every expected name below is built from it.
    void SetUp() override {
        for (const char *r : {"filename", "current", "num_hour", "name_conv", "file_path"})
            RES_put(r, "");
        // %D in the templates expands to this directory, which is why name_of can build expected
        // names with dir.file.
        RES_put("data_path", dir.path().c_str());
        FLAG_set_batch(0);
        ASSERT_EQ(FILE_set_name("@%D/%y%m%d%h.sfc"), 1);
    }
    // Writes the file of an hour of 2024-03-05 with `bytes` bytes.
    std::string hour_file(int hour, size_t bytes = 10, int day = 5) const {
        char name[32];
        // Day 5 and hour 9 give "24030509.sfc". The byte count matters only where a test sets a
        // minimum size.
        std::snprintf(name, sizeof name, "2403%02d%02d.sfc", day, hour);
        return dir.write(name, std::string(bytes, 'x'));
    }
    std::string name_of(int hour, int day = 5) const {
        char name[32];
        // Builds the same name without creating the file, since "cu" and failed searches resolve
        // to names that need not exist.
        std::snprintf(name, sizeof name, "2403%02d%02d.sfc", day, hour);
        return dir.file(name);
    }
    std::string current(const char *request, int *t = nullptr) const {
        // One byte over FILE_MAX_PATH leaves room for the terminator.
        char out[FILE_MAX_PATH + 1];
        // The int returned is the selected time in seconds, handed back through t when asked for.
        const int r = FILE_set_current(request, out, sizeof out);
        if (t) *t = r;
        return out;
    }
    TempDir dir;
    // Pins the current time to 2024-03-05 14:20 for every test, so "cu" and each latest search
    // start from a known hour instead of the clock.
    EnvGuard now{"qmxcurtime", "#202403051420"};
};

TEST_F(Selection, LatestSearchStepsBackOnePeriod) {
    // Only 12 and 13 UTC exist. The search starts at the 14 UTC period, finds nothing there and
    // steps back one hour to 13.
    hour_file(12, 200);
    hour_file(13, 10);
    int t = 0;
    EXPECT_EQ(current("la", &t), name_of(13));
    // The time returned is the start of the found period, 13:00, not the 14:20 the search began
    // from.
    EXPECT_EQ(t, seconds(2024, 3, 5, 13));
    EXPECT_EQ(current(nullptr), name_of(13)); // none means "la"
    // The 13 UTC file does not exceed the requested minimum size.
    FILE_set_min_size(10);
    // The 10-byte 13 UTC file is refused at a minimum of 10, so the search steps once more, to the
    // 200-byte 12 UTC file.
    EXPECT_EQ(current("la", &t), name_of(12));
    EXPECT_EQ(t, seconds(2024, 3, 5, 12));
}

TEST_F(Selection, LatestSearchWithoutPeriodStepsBy100000Seconds) {
    ASSERT_EQ(FILE_set_name("@%D/%y%m.sfc"), 1); // monthly files: no period
    dir.write("2402.sfc", "x");
    // Stepping back from 14:20, 100000 s reaches March 4, 200000 s March 3 and 300000 s March 2 at
    // 03:00. All of these still name "2403", and only the fourth step reaches "2402".
    int t = 0;
    EXPECT_EQ(current("la", &t), dir.file("2402.sfc"));
    // Four steps of 100000 s (4 d 15 h 6 min 40 s) back from 2024-03-05
    // 14:20 reach February 29, 23:13:20. The time is not cut to a period.
    EXPECT_EQ(t, seconds(2024, 3, 5, 14, 20) - 4 * 100000);
}

TEST_F(Selection, ConventionMinimumSize) {
    TempDir conv;
    // The convention line gives the key "sfc", its template and a minimum size of 50 bytes.
    // FILE_set_name("sfc") then looks the key up in the name_conv file under file_path.
    conv.write("name_conv", "sfc %D/%y%m%d%h.sfc - 50\n");
    RES_put("file_path", conv.path().c_str());
    ASSERT_EQ(FILE_set_name("sfc"), 1);
    hour_file(12, 51);
    hour_file(13, 50);
    // The 50-byte 13 UTC file is not larger than 50 and is passed over; the 51-byte 12 UTC file is
    // taken.
    EXPECT_EQ(current("la"), name_of(12));
}

TEST_F(Selection, SearchCounts) {
    // Only 10 UTC exists, so the rows differ in how far the search gets. A count of n tries n
    // periods from 14 back. When that fails, the result is n periods back, as with la#3 giving 14
    // − 3 = 11.
    hour_file(10);
    struct Row {
        const char *why;
        const char *request;
        int hour; // of the final name
    } rows[] = {
        {"the default count reaches 10 UTC", "la", 10},
        {"three periods tried (14, 13, 12), the name is one period on", "la#3", 11},
        {"one period tried", "la#1", 13},
        {"no search at all", "la#0", 14},
        {"a negative count searches nothing", "la#-4", 14},
        {"l alone searches", "l", 10},
        {"an offset before the search", "-2la", 10},
        {"a later sign searches forward", "+la#2", 16},
        {"an offset after the search", "la+1", 11},
    };
    // "-2la" moves the start to 12 first and the search then finds 10. "la+1" applies after the
    // find, 10 + 1 = 11. "+la#2" searches forward, finds nothing and ends two periods on, 14 + 2 =
    // 16.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(current(row.request), name_of(row.hour));
    }
}

TEST_F(Selection, ReferenceTimesAndOffsets) {
    struct Row {
        const char *why;
        const char *request;
        int day;
        int hour;
    } rows[] = {
        {"cu is the qmxcurtime hour", "cu", 5, 14},
        {"empty specification", "", 5, 14},
        {"explicit reference time", "#202403040600", 4, 6},
        {"reference without minutes", "#2024030406", 4, 6},
        {"reference day only: its first hour", "#20240303", 3, 0},
        {"hash without a time is now", "#", 5, 14},
        {"no sign is earlier", "cu6", 5, 8},
        {"minus is earlier", "#2024030512-6", 5, 6},
        {"plus days and hours", "#2024030512+1d2", 6, 14},
        {"hours and minutes", "#2024030512-1:30", 5, 10},
        {"no whole hours still negative", "cu-0:30", 5, 13},
        {"cu followed by an offset", "cu-24", 4, 14},
    };
    // "#2024030512+1d2" adds 26 h to March 5 12:00, giving March 6 14:00. "#2024030512-1:30" gives
    // 10:30, which names the 10 UTC file. "cu6" has no sign and so goes 6 h back, to 8.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(current(row.request), name_of(row.hour, row.day));
    }
    // Month and day not given are the first, not day 0 (the last day of the
    // month before).
    EXPECT_EQ(current("#2024"), dir.file("24010100.sfc"));
    EXPECT_EQ(current("#202403"), dir.file("24030100.sfc"));
}

TEST_F(Selection, CurrentResultIsCutToThePeriod) {
    // %6h makes the period six hours long. 14:20 falls in the period starting at 12:00, and that
    // start is the time returned.
    ASSERT_EQ(FILE_set_name("@%D/%y%m%d%6h.sfc"), 1);
    int t = 0;
    current("cu", &t);
    EXPECT_EQ(t, seconds(2024, 3, 5, 12));
    ASSERT_EQ(FILE_set_name("@%D/%y%m.sfc"), 1); // no period: the time is not cut
    current("cu", &t);
    EXPECT_EQ(t, seconds(2024, 3, 5, 14, 20));
}

TEST_F(Selection, FitToTheSelectedTime) {
    struct Row {
        const char *why;
        DateRecord sel;
        const char *want; // %y%m%d%h%n
    } rows[] = {
        {"later hour goes back a day", make(kMissing, kMissing, kMissing, 18, kMissing),
         "2403041820"},
        {"earlier hour stays on the day", make(kMissing, kMissing, kMissing, 6, kMissing),
         "2403050620"},
        {"later minute goes back an hour", make(kMissing, kMissing, kMissing, kMissing, 30),
         "2403051330"},
        {"later day goes back a month", make(kMissing, kMissing, 20, kMissing, kMissing),
         "2402201420"},
        {"later month goes back a year", make(kMissing, 11, kMissing, kMissing, kMissing),
         "2311051420"},
        {"later day in January goes to December", make(kMissing, kMissing, 20, kMissing, kMissing),
         "2402201420"},
        {"month and day: the most recent such day", make(kMissing, 1, 20, kMissing, kMissing),
         "2401201420"},
        {"month and a later day go back a year", make(kMissing, 3, 20, kMissing, kMissing),
         "2303201420"},
        {"day and a later hour go back a month", make(kMissing, kMissing, 5, 18, kMissing),
         "2402051820"},
        {"an earlier selected day needs no step back", make(kMissing, kMissing, 1, 18, kMissing),
         "2403011820"},
    };
    // The template has no directory code, so the name is the time text itself, and each row
    // compares it directly in the form %y%m%d%h%n.
    ASSERT_EQ(FILE_set_name("@%y%m%d%h%n"), 1);
    // Each row sets all five fields, with kMissing where the selection leaves a field open; open
    // fields come from 2024-03-05 14:20. When the result would be later than that time, the next
    // larger open unit steps back. So hour 18 gives March 4 18:20, and month 3 with day 20 gives
    // 2023.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        FILE_set_time(&row.sel);
        EXPECT_EQ(current("cu"), row.want);
    }
}

TEST_F(Selection, InvalidCurrentTimeWarnsAndUsesTheClock) {
    // The values are: non-digits, no "#", month 13, February 30, an empty value, and one digit too
    // many.
    for (const char *bad : {"#2024xx", "202413051200", "#202402301200", "", "#2024030512000"}) {
        SCOPED_TRACE(bad);
        EnvGuard env("qmxcurtime", bad);
        Capture err(2);
        int t = 0;
        // Read before the call, so the clock the library falls back on is no earlier. The hour of
        // allowance covers the cut to the one-hour period, up to 3599 s.
        const int before = DATE_get_time(nullptr);
        current("cu", &t);
        EXPECT_NE(err.text().find(std::string("qmxcurtime, not a time: ") + bad),
                  std::string::npos);
        EXPECT_GE(t, before - 3600);
    }
}

TEST_F(Selection, HostileSpecifications) {
    // Every byte but 0 is included, so c_str passes all 255 of them to the parser. The other
    // requests hold overlong digit runs, a count beyond int and the INT_MIN offset; only the
    // length of the result is checked.
    std::string bytes;
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    for (const std::string &request :
         {bytes, std::string(5000, '9'), "#" + std::string(300, '9'), std::string("la#99999999999"),
          "+" + std::string(40, '9') + "d" + std::string(40, '9') + ":" + std::string(40, '9'),
          std::string("cu-2147483648")}) {
        char out[FILE_MAX_PATH + 1];
        FILE_set_current(request.c_str(), out, sizeof out);
        EXPECT_LE(std::strlen(out), static_cast<size_t>(FILE_MAX_PATH));
    }
}

TEST_F(Selection, NamesMatchedAgainstTheTemplate) {
    // %G expands to this value in the rows that use it.
    RES_put("grid_path", "/g");
    struct Row {
        const char *why;
        const char *tmpl;
        const char *name;
        std::string want;
        DateRecord date;
        int late_off;
    } rows[] = {
        {"every numeric code", "@%G/%Y%m%d%h%n.x", "202403051430.x", "/g/202403051430.x",
         make(2024, 3, 5, 14, 30), 60},
        {"two-digit year", "@%G/%y%m%d%3h.x", "24030512.x", "/g/24030512.x",
         make(2024, 3, 5, 12, kMissing), 10800},
        {"two-digit year of the last century", "@%y%m%d", "990305", "990305",
         make(1999, 3, 5, kMissing, kMissing), 86400},
        {"day of the year", "@%Y%j.x", "2024065.x", "2024065.x",
         make(2024, 3, 5, kMissing, kMissing), 86400},
        {"month name", "@%b%d%y", "MAR0524", "MAR0524", make(2024, 3, 5, kMissing, kMissing),
         86400},
        {"the template completes a short name", "@%G/%y%m%d%h.x", "24030514", "/g/24030514.x",
         make(2024, 3, 5, 14, kMissing), 3600},
        {"the name ends inside the literal text", "@%G/%y%m%d%h.x", "24030514.", "/g/24030514.x",
         make(2024, 3, 5, 14, kMissing), 3600},
        {"other literal text keeps the name", "@%G/%y%m%d%h.x", "24030514.grb", "/g/24030514.grb",
         make(2024, 3, 5, 14, kMissing), 3600},
        {"text beyond the template stays", "@%G/%y%m%d%h.x", "24030514.x.bak", "/g/24030514.x.bak",
         make(2024, 3, 5, 14, kMissing), 3600},
        {"a full path gives the directory", "@%G/%y%m%d%h.x", "/data/x/24030514.x",
         "/data/x/24030514.x", make(2024, 3, 5, 14, kMissing), 3600},
        {"a full path over two separators", "@%G/sub/%y.x", "/data/sub/24.x", "/data/sub/24.x",
         make(2024, kMissing, kMissing, kMissing, kMissing), kMissing},
        {"an unreadable date copies the rest", "@%y%m%d%h.x", "2403ab.x", "2403ab.x",
         make(2024, 3, kMissing, kMissing, kMissing), kMissing},
        {"an unknown month name copies the rest", "@%b%d", "xyz05", "xyz05",
         make(kMissing, kMissing, kMissing, kMissing, kMissing), kMissing},
        {"extension up to the next literal", "@%e.%y", "raob.24", "raob.24",
         make(2024, kMissing, kMissing, kMissing, kMissing), kMissing},
        {"key up to the next literal", "@%s_%y", "abc_24", "abc_24",
         make(2024, kMissing, kMissing, kMissing, kMissing), kMissing},
        {"percent", "@%%%y", "%24", "%24", make(2024, kMissing, kMissing, kMissing, kMissing),
         kMissing},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // Resetting before each row makes the date read back come from that row's name alone. Late
        // offsets are the finest unit of the template in seconds: %n gives 60, %3h gives 3 × 3600
        // = 10800 and a day code gives 86400. %j day 065 of 2024 is 31 + 29 + 5, which is March 5.
        FILE_reset_time();
        ASSERT_EQ(FILE_set_name(row.tmpl), 1);
        char out[FILE_MAX_PATH + 1];
        // FILE_set_file returns 0 for every row here. It fills out with the completed name and
        // keeps the name, date and late offset for the getters below.
        EXPECT_EQ(FILE_set_file(row.name, out, sizeof out), 0);
        EXPECT_EQ(out, row.want);
        // With a null buffer, FILE_get_filename is expected to return the name just set.
        EXPECT_STREQ(FILE_get_filename(nullptr, 0), row.want.c_str());
        DateRecord d;
        FILE_get_date(&d);
        EXPECT_EQ(d.year, row.date.year);
        EXPECT_EQ(d.month, row.date.month);
        EXPECT_EQ(d.day, row.date.day);
        EXPECT_EQ(d.hour, row.date.hour);
        EXPECT_EQ(d.minute, row.date.minute);
        EXPECT_EQ(FILE_get_late_off(), row.late_off);
    }
}

TEST_F(Selection, MatchedExtensionIsKept) {
    // %e takes the text up to the next literal, "_", so "raob" is matched as the extension.
    ASSERT_EQ(FILE_set_name("@%e_%y.x"), 1);
    char out[FILE_MAX_PATH + 1];
    FILE_set_file("raob_24.x", out, sizeof out);
    FILE_set_name_conv("3600 %e");
    DateRecord d = make(2024, 3, 5);
    // After the convention changes to "3600 %e", FILE_set_date expands %e to the "raob" matched by
    // FILE_set_file.
    FILE_set_date(&d, out, sizeof out);
    EXPECT_STREQ(out, "raob");
}

TEST_F(Selection, OtherNameForms) {
    struct Row {
        const char *why;
        const char *tmpl; // null: no convention
        const char *name;
        std::string want;
    } rows[] = {
        {"at sign takes the rest unchanged", "@%D/%y.sfc", "@%raw name", "%raw name"},
        {"standard stream", "@%D/%y.sfc", "std", "-"},
        {"standard-stream template", "@-", "24030514", "-"},
        {"none is unchanged", "@%D/%y.sfc", "none", "none"},
        {"full path with a full-path template", "@/x/%y.sfc", "/y/24.sfc", "/y/24.sfc"},
        {"no convention", nullptr, "plain.dat", "plain.dat"},
        {"cu goes to the current file", "@%D/%y%m%d%h.sfc", "cu", name_of(14)},
        {"la goes to the latest search", "@%D/%y%m%d%h.sfc", "la#0", name_of(14)},
        {"hash goes to the current file", "@%D/%y%m%d%h.sfc", "#202403040600", name_of(6, 4)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // A null template becomes "none", which sets no convention, so the name passes unchanged.
        FILE_set_name(row.tmpl ? row.tmpl : "none");
        char out[FILE_MAX_PATH + 1];
        // "std" becomes "-". "cu", "la#0" and a "#" time go through current-time selection and
        // give the name of 14 UTC, or of March 4 06 for the explicit time.
        FILE_set_file(row.name, out, sizeof out);
        EXPECT_EQ(out, row.want);
    }
}

TEST_F(Selection, SelectedTimeAfterHash) {
    char out[FILE_MAX_PATH + 1];
    // The text after "#" sets the selected time and is cut from the name, and the rest comes back
    // under the data directory. Fields absent from "2024030512", such as the minute, stay
    // kMissing.
    FILE_set_file("name#2024030512", out, sizeof out);
    EXPECT_EQ(out, dir.file("name"));
    DateRecord sel;
    FILE_get_time(&sel);
    EXPECT_EQ(sel.year, 2024);
    EXPECT_EQ(sel.hour, 12);
    EXPECT_EQ(sel.minute, kMissing);
    // With file type 1 the part after "#" is extra information instead.
    FILE_reset_time();
    // Type 1 changes what "#" means. FILE_get_ext_info returns the "#" with what follows it, and
    // the selected time stays unset.
    FILE_set_type(1);
    FILE_set_name("none");
    FILE_set_file("station.dat#ABC", out, sizeof out);
    EXPECT_STREQ(out, "station.dat");
    EXPECT_STREQ(FILE_get_ext_info(), "#ABC");
    FILE_get_time(&sel);
    EXPECT_EQ(sel.year, kMissing);
}

TEST_F(Selection, ExitEndsTheProgram) {
    char out[FILE_MAX_PATH + 1];
    // EXPECT_EXIT runs the call in a child process, so the exit with status 0 ends only the child.
    EXPECT_EXIT(FILE_set_file("EXIT", out, sizeof out), ::testing::ExitedWithCode(0), "");
}

TEST_F(Selection, HostileNames) {
    std::string bytes;
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    // A 400-character %G makes long expansions, and every result is still checked against
    // FILE_MAX_PATH.
    RES_put("grid_path", std::string(400, 'g').c_str());
    // The second template holds codes not used elsewhere in this file, %k, %3k and %{r}, tried
    // against the same names.
    for (const char *tmpl : {"@%G/%y%m%d%h%e.x", "@%Y%j%b%k%3k%{r}"}) {
        FILE_set_name(tmpl);
        for (const std::string &name :
             {bytes, std::string(3000, '2'), "/" + std::string(3000, '/'), std::string("2")}) {
            char out[FILE_MAX_PATH + 1];
            FILE_set_file(name.c_str(), out, sizeof out);
            EXPECT_LE(std::strlen(out), static_cast<size_t>(FILE_MAX_PATH));
        }
    }
}

// ---- The input-file question -------------------------------------------------

TEST_F(Selection, GetFileFromTheFilenameResource) {
    // The filename resource is taken without asking. An existing name returns 1; a missing one
    // returns 0 from both calls, with no exit.
    hour_file(12);
    RES_put("filename", "24030512");
    char out[FILE_MAX_PATH + 1];
    EXPECT_EQ(FILE_get_file("File: ", out, sizeof out), 1);
    EXPECT_EQ(out, name_of(12));
    RES_put("filename", "24030513");
    EXPECT_EQ(FILE_get_file("File: ", out, sizeof out), 0);
    EXPECT_EQ(FILE_get_file_only("File: ", out, sizeof out), 0);
}

TEST_F(Selection, GetFileListEndsTheProgram) {
    // "list" prints the listing and then ends with status 0.
    RES_put("filename", "list");
    char out[FILE_MAX_PATH + 1];
    EXPECT_EXIT(FILE_get_file("File: ", out, sizeof out), ::testing::ExitedWithCode(0), "");
}

TEST_F(Selection, GetFileFromTheCurrentResource) {
    hour_file(13);
    RES_put("current", "la");
    char out[FILE_MAX_PATH + 1];
    // Captures standard output, where the chosen name is reported.
    Capture cap(1);
    EXPECT_EQ(FILE_get_file("File: ", out, sizeof out), 1);
    EXPECT_EQ(out, name_of(13));
    EXPECT_NE(cap.text().find("Current filename: " + name_of(13)), std::string::npos);
}

TEST_F(Selection, BatchModeUsesTheLatestFile) {
    hour_file(11);
    // In batch mode with no resource set, FILE_get_file takes the latest file instead of asking.
    FLAG_set_batch(1);
    char out[FILE_MAX_PATH + 1];
    EXPECT_EQ(FILE_get_file("File: ", out, sizeof out), 1);
    EXPECT_EQ(out, name_of(11));
}

TEST_F(Selection, BatchModeWithoutAFileEndsWithStatus10) {
    FLAG_set_batch(1);
    char out[FILE_MAX_PATH + 1];
    // EXPECT_EXIT matches the message on standard error. FILE_get_file_only reports the same
    // message but returns 0 instead of ending.
    EXPECT_EXIT(FILE_get_file("File: ", out, sizeof out), ::testing::ExitedWithCode(10),
                "File not found: ");
    Capture err(2);
    EXPECT_EQ(FILE_get_file_only("File: ", out, sizeof out), 0);
    EXPECT_NE(err.text().find("File not found: "), std::string::npos);
}

TEST_F(Selection, AsksUntilAFileExists) {
    hour_file(12);
    hour_file(9);
    // The first answer names a missing hour and is asked again. "list" prints the available files,
    // 09 among them, and asks again. The third answer exists and returns 1.
    StdinFeed in("24030501\nlist\n24030512\n");
    Capture cap(1);
    char out[FILE_MAX_PATH + 1];
    EXPECT_EQ(FILE_get_file("File: ", out, sizeof out), 1);
    EXPECT_EQ(out, name_of(12));
    const std::string text = cap.text();
    EXPECT_NE(text.find("List of available files:\n"), std::string::npos);
    EXPECT_NE(text.find("24030509.sfc"), std::string::npos);
}

TEST_F(Selection, AnswersForTheCurrentAndLatestFiles) {
    hour_file(13);
    // "cu-1" is 14 − 1 = 13, and the explicit time is 13:00, so all three answers reach the one
    // file the latest search also finds.
    for (const char *answer : {"la\n", "cu-1\n", "#202403051300\n"}) {
        SCOPED_TRACE(answer);
        StdinFeed in(answer);
        char out[FILE_MAX_PATH + 1];
        EXPECT_EQ(FILE_get_file_only("File: ", out, sizeof out), 1);
        EXPECT_EQ(out, name_of(13));
    }
}

TEST_F(Selection, FourMissesEndWithStatus10) {
    char out[FILE_MAX_PATH + 1];
    // Four missing answers end FILE_get_file with status 10. FILE_get_file_only, given only two
    // misses, returns 0.
    EXPECT_EXIT(
        {
            StdinFeed in("a\nb\nc\nd\n");
            FILE_get_file("File: ", out, sizeof out);
        },
        ::testing::ExitedWithCode(10), "File not found: ");
    StdinFeed in("a\nb\n");
    EXPECT_EQ(FILE_get_file_only("File: ", out, sizeof out), 0);
}

TEST_F(Selection, ExitAnswer) {
    char out[FILE_MAX_PATH + 1];
    // The "exit" answer ends the program with status 0.
    EXPECT_EXIT(
        {
            StdinFeed in("exit\n");
            FILE_get_file_only("File: ", out, sizeof out);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- The file listing ----------------------------------------------------------

TEST_F(Selection, ListingRunsNothingAndListsTheMatches) {
    // A directory, a key and an extension holding shell characters: the
    // pattern is expanded in the process, so every character is a literal.
    const std::string sub = dir.path() + "/d;touch ran;$(touch ran2)`touch ran3`'q\"";
    // The data directory holds shell characters, so %D brings them into the listing pattern.
    RES_put("data_path", sub.c_str());
    FILE_set_name("none");
    FILE_set_key('k', "a;b|c&$(touch ran4)");
    ASSERT_EQ(FILE_set_name("@%D/%k.%y%m%d%h.dat"), 1);
    // The files below carry "_" where the key holds a space, and the listing is expected to find
    // them. So the key's space is expected to match "_" in the names.
    FILE_set_key('k', "a;b|c&$(touch ran4)");
    std::vector<std::string> hours = {"10", "11", "12", "13", "14", "15", "16", "17"};
    // Eight hourly files fit the template; other.dat does not and must not be listed.
    for (const auto &h : hours)
        dir.write("d;touch ran;$(touch ran2)`touch ran3`'q\"/a;b|c&$(touch_ran4).240305" + h +
                      ".dat",
                  "x");
    dir.write("d;touch ran;$(touch ran2)`touch ran3`'q\"/other.dat", "x");
    Capture cap(1);
    EXPECT_EQ(FILE_list_file(), 0);
    const std::string text = cap.text();
    // Restoring before the checks sends any failure output to the real standard output.
    cap.restore();
    for (const auto &h : hours)
        EXPECT_NE(text.find(sub + "/a;b|c&$(touch_ran4).240305" + h + ".dat"), std::string::npos)
            << text;
    EXPECT_EQ(text.find("other.dat"), std::string::npos);
    // Neither the working directory nor the data directory may hold a file that any embedded
    // command would have made.
    for (const char *f : {"ran", "ran2", "ran3", "ran4", "touch_ran4"}) {
        EXPECT_FALSE(FILE_exist(f)) << f;
        EXPECT_FALSE(FILE_exist(dir.file(f).c_str())) << f;
    }
}

// Changes the working directory for the scope.
class InDir {
  public:
    // Saves the working directory before changing it; the destructor changes back.
    explicit InDir(const std::string &d) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(d);
    }
    ~InDir() { std::filesystem::current_path(old_); }
    // Copying is deleted so that one saved directory is restored exactly once.
    InDir(const InDir &) = delete;
    InDir &operator=(const InDir &) = delete;

  private:
    std::filesystem::path old_;
};

TEST_F(Selection, ListingInColumnsAcrossTheLine) {
    for (int h = 0; h < 12; ++h)
        hour_file(h);
    // An empty data_path makes %D expand to ".", so a listing run inside the directory prints "./"
    // names.
    RES_put("data_path", "");
    InDir in(dir.path());
    Capture cap(1);
    // Names are 14 characters in columns 16 wide, so five fill 80 columns. Twelve names make lines
    // of 5, 5 and 2, with no padding after the last name on a line.
    FILE_list_file();
    const std::string text = cap.text();
    cap.restore();
    // Names of 14 characters in columns 16 wide: five to a line.
    EXPECT_EQ(text,
              "./24030500.sfc  ./24030501.sfc  ./24030502.sfc  ./24030503.sfc  ./24030504.sfc\n"
              "./24030505.sfc  ./24030506.sfc  ./24030507.sfc  ./24030508.sfc  ./24030509.sfc\n"
              "./24030510.sfc  ./24030511.sfc\n");
}

TEST_F(Selection, ListingPatternOfEveryCode) {
    // The same name ending in ".bad" must be left out, as the template's literal ".dat" rejects
    // it.
    dir.write("2024.065.mar.x_k1.dat", "x");
    dir.write("2024.065.mar.x_k1.bad", "x");
    FILE_set_name("none");
    // %b matches the lowercase "mar" of the name, and %2q the two characters "k1".
    ASSERT_EQ(FILE_set_name("@%D/%Y.%j.%b.%e_%2q.dat"), 1);
    Capture cap(1);
    FILE_list_file();
    const std::string text = cap.text();
    cap.restore();
    EXPECT_EQ(text, dir.file("2024.065.mar.x_k1.dat") + "\n");
}

// ---- Sequences -----------------------------------------------------------------

std::vector<std::string> walk(const DateRecord &first) {
    // Each FILE_get_next that returns 1 yields a name; 0 ends the walk. The cap of 100 stops a
    // sequence that never returns 0.
    FILE_first(&first);
    std::vector<std::string> names;
    char out[FILE_MAX_PATH + 1];
    while (FILE_get_next(out, sizeof out) == 1 && names.size() < 100)
        names.emplace_back(out);
    return names;
}

TEST_F(Selection, SequencesOverSpansAndSteps) {
    ASSERT_EQ(FILE_set_name("@%y%m%d%h"), 1);
    FILE_set_date(nullptr, nullptr, 0); // the period of the template: one hour
    struct Row {
        const char *why;
        const char *num_hour;
        std::vector<std::string> want;
    } rows[] = {
        {"six hours back ends at the first date",
         "-6",
         {"24030506", "24030507", "24030508", "24030509", "24030510", "24030511", "24030512"}},
        {"twelve hours in steps of three",
         "12,3",
         {"24030512", "24030515", "24030518", "24030521", "24030600"}},
        {"span with minutes", "2:30", {"24030512", "24030513", "24030514"}},
        {"negative span without whole hours", "-0:30", {"24030511", "24030512"}},
        {"a step smaller than the period keeps the period",
         "2,0:30",
         {"24030512", "24030513", "24030514"}},
    };
    // "-6" runs from 06 up to the first date 12, giving seven names. "12,3" runs from 12 to 00 of
    // March 6 in three-hour steps. "-0:30" starts at 11:30, which names 11. "2,0:30" walks by the
    // one-hour period because its half-hour step is smaller.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        RES_put("num_hour", row.num_hour);
        EXPECT_EQ(walk(make(2024, 3, 5, 12)), row.want);
    }
}

TEST_F(Selection, SpanAndStepTexts) {
    struct Row {
        const char *text;
        int span;
        int skip;
    } rows[] = {
        {"-6", -21600, 3600},    {"12,3", 43200, 10800}, {"1:30", 5400, 3600},
        {":45", 2700, 3600},     {"-0:30", -1800, 3600}, {"-1:30", -5400, 3600},
        {"6,0:30", 21600, 1800}, {"", 7200, 3600},
    };
    // def_hours 2 gives the 7200 s span for the empty text. late_off 3600 is the step for texts
    // with no comma, while "6,0:30" reports 1800 from FILE_get_skip.
    FILE_set_def_hours(2);
    FILE_set_late_off(3600);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        RES_put("num_hour", row.text);
        // The sign covers the minutes too: "-1:30" is −5400 and "-0:30" is −1800, and ":45" alone
        // is 45 × 60 = 2700.
        EXPECT_EQ(FILE_num_hour(), row.span);
        EXPECT_EQ(FILE_get_skip(), row.skip);
    }
}

TEST_F(Selection, SpanOfZeroGivesTheCurrentNameOnce) {
    FILE_set_name("none");
    // With a span of 0, the walk yields the current name once, and FILE_get_num_file reports 0.
    FILE_set_filename("given.dat");
    RES_put("num_hour", "0");
    EXPECT_EQ(walk(make(2024, 3, 5, 12)), std::vector<std::string>{"given.dat"});
    EXPECT_EQ(FILE_get_num_file(), 0);
}

TEST_F(Selection, GivenNamesAreWalkedInOrder) {
    FILE_set_name("none");
    // The comma-separated names are walked in the order given, whatever the first date;
    // FILE_get_num_file gives 2 for the three names.
    RES_put("filename", "a.dat,b.dat,c.dat");
    EXPECT_EQ(walk(make(2024, 3, 5, 12)), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
    EXPECT_EQ(FILE_get_num_file(), 2);
    // A latest specification is no list.
    RES_put("filename", "la");
    RES_put("num_hour", "2");
    ASSERT_EQ(FILE_set_name("@%y%m%d%h"), 1);
    // "la" is not split as a list. The 2 h span is walked hourly as 12, 13 and 14, and
    // FILE_get_num_file then gives the span in seconds, 7200.
    EXPECT_EQ(walk(make(2024, 3, 5, 12)).size(), 3u);
    EXPECT_EQ(FILE_get_num_file(), 7200);
}

TEST_F(Selection, PreviousAndNextFiles) {
    ASSERT_EQ(FILE_set_name("@%y%m%d%h"), 1);
    FILE_set_date(nullptr, nullptr, 0);
    RES_put("num_hour", "-6");
    const DateRecord first = make(2024, 3, 5, 12);
    FILE_first(&first);
    // With a span of −6 h, both the span and the walk's offset from the first date start at
    // −21600.
    EXPECT_EQ(FILE_get_num_hour(), -21600);
    EXPECT_EQ(FILE_get_nsecs(), -21600);
    char out[FILE_MAX_PATH + 1];
    // The walk starts at 12 − 6 = 06, and both neighbours lie one hour from it: the previous file
    // is 05 and the next 07.
    EXPECT_EQ(FILE_prev_file(out, sizeof out), 1);
    EXPECT_STREQ(out, "24030505");
    EXPECT_EQ(FILE_next_file(out, sizeof out), 1);
    EXPECT_STREQ(out, "24030507");
    // An offset of 0 points at the first date itself, so the next name is 12. The −6 h span ends
    // there, so the call after it returns 0.
    FILE_set_nsecs(0);
    EXPECT_EQ(FILE_get_next(out, sizeof out), 1);
    EXPECT_STREQ(out, "24030512");
    EXPECT_EQ(FILE_get_next(out, sizeof out), 0);
}

TEST_F(Selection, OffsetWithoutPeriod) {
    // A late offset of 0 or kMissing gives 100000 s, the step of a search without a period; a real
    // offset is returned unchanged.
    FILE_set_late_off(0);
    EXPECT_EQ(FILE_get_offset(), 100000);
    FILE_set_late_off(kMissing);
    EXPECT_EQ(FILE_get_offset(), 100000);
    FILE_set_late_off(1800);
    EXPECT_EQ(FILE_get_offset(), 1800);
}

} // namespace

// The latest-file search is bounded by the files the directory holds, not by
// a fixed count: its trace shows one "LATE: " line per name tried.
class LatestSearch : public Selection {
  protected:
    // The hourly name of a time in seconds, as the C library's calendar
    // gives it.
    std::string hourly_name(long long secs) const {
        const time_t t = static_cast<time_t>(secs);
        struct tm g = {};
        // gmtime_r gives UTC calendar fields apart from the library's date code. tm_year counts
        // from 1900, so % 100 yields two digits (124 gives 24), and tm_mon starts at 0.
        gmtime_r(&t, &g);
        char name[32];
        std::snprintf(name, sizeof name, "%02d%02d%02d%02d.sfc", g.tm_year % 100, g.tm_mon + 1,
                      g.tm_mday, g.tm_hour);
        return dir.file(name);
    }
    // Resolves `request` with the trace on; returns the name and counts the
    // names tried.
    std::string traced(const char *request, long long &tried, int *t = nullptr) const {
        // The trace is switched on for this one call and switched off again before the lines are
        // counted.
        MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ALL);
        Capture out(1);
        const std::string name = current(request, t);
        MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_NONE);
        // The leading newline lets a "LATE: " line at the very start count like the others.
        // Searching again from at + 1 moves past each line found.
        const std::string text = "\n" + out.text();
        tried = 0;
        for (size_t at = text.find("\nLATE: "); at != std::string::npos;
             at = text.find("\nLATE: ", at + 1))
            ++tried;
        return name;
    }
    const long long now = seconds(2024, 3, 5, 14); // the period of 14:20
};

TEST_F(LatestSearch, FindsAFileAnyNumberOfPeriodsBack) {
    const long long far = now - 10310LL * 3600; // beyond the former cap of 10000 steps
    // substr drops the directory and its separator, since dir.write takes a name inside the
    // directory.
    dir.write(hourly_name(far).substr(dir.path().size() + 1), "x");
    dir.write("notes.txt", "not a data file");
    struct Row {
        const char *why;
        const char *request;
        long long want; // time of the name
        long long most; // names tried at most
    } rows[] = {
        {"10310 periods back", "la#20000", far, 2},
        {"the largest count", "la#2147483647", far, 2},
        {"the exact count", "la#10311", far, 2},
        {"the default count stops short: the name 500 periods back", "la", now - 500 * 3600LL, 0},
        {"a million periods", "la#1000000", far, 2},
    };
    // A count of n covers periods 0 to n − 1, so 10311 is the smallest count that reaches the
    // file. The default "la" fails after trying nothing and ends 500 periods back. Each other row
    // must reach the file while trying at most two names.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        long long tried = 0;
        EXPECT_EQ(traced(row.request, tried), hourly_name(row.want));
        EXPECT_LE(tried, row.most);
    }
    int t = 0;
    current("la#20000", &t);
    // The time returned is the file's own period, 10310 hours before 14:00.
    EXPECT_EQ(t, far);
}

TEST_F(LatestSearch, NothingToFindEndsAtOnce) {
    struct Row {
        const char *why;
        const char *tmpl;
        std::vector<std::string> files;
        long long most; // names tried at most
    } rows[] = {
        {"an empty directory", "@%D/%y%m%d%h.sfc", {}, 0},
        {"no file fits the template", "@%D/%y%m%d%h.sfc", {"notes.txt", "2403051.grb"}, 0},
        {"a fitting file too small", "@%D/%y%m%d%h.sfc", {"24030512.sfc:"}, 0},
        {"a file whose hour no period gives", "@%D/%y%m%d%h.sfc", {"24030599.sfc"}, 0},
        {"a file later than the search", "@%D/%y%m%d%h.sfc", {"24030612.sfc"}, 0},
        {"a short name that fits the pattern", "@%D/%y%m%d%h.sfc", {"2403.sfc"}, 1},
        // Names that do not follow the time are tried one by one, at most
        // 20,000 of them.
        {"a template without a year", "@%D/%m%d%h.sfc", {"139999.sfc"}, 20000},
        {"a key the file does not carry", "@%D/%y%m%d%h%3k.sfc", {"24030513abc.sfc"}, 0},
    };
    // 200000 whole hours back from 14:20 keep the 20 minutes. Subtracting back % 3600, which is
    // 1200 s, cuts the failure time to the start of its hour.
    const long long back = seconds(2024, 3, 5, 14, 20) - 200000LL * 3600;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // A fresh directory for each row keeps one row's files from reaching the next.
        TempDir d;
        RES_put("data_path", d.path().c_str());
        for (const auto &f : row.files) {
            // A trailing ':' in a row marks a file written empty; the ':' is dropped from the
            // name.
            const bool empty = f.back() == ':';
            d.write(empty ? f.substr(0, f.size() - 1) : f, empty ? "" : "x");
        }
        ASSERT_EQ(FILE_set_name(row.tmpl), 1);
        long long tried = 0;
        int t = 0;
        traced("la#200000", tried, &t);
        EXPECT_LE(tried, row.most);
        // The failure result as ever: the time the count of periods back.
        EXPECT_EQ(t, back - back % 3600);
    }
}

// Minute files whose names do not follow the year would repeat only after
// eight years of minutes (4.2 million names, each expanded and looked
// for): the names tried one by one are held to 20,000.
TEST_F(LatestSearch, NamesTriedOneByOneAreHeldToABound) {
    dir.write("13999999.sfc", "x"); // fits the pattern, shows no time a period gives
    ASSERT_EQ(FILE_set_name("@%D/%m%d%h%n.sfc"), 1);
    long long tried = 0;
    // The count far exceeds the bound, yet the names tried must stop at 20000. They must also be
    // above 0, which shows the search ran.
    traced("la#2000000", tried);
    EXPECT_GT(tried, 0);
    EXPECT_LE(tried, 20000);
}

TEST_F(LatestSearch, SelectedYearIsBoundedToo) {
    dir.write("20031214.sfc", "x"); // a file the search reaches only in 2023
    ASSERT_EQ(FILE_set_name("@%D/%y%m%d%h.sfc"), 1);
    DateRecord sel;
    // Only the year is selected; the other fields stay open.
    DATE_init(&sel);
    sel.year = 2020;
    FILE_set_time(&sel);
    long long tried = 0;
    EXPECT_EQ(traced("la#100000000", tried), dir.file("20031214.sfc"));
    // The bound is eight leap years of hourly names plus one: 8 × 366 × 24 + 1 = 70273.
    EXPECT_LE(tried, 8 * 366 * 24 + 1);
    // An empty file is refused as too small, so the search ends without trying any name.
    dir.write("20031214.sfc", ""); // now too small: nothing to find
    traced("la#100000000", tried);
    EXPECT_EQ(tried, 0);
}
