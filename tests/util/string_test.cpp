// In-place clean-up, character-class tests, copying, joining, number
// layout and word matching.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "util/string.h"

namespace {

// Runs an in-place function on a writable copy and returns the text.
template <class F> std::string in_place(const char *text, F f) {
    // Copies the text with its terminating NUL (length + 1) so the function under test may write
    // into it. The result is read back only up to the first NUL, so a cut made by writing a NUL
    // shows in the returned string.
    std::vector<char> buf(text, text + std::char_traits<char>::length(text) + 1);
    f(buf.data());
    return std::string(buf.data());
}

// One case for an in-place cleaner: a trace label, the input and the text expected afterwards.
struct CleanRow {
    const char *why;
    const char *in;
    const char *out;
};

// Runs fn on a copy of each row and checks both the resulting text and that fn returned rc. got
// starts at -1, so a call that never happened fails the return check unless rc is itself -1.
void check_rows(const std::vector<CleanRow> &rows, int (*fn)(char *), int rc) {
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        int got = -1;
        EXPECT_EQ(in_place(row.in, [&](char *s) { got = fn(s); }), row.out);
        EXPECT_EQ(got, rc);
    }
}

TEST(FillString, ReplacesEveryOccurrence) {
    // Every underscore becomes a blank, both of a doubled pair included, so "a_b__c" gives "a b
    // c".
    EXPECT_EQ(in_place("a_b__c", [](char *s) { fill_string(s, '_', ' '); }), "a b  c");
    // The length is re-read, so a NUL replacement cuts at the first one.
    EXPECT_EQ(in_place("a,b,c", [](char *s) { fill_string(s, ',', '\0'); }), "a");
    // With no match the text stays as it was, and a null string returns 0.
    EXPECT_EQ(in_place("abc", [](char *s) { fill_string(s, 'x', 'y'); }), "abc");
    EXPECT_EQ(fill_string(nullptr, 'a', 'b'), 0);
}

TEST(StripString, RemovesEveryOccurrence) {
    // Every comma is dropped and the rest closes up: ",a,b,,c," keeps only a, b and c, and a text
    // of commas alone becomes empty.
    EXPECT_EQ(in_place(",a,b,,c,", [](char *s) { strip_string(s, ','); }), "abc");
    EXPECT_EQ(in_place(",,,", [](char *s) { strip_string(s, ','); }), "");
}

TEST(LineEnds, CarriageReturnsAndLineFeedsAreRemovedWherever) {
    // wsstrip_string is expected to drop each CR and LF wherever it stands but keep blanks,
    // returning 1 even for the empty string.
    check_rows({{"line ending", "abc\r\n", "abc"},
                {"inside the text", "a\nb\rc", "abc"},
                {"blanks are kept", "ab  \r\n", "ab  "},
                {"empty", "", ""}},
               wsstrip_string, 1);
    // wstrim_string also drops CR and LF anywhere, then trailing blanks. In "a\nb  " the line feed
    // and the two final blanks go, while blanks before an inner line feed stay because they no
    // longer end the text.
    check_rows({{"blanks, CR and LF at the end", "abc  \r\n", "abc"},
                {"a line feed inside", "a\nb  ", "ab"},
                {"blanks before an inner line feed", "a  \nb", "a  b"},
                {"only blanks and line ends", " \r\n ", ""}},
               wstrim_string, 1);
}

TEST(Trim, TrailingBlanksAndCarriageReturns) {
    // trim_string removes only trailing ' ' characters and returns 0. Tabs and leading blanks
    // stay.
    check_rows({{"trailing blanks", "ab  ", "ab"},
                {"leading blanks stay", "  ab", "  ab"},
                {"tabs are not blanks", "ab\t", "ab\t"},
                {"all blanks", "   ", ""}},
               trim_string, 0);
    // trim_cr_string removes only a final run of CRs. A blank after the CR ends that run, so "ab\r
    // " is left unchanged.
    check_rows({{"trailing CRs", "ab\r\r", "ab"},
                {"inner CR stays", "a\rb", "a\rb"},
                {"CR before a blank stays", "ab\r ", "ab\r "}},
               trim_cr_string, 0);
}

TEST(StripSpaces, RunsShrinkToOneBlank) {
    // Each run of blanks shrinks to one and a trailing blank goes: "  a   b " gives " a b", which
    // keeps one leading blank. A text of blanks alone becomes empty.
    check_rows({{"leading, inner and trailing runs", "  a   b ", " a b"},
                {"single blanks unchanged", "a b c", "a b c"},
                {"only blanks", "    ", ""}},
               strip_spaces, 0);
}

TEST(StripEscape, BackslashKeepsTheNextCharacter) {
    // A backslash is dropped and the character after it is kept as it is. "\\\\\\n" holds three
    // backslashes and n: the first keeps the second, the third keeps n, giving backslash and n. A
    // backslash at the very end is simply dropped.
    check_rows({{"escaped comma", "a\\,b", "a,b"},
                {"doubled backslash leaves one", "a\\\\b", "a\\b"},
                {"kept backslash is not examined again", "\\\\\\n", "\\n"},
                {"lone backslash at the end", "ab\\", "ab"},
                {"nothing to do", "abc", "abc"}},
               strip_escape, 0);
}

TEST(ShiftString, CutsTheEndOrTheStart) {
    // Shift amount n and the text expected from "abcdef".
    struct Row {
        const char *why;
        int n;
        const char *out;
    };
    // A positive n removes n characters from the end and a negative n removes -n from the start.
    // Any amount at or beyond the six characters empties the text either way.
    const Row rows[] = {
        {"cut two off the end", 2, "abcd"},
        {"zero leaves it", 0, "abcdef"},
        {"whole length", 6, ""},
        {"beyond the length empties it", 9, ""},
        {"remove two from the start", -2, "cdef"},
        {"remove the whole length", -6, ""},
        {"remove more than the length", -10, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The return check sits inside the lambda because in_place discards what the function
        // returns.
        EXPECT_EQ(in_place("abcdef", [&](char *s) { EXPECT_EQ(shift_string(s, row.n), 0); }),
                  row.out);
    }
}

TEST(Case, AsciiLettersOnly) {
    int rc = -1;
    // Only ASCII letters change case; the digit, the '-' and the byte above 127 pass through. Both
    // functions return 1 for a non-empty string.
    EXPECT_EQ(in_place("aBz1-\xe9", [&](char *s) { rc = up_string(s); }), "ABZ1-\xe9");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(in_place("AbZ1-\xc9", [&](char *s) { rc = low_string(s); }), "abz1-\xc9");
    EXPECT_EQ(rc, 1);
    // A writable empty array, since both functions take char *.
    char empty[] = "";
    EXPECT_EQ(up_string(empty), 0);
    EXPECT_EQ(low_string(empty), 0);
    EXPECT_EQ(up_string(nullptr), 0);
    EXPECT_EQ(low_string(nullptr), 0);
}

// One classification case: label, text (which may be null) and the expected 0 or 1.
struct ClassRow {
    const char *why;
    const char *text;
    int expected;
};

void check_class(const std::vector<ClassRow> &rows, int (*fn)(const char *)) {
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(fn(row.text), row.expected);
    }
}

TEST(CharacterClasses, FloatAlphaNumBlank) {
    // string_is_float looks only for '.' or 'E'. So "1e5" with a small e gives 0, and "ab.c" gives
    // 1 because its other characters are never checked.
    check_class({{"decimal point", "1.5", 1},
                 {"small e without point", "1e5", 0},
                 {"capital E", "1E5", 1},
                 {"other characters are not examined", "ab.c", 1},
                 {"plain integer", "15", 0},
                 {"empty", "", 0},
                 {"none", nullptr, 0}},
                string_is_float);
    // Every character must be an ASCII letter; empty and null texts give 0.
    check_class({{"letters", "abXY", 1},
                 {"a digit", "ab1", 0},
                 {"a blank", "a b", 0},
                 {"byte above 127", "a\xe9", 0},
                 {"empty", "", 0},
                 {"none", nullptr, 0}},
                string_is_alpha);
    // Digits with at most one leading minus pass, and a lone "-" counts. A plus sign, a blank, a
    // point or a minus anywhere but first gives 0.
    check_class({{"minus alone", "-", 1},
                 {"minus and digits", "-12", 1},
                 {"digits", "0042", 1},
                 {"decimal point", "1.5", 0},
                 {"trailing minus", "12-", 0},
                 {"two minus signs", "--1", 0},
                 {"plus sign", "+1", 0},
                 {"leading blank", " 1", 0},
                 {"empty", "", 0},
                 {"none", nullptr, 0}},
                string_is_num);
    // Here missing input counts as a match: null and empty give 1. Tab, CR, LF and the bytes 128
    // and 255 count as blank, DEL does not.
    check_class({{"none", nullptr, 1},
                 {"empty", "", 1},
                 {"blanks and controls", " \t\r\n", 1},
                 {"bytes from 128 up count as blank", "\x80\xff ", 1},
                 {"DEL is 127", "\x7f", 0},
                 {"a letter", "  a", 0}},
                string_is_blank);
}

TEST(StringIsNumLen, FirstNCharacters) {
    struct Row {
        const char *why;
        const char *text;
        int n;
        int expected;
    };
    // Only the first n characters are checked, and the text must hold at least n: "12" with n 3
    // gives 0. An n of 0 or below gives 1 for non-empty text, yet the empty text gives 0 even with
    // n 0.
    const Row rows[] = {
        {"first three digits", "123abc", 3, 1},
        {"a letter inside the first n", "12a", 3, 0},
        {"shorter text", "12", 3, 0},
        {"n of 0", "abc", 0, 1},
        {"negative n", "abc", -2, 1},
        {"empty text", "", 0, 0},
        {"none", nullptr, 2, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(string_is_num_len(row.text, row.n), row.expected);
    }
}

TEST(CreateString, HeapCopiesOwnedByTheCaller) {
    // The copy is on the heap and the caller releases it with free; a null source gives null.
    char *copy = create_string("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    std::free(copy);
    EXPECT_EQ(create_string(nullptr), nullptr);

    // The three parts are joined in order into one heap string released with free. A single null
    // part makes the whole call return null.
    char *joined = create_strcat("/dir", "/", "file");
    ASSERT_NE(joined, nullptr);
    EXPECT_STREQ(joined, "/dir/file");
    std::free(joined);
    EXPECT_EQ(create_strcat("a", "b", nullptr), nullptr);
}

TEST(CleanLine, ControlsCutAtTheEndAndBlankedInside) {
    // Trailing controls and line ends are cut, and the other controls and bytes above 127 become
    // blanks; 127 stays. For "\xe9t\x1f" the final 0x1f is cut and the first byte becomes a blank,
    // giving " t". The literal is split after \x01 because a hex escape would otherwise take the c
    // as another hex digit.
    check_rows({{"control inside and line end",
                 "ab\x01"
                 "c\r\n",
                 "ab c"},
                {"bytes above 127 become blanks", "\xe9t\x1f", " t"},
                {"127 is kept", "a\x7f", "a\x7f"},
                {"only controls", "\x01\x02", ""}},
               clean_line, 1);
    char empty[] = "";
    EXPECT_EQ(clean_line(empty), 0);
    EXPECT_EQ(clean_line(nullptr), 0);
}

TEST(SearchStr, CaseIgnoredWholeWords) {
    const char *list[] = {"earth", "proj", "grid"};
    // Entries are compared whole and case is ignored, so "PROJ" finds entry 1. "ear", only a
    // prefix of entry 0, and a null word both give 0.
    EXPECT_EQ(searchstr(list, 3, "PROJ"), 1);
    EXPECT_EQ(searchstr(list, 3, "ear"), 0);
    EXPECT_EQ(searchstr(list, 2, "grid"), 0) << "only the first n entries";
    EXPECT_EQ(searchstr(list, 3, nullptr), 0);
}

TEST(Strlstr, LastOccurrence) {
    const char *text = "a/b/c";
    // Gives the last occurrence, and overlapping matches count: in "aaa" the last "aa" starts at
    // offset 1. Case matters, and a needle longer than the text or a null text gives null.
    EXPECT_EQ(strlstr(text, "/"), text + 3);
    const char *abc = "abcabc";
    EXPECT_EQ(strlstr(abc, "bc"), abc + 4);
    const char *aaa = "aaa";
    EXPECT_EQ(strlstr(aaa, "aa"), aaa + 1);
    EXPECT_EQ(strlstr("abc", "B"), nullptr) << "exact comparison";
    EXPECT_EQ(strlstr("ab", "abc"), nullptr);
    EXPECT_EQ(strlstr(nullptr, "a"), nullptr);
}

TEST(Strntcpy, FirstNCharactersAndNul) {
    // The 'z' fill shows that strntcpy puts the NUL right after the copied characters. Every call
    // here returns 1.
    char buf[8] = "zzzzzzz";
    EXPECT_EQ(strntcpy(buf, "hello", 3), 1);
    EXPECT_STREQ(buf, "hel");
    // An n of 0 or below copies nothing and leaves the empty string.
    EXPECT_EQ(strntcpy(buf, "hello", 0), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(strntcpy(buf, "hello", -1), 1);
    EXPECT_STREQ(buf, "");
    // A source shorter than n is not read beyond its end.
    EXPECT_EQ(strntcpy(buf, "hi", 5), 1);
    EXPECT_STREQ(buf, "hi");
}

TEST(Strmcat, BoundedAppend) {
    struct Row {
        const char *why;
        const char *target;
        const char *source;
        int m;
        const char *out;
        int rc;
    };
    // Source is appended only until target holds m characters: "abc" plus "defg" with m 5 keeps
    // "de", giving "abcde". When target already holds m or more, it is left alone and 0 is
    // returned, while an empty source still returns 1.
    const Row rows[] = {
        {"source cut at the maximum", "abc", "defg", 5, "abcde", 1},
        {"whole source fits", "ab", "cd", 5, "abcd", 1},
        {"target already at the maximum", "abcde", "x", 5, "abcde", 0},
        {"target beyond the maximum", "abcdef", "x", 5, "abcdef", 0},
        {"empty source", "ab", "", 5, "ab", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The 16 zero bytes terminate the target, since copy writes at most 15 characters and adds
        // no NUL.
        char buf[16] = {};
        std::string(row.target).copy(buf, sizeof buf - 1);
        EXPECT_EQ(strmcat(buf, row.source, row.m), row.rc);
        EXPECT_STREQ(buf, row.out);
    }
    char buf[8] = "ab";
    EXPECT_EQ(strmcat(buf, nullptr, 5), 0);
    EXPECT_EQ(strmcat(nullptr, "a", 5), 0);
}

TEST(SetNum, DecimalsFromTheMagnitude) {
    // Hand calculation: e = floor(log10 |v|) (2 for 0), d = max(s-(e+1), m),
    // printed with "%w.df".
    struct Row {
        const char *why;
        const char *layout;
        float value;
        const char *out;
    };
    // Layout "w.s.m". Example: "6.3.1" with 0.05 gives log10 of about -1.3, so e = -2 and d =
    // max(3 - (-1), 1) = 4, printed "%6.4f" as "0.0500". For "0.3.0" with 12.34: e = 1, d = max(3
    // - 2, 0) = 1 and w = 4, giving "12.3".
    const Row rows[] = {
        {"1000-9999: e=3, d=max(-1,1)=1", "6.3.1", 1234.5f, "1234.5"},
        {"0.01-0.1: e=-2, d=4", "6.3.1", 0.05f, "0.0500"},
        {"below 0.00001 prints 0: e=2, d=max(0,1)", "6.3.1", 0.000001f, "   0.0"},
        {"negative values by magnitude", "6.3.1", -0.05f, "-0.0500"},
        {"zero", "6.3.1", 0.0f, "   0.0"},
        {"width 0 becomes s+1 = 4", "0.3.0", 12.34f, "12.3"},
        {"width above 9 becomes 9", "12.2.0", 5.0f, "      5.0"},
        {"width raised to the decimals", "2.8.0", 0.5f, "0.50000000"},
        {"missing layout numbers count as 0: w=1, d=0", "", 5.0f, "5"},
        {"two numbers only: m=0", "5.2", 123.0f, "  123"},
        {"infinity laid out as 0 is: e=2, d=1", "6.3.1", std::numeric_limits<float>::infinity(),
         "   inf"},
        {"digit counts at the int limit held: w=6, d=max(-1001,0)", "6.-2147483648.0", 5.0f,
         "     5"},
        {"digit counts at the int limit held: d=30, cut at 31", "0.2147483647.2147483647", 5.0f,
         "5.00000000000000000000000000000"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // 32 bytes hold the longest expected text, 31 characters plus NUL. That last row shows
        // output cut to fit the buffer.
        char buf[32];
        // set_num returns the buffer it was given.
        EXPECT_EQ(set_num(buf, sizeof buf, row.layout, row.value), buf);
        EXPECT_STREQ(buf, row.out);
    }
}

TEST(SetNum, NeverWritesBeyondTheBuffer) {
    char buf[8] = "zzzzzzz";
    // With size 4 only three characters and a NUL may be written, so the six-digit value appears
    // as "123" and the 'z' at buf[4] stays.
    set_num(buf, 4, "9.9.9", 123456.0f);
    EXPECT_STREQ(buf, "123");
    EXPECT_EQ(buf[4], 'z');
}

TEST(ChkArg, NameOrNumber) {
    const char *list[] = {"earth", "proj"};
    struct Row {
        const char *why;
        const char *word;
        int expected;
    };
    // A name matched without regard to case gives its index. A number from 1 to n gives that
    // number, read as a decimal that allows leading blanks and a sign. Anything else gives -9999,
    // including a prefix of a name and a number beyond int.
    const Row rows[] = {
        {"name, case ignored", "PROJ", 1},
        {"first name", "earth", 0},
        {"number in range", "2", 2},
        {"number 1", "1", 1},
        {"number above n", "3", -9999},
        {"zero", "0", -9999},
        {"negative", "-1", -9999},
        {"prefix of a name", "pro", -9999},
        {"digits before other text read as their number", "2nd", 2},
        {"leading blank and plus sign, as a decimal read takes them", " +1", 1},
        {"empty", "", -9999},
        {"digits beyond any integer", "99999999999999999999", -9999},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(chk_arg(row.word, list, 2), row.expected);
    }
    // A null word also gives -9999.
    EXPECT_EQ(chk_arg(nullptr, list, 2), -9999);
}

} // namespace
