// Value conversion: the number, text and path types, the keyword types that
// set program flags, the draw components, the device, the time of the hour
// type, and which types act without a text or a destination.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/mess.h"
#include "domain/region.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "util/date.h"
#include "util/files.h"
#include "util/tools.h"

namespace {

constexpr int32_t kUnchanged = 4242; // start value that a refused text leaves

struct IntRow {
    const char *why;
    int type;
    const char *text;
    int32_t want;
};

// Checks RES_BOOL, RES_INT, RES_LONG and RES_PLAIN_INT against one table. A truth keyword must
// match a whole word in any case, and a missing text counts as true. RES_INT reads only the
// leading number, with a sign or a 0x/0X prefix, and clamps it to the int range. For example,
// "0x1Fg" stops at the g and gives 31. RES_LONG takes bare digits only, and RES_PLAIN_INT also
// allows leading blanks and gives 0 when nothing can be read.
TEST(ResConv, IntegerTypes) {
    const IntRow rows[] = {
        {"truth: no text is true", RES_BOOL, nullptr, 1},
        {"truth: true", RES_BOOL, "true", 1},
        {"truth: ON", RES_BOOL, "ON", 1},
        {"truth: Yes", RES_BOOL, "Yes", 1},
        {"truth: FALSE", RES_BOOL, "FALSE", 0},
        {"truth: off", RES_BOOL, "off", 0},
        {"truth: no", RES_BOOL, "no", 0},
        {"truth: other word", RES_BOOL, "maybe", kUnchanged},
        {"truth: a number is no keyword", RES_BOOL, "1", kUnchanged},
        {"truth: prefix is no keyword", RES_BOOL, "tru", kUnchanged},
        {"int: hexadecimal", RES_INT, "0x1F", 31},
        {"int: hexadecimal, capital X", RES_INT, "0X1f", 31},
        {"int: negative", RES_INT, "-12", -12},
        {"int: plus sign", RES_INT, "+7", 7},
        {"int: leading number only", RES_INT, "12abc", 12},
        {"int: starts with a letter", RES_INT, "abc", kUnchanged},
        {"int: starts with a blank", RES_INT, " 5", kUnchanged},
        {"int: sign alone does not fit", RES_INT, "-", kUnchanged},
        {"int: sign and letters do not fit", RES_INT, "-abc", kUnchanged},
        {"int: x without hexadecimal digits does not fit", RES_INT, "-xz", kUnchanged},
        {"int: hexadecimal stops at its last digit", RES_INT, "0x1Fg", 31},
        {"int: too large is clamped", RES_INT, "99999999999", INT_MAX},
        {"int: too small is clamped", RES_INT, "-99999999999", INT_MIN},
        {"long: digits", RES_LONG, "42", 42},
        {"long: no sign accepted", RES_LONG, "-5", kUnchanged},
        {"long: plus sign refused too", RES_LONG, "+5", kUnchanged},
        {"plain int: leading number", RES_PLAIN_INT, "12abc", 12},
        {"plain int: none gives 0", RES_PLAIN_INT, "x", 0},
        {"plain int: blanks and sign", RES_PLAIN_INT, " -3", -3},
    };
    // Each row starts from kUnchanged, so a refused text shows up as a value that did not move.
    for (const IntRow &row : rows) {
        SCOPED_TRACE(row.why);
        int32_t v = kUnchanged;
        // The call returns 1 even for refused texts, so the stored value is the only sign of
        // refusal; sizeof v (4 bytes) is the room the conversion may fill.
        EXPECT_EQ(RES_conv_data(row.text, &v, sizeof v, row.type), 1);
        EXPECT_EQ(v, row.want);
    }
}

// RES_SHORT fills an int16_t with bare digits only, so a sign or a leading letter leaves 77; 70000
// is above 32767 and is clamped to INT16_MAX.
TEST(ResConv, ShortType) {
    struct Row {
        const char *why;
        const char *text;
        int16_t want;
    };
    const Row rows[] = {
        {"digits", "123", 123},
        {"no sign accepted", "-5", 77},
        {"letters", "x1", 77},
        {"too large is clamped", "70000", INT16_MAX},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        int16_t v = 77;
        EXPECT_EQ(RES_conv_data(row.text, &v, sizeof v, RES_SHORT), 1);
        EXPECT_EQ(v, row.want);
    }
}

// RES_FLOAT reads the leading decimal number and stops at the first character that does not fit:
// "1e3x" gives 1000, while in "3e" the e has no digits and is left unread. A text with no number
// writes 0 rather than keeping 9.0, and the exact float comparisons hold because every wanted
// value is exact in binary.
TEST(ResConv, RealType) {
    struct Row {
        const char *why;
        const char *text;
        float want;
    };
    const Row rows[] = {
        {"decimal", "2.5", 2.5f},
        {"no number gives 0", "abc", 0.0f},
        {"exponent", "1e3x", 1000.0f},
        {"negative fraction", "-0.5", -0.5f},
        {"leading point", ".5", 0.5f},
        {"exponent without digits is not read", "3e", 3.0f},
        {"not a decimal number", "nan", 0.0f},
        {"too large is clamped", "1e999", FLT_MAX},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        float v = 9.0f;
        EXPECT_EQ(RES_conv_data(row.text, &v, sizeof v, RES_FLOAT), 1);
        EXPECT_EQ(v, row.want);
    }
}

// RES_STRING stores a pointer to the caller's own text, so that text must outlive the destination.
// RES_COPY copies at most size minus one characters and a terminator: five bytes hold "abc," and
// the NUL.
TEST(ResConv, TextTypes) {
    const char *text = "abc,def";
    const char *ptr = nullptr;
    EXPECT_EQ(RES_conv_data(text, &ptr, sizeof ptr, RES_STRING), 1);
    EXPECT_EQ(ptr, text); // the text itself, no copy

    char buf[5] = "zzzz";
    EXPECT_EQ(RES_conv_data(text, buf, sizeof buf, RES_COPY), 1);
    EXPECT_STREQ(buf, "abc,"); // cut to the buffer
    char big[16];
    EXPECT_EQ(RES_conv_data(text, big, sizeof big, RES_COPY), 1);
    EXPECT_STREQ(big, "abc,def");
}

// RES_PATH hands back a separately allocated string, which the caller frees with std::free, ending
// in exactly one slash. The word none, in either case, gives an empty string instead.
TEST(ResConv, PathType) {
    struct Row {
        const char *why;
        const char *text;
        const char *want;
    };
    const Row rows[] = {
        {"slash added", "/data/grids", "/data/grids/"},
        {"slash kept", "/data/grids/", "/data/grids/"},
        {"relative", "here", "here/"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        char *path = nullptr;
        EXPECT_EQ(RES_conv_data(row.text, &path, sizeof path, RES_PATH), 1);
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, row.want);
        // Even when the slash is already there the result is a new string, not the caller's text.
        EXPECT_NE(path, row.text);
        std::free(path);
    }
    for (const char *none : {"none", "NONE"}) {
        SCOPED_TRACE(none);
        const char *path = nullptr;
        EXPECT_EQ(RES_conv_data(none, &path, sizeof path, RES_PATH), 1);
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, "");
    }
}

// These keyword types write a program flag, not the destination. RES_FILEPARAM writes flag 15,
// RES_PLOTTYPE writes flag 11 and RES_DEVICE writes flag 2. Keywords match in any case but only as
// whole words, and several words share a value: use and reuse give 3; over, calc and recalc give
// 1. The device goes by its first letter, so "hp" gives 5 like "q".
TEST(ResConv, KeywordFlags) {
    struct Row {
        const char *why;
        int type;
        const char *text;
        int flag;
        int want;
    };
    const Row rows[] = {
        {"policy use", RES_FILEPARAM, "use", 15, 3},
        {"policy over", RES_FILEPARAM, "over", 15, 1},
        {"policy calc", RES_FILEPARAM, "calc", 15, 1},
        {"policy reuse", RES_FILEPARAM, "reuse", 15, 3},
        {"policy recalc", RES_FILEPARAM, "recalc", 15, 1},
        {"policy APP", RES_FILEPARAM, "APP", 15, 2},
        {"policy unknown", RES_FILEPARAM, "keep", 15, kUnchanged},
        {"plot CF", RES_PLOTTYPE, "CF", 11, 15},
        {"plot raw", RES_PLOTTYPE, "raw", 11, 0},
        {"plot none", RES_PLOTTYPE, "none", 11, 99},
        {"plot gvalue", RES_PLOTTYPE, "gvalue", 11, 17},
        {"plot strm", RES_PLOTTYPE, "strm", 11, 23},
        {"plot stream", RES_PLOTTYPE, "stream", 11, 23},
        {"plot number", RES_PLOTTYPE, "number", 11, 54},
        {"plot stuve", RES_PLOTTYPE, "stuve", 11, 61},
        {"plot hodo", RES_PLOTTYPE, "hodo", 11, 69},
        {"plot prefix is no keyword", RES_PLOTTYPE, "stre", 11, kUnchanged},
        {"device p", RES_DEVICE, "p", 2, 4},
        {"device Q", RES_DEVICE, "Q", 2, 5},
        {"device h", RES_DEVICE, "hp", 2, 5},
        {"device m", RES_DEVICE, "m", 2, 3},
        {"device d", RES_DEVICE, "d", 2, 1},
        {"device empty", RES_DEVICE, "", 2, 1},
        {"device with name", RES_DEVICE, "w,out.gif,640x480", 2, 6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Seeding the flag with kUnchanged makes an unknown keyword visible as a flag that kept
        // its seed.
        FLAG_set(row.flag, kUnchanged);
        const char *dest = nullptr; // for the device only
        EXPECT_EQ(RES_conv_data(row.text, &dest, sizeof dest, row.type), 1);
        EXPECT_EQ(FLAG_get(row.flag), row.want);
    }
}

// For a device letter followed by a comma and more text, the destination gets a pointer into the
// caller's text just past "w," (offset 2), not a copy. A lone letter, or a comma with nothing
// after it, leaves the destination as it was, though the flag still becomes 6.
TEST(ResConv, DeviceParameterText) {
    const char *text = "w,out.gif,640x480";
    const char *param = nullptr;
    RES_conv_data(text, &param, sizeof param, RES_DEVICE);
    EXPECT_EQ(param, text + 2); // the rest of the text, commas included

    const char *untouched = "keep";
    param = untouched;
    RES_conv_data("p", &param, sizeof param, RES_DEVICE);
    EXPECT_EQ(param, untouched);
    RES_conv_data("w,", &param, sizeof param, RES_DEVICE); // a trailing comma is no item
    EXPECT_EQ(param, untouched);
    EXPECT_EQ(FLAG_get(FLAG_DEVICE), 6);
}

// RES_set_device returns the code for the first letter in either case: p 4, q and h 5, m 3, w 6,
// and 1 for any other letter or an empty text.
TEST(ResConv, DeviceLetters) {
    EXPECT_EQ(RES_set_device("P"), 4);
    EXPECT_EQ(RES_set_device("q"), 5);
    EXPECT_EQ(RES_set_device("H"), 5);
    EXPECT_EQ(RES_set_device("M"), 3);
    EXPECT_EQ(RES_set_device("W"), 6);
    EXPECT_EQ(RES_set_device("x"), 1);
    EXPECT_EQ(RES_set_device(""), 1);
}

// RES_DRAW reads a comma list of components. A word without a sign replaces the defaults, + adds
// and - removes; all and none ignore the sign. Worked case: "map,grid" turns on only switches 8
// and 9, so switch 0 is 0 and switch 12 is 0 + 1 + 1 = 2. "text" covers positions 1-6 and the
// border (11), giving 6 + 6 + 1 = 13.
TEST(ResConv, DrawComponents) {
    struct Row {
        const char *why;
        const char *text;
        int want[13]; // switches 0 (text count) to 12 (sum)
    };
    // Hand-worked from the switch rules: switch 0 counts positions 1-6 that
    // are on, switch 12 sums 0-11; from the start state every switch is 1.
    const Row rows[] = {
        {"a plain list replaces the defaults", "map,grid", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2}},
        {"minus removes one", "-map", {6, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 16}},
        {"none then plus adds one", "none,+map", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"text means six positions and the border",
         "text",
         {6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 13}},
        {"minus text", "-text", {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 4}},
        {"one position", "text_uc,data", {1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3}},
        {"all whatever the sign", "-all", {6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 17}},
        {"none whatever the sign", "+none", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown words are skipped", "bogus,-sum", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"keywords in capitals", "+MAP,-Bord", {6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 16}},
        {"empty text changes nothing", "", {6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 17}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Setting switch 12 through FLAG_setplot recomputes switches 0 and 12 to 6 and 17;
        // FLAG_resetplot would leave them at 1.
        FLAG_setplot(FLAG_SWITCH_ALL, 1); // start state: everything on
        // The draw type acts with no destination and no room, touching only the plot switches.
        EXPECT_EQ(RES_conv_data(row.text, nullptr, 0, RES_DRAW), 1);
        for (int sw = 0; sw < 13; ++sw) {
            SCOPED_TRACE(sw);
            EXPECT_EQ(FLAG_getplot(sw), row.want[sw]);
        }
    }
}

// RES_HOUR stores a time that FILE_get_time reads back, and every field the text does not give is
// QMX_MISSING. After #, digits fill year, month, day, hour and minute in order until a non-digit.
// Bare digit runs of six, four, three or two end with the hour. "d" marks days, a colon marks
// minutes, and a leading minus on a zero hour moves to the minutes: "-0:30" gives -30.
TEST(ResConv, HourTypeTimes) {
    struct Row {
        const char *why;
        const char *text;
        int year, month, day, hour, minute;
    };
    constexpr int M = QMX_MISSING;
    const Row rows[] = {
        {"number sign and twelve digits", "#199907151200", 1999, 7, 15, 12, 0},
        {"number sign and a year", "#1999", 1999, M, M, M, M},
        {"number sign, year and month", "#199907", 1999, 7, M, M, M},
        {"number sign stops at a non-digit", "#1999-7-15", 1999, M, M, M, M},
        {"number sign without digits", "#abc", M, M, M, M, M},
        {"six digits", "071512", M, 7, 15, 12, M},
        {"four digits", "1512", M, M, 15, 12, M},
        {"three digits", "512", M, M, 5, 12, M},
        {"days, hours and minutes", "2d06:30", M, M, 2, 6, 30},
        {"day only", "1d", M, M, 1, M, M},
        {"minutes", ":45", M, M, M, M, 45},
        {"negative minutes", "-:45", M, M, M, M, -45},
        {"hours and minutes", "12:30", M, M, M, 12, 30},
        {"negative hours", "-6", M, M, M, -6, M},
        {"negative zero hour means minutes back", "-0:30", M, M, M, M, -30},
        {"negative zero hour alone", "-0", M, M, M, M, M},
        {"two digits are an hour", "12", M, M, M, 12, M},
        {"six letters read nothing", "abcdef", M, M, M, M, M},
        {"four characters starting with a sign", "-130", M, M, M, -130, M},
        {"empty text", "", M, M, M, M, M},
    };
    // Rows run in order, and a later row such as "#1999" still expects month missing. Each
    // conversion therefore replaces the whole stored time rather than merging with the previous
    // one.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(RES_conv_data(row.text, nullptr, 0, RES_HOUR), 1);
        DateRecord d{};
        FILE_get_time(&d);
        EXPECT_EQ(d.year, row.year);
        EXPECT_EQ(d.month, row.month);
        EXPECT_EQ(d.day, row.day);
        EXPECT_EQ(d.hour, row.hour);
        EXPECT_EQ(d.minute, row.minute);
        // Second, Julian day and weekday stay missing for every text in the table.
        EXPECT_EQ(d.second, M);
        EXPECT_EQ(d.jday, M);
        EXPECT_EQ(d.wday, M);
    }
}

// RES_BATCH ignores its text, sets FLAG_BATCH to 1 and sets the message level that MESS_get
// reports.
TEST(ResConv, BatchSetsWarningLevelUnlessSetExplicitly) {
    EXPECT_EQ(RES_conv_data("ignored", nullptr, 0, RES_BATCH), 1);
    EXPECT_EQ(FLAG_get(FLAG_BATCH), 1);
    EXPECT_EQ(MESS_get(), 0xFFu);
}

// A level chosen with RES_MESS before the batch type is kept, so the later batch conversion leaves
// 0xFFF in place.
TEST(ResConv, BatchKeepsAnExplicitLevel) {
    EXPECT_EQ(RES_conv_data("mess", nullptr, 0, RES_MESS), 1);
    EXPECT_EQ(RES_conv_data(nullptr, nullptr, 0, RES_BATCH), 1);
    EXPECT_EQ(MESS_get(), 0xFFFu);
    EXPECT_EQ(FLAG_batch(), 1);
}

TEST(ResConv, HelpSwitch) {
    EXPECT_EQ(RES_conv_data(nullptr, nullptr, 0, RES_HELP), 1);
    EXPECT_EQ(FLAG_get(FLAG_HELP), 1);
}

// Both types decode the same comma list into a DomainRecord: "ps" gives projection 1, followed by
// centre latitude and longitude, nx, ny and dx. DOM_init runs first so the record starts from its
// initial values.
TEST(ResConv, DomainTypesDecodeIntoTheRecord) {
    for (int type : {RES_DOMAIN, RES_REGION}) {
        SCOPED_TRACE(type);
        DomainRecord d;
        DOM_init(&d);
        EXPECT_EQ(RES_conv_data("ps,40,-100,25,17,1.2,1.2", &d, sizeof d, type), 1);
        EXPECT_EQ(d.proj, 1);
        EXPECT_EQ(d.clat, 40.0f);
        EXPECT_EQ(d.clon, -100.0f);
        EXPECT_EQ(d.nx, 25);
        EXPECT_EQ(d.ny, 17);
        EXPECT_EQ(d.dx, 1.2f);
    }
}

// Types 1 to 23 are tried with no destination; only the listed ones accept "none" and return 1,
// and the rest return 0.
TEST(ResConv, WhichTypesActWithoutDestination) {
    for (int type = 1; type <= 23; ++type) {
        SCOPED_TRACE(type);
        // The global types act; every other type needs a destination.
        const bool global = type == 9 || type == 10 || type == 12 || type == 16 || type == 18 ||
                            type == 22 || type == 23;
        FLAG_set(FLAG_DEVICE, kUnchanged);
        EXPECT_EQ(RES_conv_data("none", nullptr, 0, type), global ? 1 : 0);
        // The device type cannot act without a place for its parameter pointer, so the seeded flag
        // survives every type.
        EXPECT_EQ(FLAG_get(FLAG_DEVICE), kUnchanged); // the device needs its destination first
        // Without a destination a missing text is no truth value either.
        const bool bare = type == 22 || type == 23;
        // With neither text nor destination, only types 22 and 23 still return 1.
        EXPECT_EQ(RES_conv_data(nullptr, nullptr, 0, type), bare ? 1 : 0);
    }
}

// Start-up applies the option rows without destinations: the global types
// take effect at once, the device waits until a command reads it.
TEST(ResConv, StartUpAppliesTheGlobalTypes) {
    // Options come in pairs of name and text; keys lists the options that may appear and ends with
    // 0, and positional accepts none.
    const char *argv[] = {"prog", "-dr", "map,grid", "-de", "p",      "-pf",
                          "app",  "-pl", "CF",       "-ho", "2d06:30"};
    const int keys[] = {RES_OPT_DRAW, RES_OPT_DEVICE,    RES_OPT_FILE_PARAM,
                        RES_OPT_HOUR, RES_OPT_PLOT_TYPE, 0};
    const int positional[] = {0};
    // 11 is the length of argv; RES_init returns 1 when every option was applied.
    ASSERT_EQ(RES_init(11, argv, keys, positional), 1);
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_MAP), 1);
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_GRID), 1);
    // The plain list map,grid replaced the defaults, so data is off and switch 12 sums to 2.
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_DATA), 0);
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_ALL), 2);
    // The device stays missing because start-up stores its text without converting it.
    EXPECT_EQ(FLAG_get(FLAG_DEVICE), QMX_MISSING);
    EXPECT_EQ(FLAG_get(FLAG_FILE_POLICY), 2);
    EXPECT_EQ(FLAG_get(FLAG_PLOT_TYPE), 15);
    DateRecord d{};
    FILE_get_time(&d);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(d.hour, 6);
    EXPECT_EQ(d.minute, 30);
    const char *param = nullptr;
    // RES_getval converts the stored "p" now, which sets the device flag to 4.
    EXPECT_EQ(RES_getval("device", &param, sizeof param, RES_DEVICE), 1);
    EXPECT_EQ(FLAG_get(FLAG_DEVICE), 4);
    EXPECT_EQ(param, nullptr); // a single letter names no file
}

// With no text but ample room, only types 1, 22 and 23 return 1; every other type refuses a
// missing text.
TEST(ResConv, WhichTypesActWithoutText) {
    for (int type = 1; type <= 23; ++type) {
        SCOPED_TRACE(type);
        // Sixteen int64_t values give 128 bytes, so no refusal here comes from the destination
        // size.
        int64_t storage[16] = {}; // room for any destination
        const bool acts = type == 1 || type == 22 || type == 23;
        EXPECT_EQ(RES_conv_data(nullptr, storage, sizeof storage, type), acts ? 1 : 0);
    }
}

// These types report success yet write nothing, so the destination keeps kUnchanged.
TEST(ResConv, TypesWithoutConversionLeaveTheDestination) {
    for (int type : {RES_CURRENT, RES_NAMECONV, RES_INGESTOR, RES_LIST}) {
        SCOPED_TRACE(type);
        int32_t v = kUnchanged;
        EXPECT_EQ(RES_conv_data("12", &v, sizeof v, type), 1);
        EXPECT_EQ(v, kUnchanged);
    }
}

// A destination smaller than the type's value is refused with 0 before anything is written.
// Examples are four bytes for a pointer, or no room at all for a copy that needs at least its
// terminator.
TEST(ResConv, DestinationTooSmallIsRefused) {
    struct Row {
        const char *why;
        int type;
        size_t size;
    };
    const Row rows[] = {
        {"integer into two bytes", RES_INT, 2}, {"truth value into two bytes", RES_BOOL, 2},
        {"real into two bytes", RES_FLOAT, 2},  {"pointer into four bytes", RES_PATH, 4},
        {"copy into no room", RES_COPY, 0},     {"domain into a few bytes", RES_DOMAIN, 8},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        unsigned char bytes[64];
        // Filling all 64 bytes with 0xAB shows any write, including one past row.size.
        std::memset(bytes, 0xAB, sizeof bytes);
        EXPECT_EQ(RES_conv_data("1", bytes, row.size, row.type), 0);
        for (unsigned char b : bytes)
            ASSERT_EQ(b, 0xAB);
    }
}

} // namespace
