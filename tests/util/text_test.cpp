// The locale-free text toolkit against the C library read in the "C" locale
// (the oracle: strtol, strtod, strtof and strcasecmp as the standard defines
// them), and against a decimal-comma locale when the machine has one.
#include <gtest/gtest.h>

#include <strings.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/text_internal.h"

namespace {

using namespace qmx::text;

// Texts whose leading number the scanners and the C library must read alike.
const char *const kNumberTexts[] = {
    "0",
    "-0",
    "+7",
    "  \t42abc",
    "12.5e3x",
    "-1.25E-2",
    ".5",
    "5.",
    "1e",
    "1e+",
    "e5",
    "+",
    "-",
    "",
    "  ",
    "--1",
    "+-1",
    "0x1p3",
    "0x",
    "0x.8",
    "-0X1A",
    "inf",
    "-Infinity",
    "nan",
    "nan(123)",
    "1e400",
    "-1e400",
    "1e-400",
    "1e-320",
    "3.4028235e38",
    "3.5e38",
    "1e-46",
    "99999999999999999999",
    "-9223372036854775809",
    "9223372036854775807",
    "2147483648",
    "-2147483649",
    "40,-100",
    "1,5",
    "\v\f\r 3",
};

// Each scanner must use as many characters as strtod or strtof in the C locale, and when it
// reports ok it must give the same value.
TEST(TextScan, RealsReadAsStrtodAndStrtofInTheCLocale) {
    for (const char *t : kNumberTexts) {
        SCOPED_TRACE(std::string("text \"") + t + "\"");
        char *end = nullptr;
        const double d = std::strtod(t, &end);
        const auto sd = scan_double(t);
        // end - t is how far strtod read. It is 0 when no number starts the text, as for "e5" or
        // "+", and used must then be 0 too.
        EXPECT_EQ(sd.used, static_cast<size_t>(end - t));
        // memcmp compares bit patterns, so -0 must come out as negative zero. A NaN is checked
        // only as being NaN, since its bits are not compared.
        if (sd.ok()) {
            if (std::isnan(d))
                EXPECT_TRUE(std::isnan(sd.value));
            else
                EXPECT_EQ(std::memcmp(&d, &sd.value, sizeof d), 0) << d << " vs " << sd.value;
        }
        const float f = std::strtof(t, &end);
        const auto sf = scan_float(t);
        EXPECT_EQ(sf.used, static_cast<size_t>(end - t));
        if (sf.ok()) {
            if (std::isnan(f))
                EXPECT_TRUE(std::isnan(sf.value));
            else
                EXPECT_EQ(std::memcmp(&f, &sf.value, sizeof f), 0) << f << " vs " << sf.value;
        }
    }
}

TEST(TextScan, IntegersReadAsStrtolAndClampToTheirRange) {
    for (const char *t : kNumberTexts) {
        SCOPED_TRACE(std::string("text \"") + t + "\"");
        char *end = nullptr;
        // errno is cleared first because strtoll sets it only on overflow. ERANGE afterwards means
        // strtoll clamped, and clamped must agree.
        errno = 0;
        const long long v = std::strtoll(t, &end, 10);
        const auto s = scan_integer(t);
        EXPECT_EQ(s.used, static_cast<size_t>(end - t));
        if (s.ok()) {
            EXPECT_EQ(s.value, v);
            EXPECT_EQ(s.clamped, errno == ERANGE);
        }
    }
    // Bounds of the caller's range (source: the definition of clamping).
    EXPECT_EQ(scan_int("2147483648").value, 2147483647);
    EXPECT_TRUE(scan_int("2147483648").clamped);
    EXPECT_EQ(scan_int("-99999999999999999999").value, -2147483647 - 1);
    // With bounds 0 and 255, 300 gives 255, while 255 itself is in range and not marked clamped.
    EXPECT_EQ(scan_int("300", 0, 255).value, 255);
    EXPECT_FALSE(scan_int("255", 0, 255).clamped);
}

// sscanf with each format of the table written out, so that the compiler
// checks every call.
int sscanf_oracle(const char *text, const std::string &format, int *v) {
    // Each branch passes as many pointers as its format has %d fields, with the format written as
    // a literal. A format not listed fails the test and returns 0.
    if (format == "%d:%d-%d+%d")
        return std::sscanf(text, "%d:%d-%d+%d", &v[0], &v[1], &v[2], &v[3]);
    if (format == "%d:%d") return std::sscanf(text, "%d:%d", &v[0], &v[1]);
    if (format == "%d-%d") return std::sscanf(text, "%d-%d", &v[0], &v[1]);
    if (format == "%d") return std::sscanf(text, "%d", &v[0]);
    if (format == "%4d%2d%2d%2d%2d")
        return std::sscanf(text, "%4d%2d%2d%2d%2d", &v[0], &v[1], &v[2], &v[3], &v[4]);
    if (format == "%4d%2d") return std::sscanf(text, "%4d%2d", &v[0], &v[1]);
    if (format == "%dd%d:%d") return std::sscanf(text, "%dd%d:%d", &v[0], &v[1], &v[2]);
    if (format == "%1d%2d") return std::sscanf(text, "%1d%2d", &v[0], &v[1]);
    ADD_FAILURE() << "no oracle for " << format;
    return 0;
}

// The format scan against sscanf (oracle) on texts whose numbers fit an int,
// where sscanf's result is defined; beyond that range it clamps.
TEST(TextScan, FormatScanReadsAsSscanfAndClamps) {
    struct Row {
        const char *text;
        const char *format;
        const char *why;
    };
    // In "-12345" with "%4d%2d" the sign uses one place of the width, so the fields are -123 and
    // 45.
    const Row rows[] = {
        {"12:30-15+10", "%d:%d-%d+%d", "all four fields"},
        {"12:30", "%d:%d-%d+%d", "stops at the end of the text"},
        {"12", "%d:%d-%d+%d", "literal missing"},
        {" 7 : 5", "%d:%d", "blanks before a number only"},
        {"-3-+4", "%d-%d", "signs"},
        {"x", "%d", "no number"},
        {"", "%d", "empty text"},
        {"200512251230", "%4d%2d%2d%2d%2d", "widths"},
        {"-12345", "%4d%2d", "a sign counts in the width"},
        {"1d2:3", "%dd%d:%d", "literal letters"},
        {"-", "%1d%2d", "a sign without digits"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Both arrays start at -1, so a field neither side stores compares equal, while a field
        // stored by only one side shows as a mismatch.
        int want[5] = {-1, -1, -1, -1, -1};
        int got[5] = {-1, -1, -1, -1, -1};
        int n = sscanf_oracle(r.text, r.format, want);
        // sscanf returns EOF when the text ends before the first conversion; scan_ints must return
        // 0 then.
        if (n < 0) n = 0; // EOF: nothing stored
        // The count returned is the number of fields stored, as with sscanf.
        EXPECT_EQ(scan_ints(r.text, r.format, {&got[0], &got[1], &got[2], &got[3], &got[4]}), n);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], want[i]) << "field " << i;
    }
    int a = 0, b = 0;
    // Numbers beyond int are clamped to its largest and smallest values.
    EXPECT_EQ(scan_ints("99999999999:-99999999999", "%d:%d", {&a, &b}), 2);
    EXPECT_EQ(a, 2147483647);
    EXPECT_EQ(b, -2147483647 - 1);
    // With a single pointer, scanning stops after the first field and returns 1.
    EXPECT_EQ(scan_ints("1:2", "%d:%d", {&a}), 1) << "no pointer left for the second number";
}

TEST(TextCompare, CaseFoldsAsciiOnlyAndOrdersAsStrcasecmp) {
    // The bytes above 127 show that only ASCII letters fold. "[" and "_" lie between the upper-
    // and lower-case ASCII letters, so how they order against letters depends on which case
    // letters fold to.
    const char *const words[] = {"",   "a", "A",    "ab",   "aB", "b", "NE",
                                 "ne", "n", "\xc9", "\xe9", "[",  "_"};
    // Every ordered pair is checked: the sign of icompare against the sign of strcasecmp, and
    // iequals against strcasecmp equality.
    for (const char *a : words)
        for (const char *b : words) {
            SCOPED_TRACE(std::string(a) + " / " + b);
            const int c = strcasecmp(a, b);
            const int ours = icompare(a, b);
            EXPECT_EQ((c > 0) - (c < 0), ours);
            EXPECT_EQ(c == 0, iequals(a, b));
        }
    EXPECT_FALSE(iequals(static_cast<const char *>(nullptr), "a"));
    // Case is ignored, a text shorter than the prefix fails, and an empty prefix matches anything.
    EXPECT_TRUE(istarts_with("Denver", "DEN"));
    EXPECT_FALSE(istarts_with("De", "DEN"));
    EXPECT_TRUE(istarts_with("x", ""));
}

TEST(TextCopy, AlwaysTerminatesAndReportsACut) {
    // The size comes from the array. Success means the whole source fit, the result is always
    // NUL-terminated, and a null source gives an empty string with success.
    char buf[4];
    EXPECT_TRUE(copy_bounded(buf, "abc"));
    EXPECT_STREQ(buf, "abc");
    EXPECT_FALSE(copy_bounded(buf, "abcd"));
    EXPECT_STREQ(buf, "abc");
    EXPECT_TRUE(copy_bounded(buf, static_cast<const char *>(nullptr)));
    EXPECT_STREQ(buf, "");
    // A one-byte array has room only for the NUL, so any non-empty source is reported as cut.
    char one[1] = {'x'};
    EXPECT_FALSE(copy_bounded(one, "a"));
    EXPECT_EQ(one[0], '\0');
    // With a null target and size 0, false is returned.
    EXPECT_FALSE(copy_bounded(nullptr, 0, "a"));
}

TEST(TextTokens, SplitsAndReleases) {
    // Splits on each comma and keeps the empty field between ",,", so there are four fields.
    // Iterating yields a non-null pointer for each of them.
    Tokens t("ps,40,,-100", ',');
    ASSERT_EQ(t.count(), 4);
    EXPECT_STREQ(t[0], "ps");
    EXPECT_STREQ(t[2], "");
    int n = 0;
    for (const char *w : t)
        n += w != nullptr;
    EXPECT_EQ(n, 4);
}

// A program that sets a decimal-comma numeric locale reads the same numbers.
TEST(TextScan, DecimalCommaLocaleChangesNothing) {
    // Locale names differ between systems, so several spellings are tried until setlocale accepts
    // one.
    const char *const locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char *set = nullptr;
    for (const char *l : locales)
        if ((set = std::setlocale(LC_NUMERIC, l)) != nullptr) break;
    if (set == nullptr) GTEST_SKIP() << "no decimal-comma locale on this machine";
    // Under that locale '.' is still the decimal point and the scan stops at the comma after four
    // characters, while "1,5" gives only "1".
    EXPECT_EQ(scan_double("40.5,-100").value, 40.5);
    EXPECT_EQ(scan_double("40.5,-100").used, 4u);
    EXPECT_EQ(scan_float("1,5").used, 1u);
    // Restores the C numeric locale so later tests compare with strtod as before.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
