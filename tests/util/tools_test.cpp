// Line readers, station-number conversion, byte order and the value code.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "util/tools.h"

namespace {

// A stream over `text`, closed at the end of the scope.
struct Stream {
    // Writes the text into a temporary file and rewinds, so reads start at its beginning.
    explicit Stream(const std::string &text) : fp(std::tmpfile()) {
        std::fwrite(text.data(), 1, text.size(), fp);
        std::rewind(fp);
    }
    ~Stream() { std::fclose(fp); }
    // Copying is deleted so that the destructor closes the file only once.
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
    FILE *fp;
};

// The result of one read call and the text then in the buffer.
struct Read {
    int result;
    std::string text;
};

// Reads with a heap buffer of exactly n + 1 bytes, so that a write past the
// stated size is caught by the address sanitizer.
std::vector<Read> read_all(const std::string &text, int n,
                           int (*reader)(FILE *, char *, int) = fgetnline) {
    Stream s(text);
    std::vector<Read> out;
    auto buf = std::make_unique<char[]>(static_cast<size_t>(n) + 1);
    // The guard stops after 100 calls, so a reader that never reports the end cannot loop forever.
    // The first negative result is recorded and ends the loop.
    for (int guard = 0; guard < 100; ++guard) {
        const int r = reader(s.fp, buf.get(), n);
        // The buffer is read only after a successful call; a failed call is recorded with empty
        // text.
        out.push_back({r, r >= 0 ? std::string(buf.get()) : std::string()});
        if (r < 0) break;
    }
    return out;
}

// The sizes are asserted first, so the loop never indexes past either vector.
void expect_reads(const std::vector<Read> &got, const std::vector<Read> &want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(got[i].result, want[i].result);
        EXPECT_EQ(got[i].text, want[i].text);
    }
}

TEST(LineReaders, OneLinePerCallWithEmptyLinesAndPieces) {
    const std::string s200(200, 'x');
    // fgetnline returns the length of the line without its line feed, 0 for an empty line and -1
    // at the end. A line longer than n comes in n-character pieces, a line of exactly n gives no
    // extra empty read for its line feed, and a CR is kept.
    struct Row {
        const char *why;
        std::string text;
        int n;
        std::vector<Read> want;
    } rows[] = {
        {"three lines, the middle one empty",
         "abc\n\nde\n",
         80,
         {{3, "abc"}, {0, ""}, {2, "de"}, {-1, ""}}},
        {"two empty lines in a row",
         "a\n\n\nb\n",
         80,
         {{1, "a"}, {0, ""}, {0, ""}, {1, "b"}, {-1, ""}}},
        {"last line without line feed", "abc\nde", 80, {{3, "abc"}, {2, "de"}, {-1, ""}}},
        {"empty stream", "", 80, {{-1, ""}}},
        {"a line exactly as long as the maximum gives no extra empty line",
         "abc\nde\n",
         3,
         {{3, "abc"}, {2, "de"}, {-1, ""}}},
        {"a longer line comes in pieces",
         "abcdefg\nh\n",
         3,
         {{3, "abc"}, {3, "def"}, {1, "g"}, {1, "h"}, {-1, ""}}},
        {"blanks and tabs are kept", " a\tb \n", 80, {{5, " a\tb "}, {-1, ""}}},
        {"a carriage return is an ordinary character", "ab\r\n", 80, {{3, "ab\r"}, {-1, ""}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        expect_reads(read_all(row.text, row.n), row.want);
    }
}

// The limit here is fixed at 160: a 200-character line comes as 160 and then 40, then -1.
TEST(LineReaders, FgetlineCutsAt160) {
    const std::string line(200, 'q');
    Stream s(line + "\n");
    auto buf = std::make_unique<char[]>(FGETLINE_SIZE);
    EXPECT_EQ(fgetline(s.fp, buf.get()), 160);
    EXPECT_EQ(std::string(buf.get()), std::string(160, 'q'));
    EXPECT_EQ(fgetline(s.fp, buf.get()), 40);
    EXPECT_EQ(std::string(buf.get()), std::string(40, 'q'));
    EXPECT_EQ(fgetline(s.fp, buf.get()), -1);
}

TEST(LineReaders, FgetstringGivesOneForText) {
    // The same lines as fgetnline, but 1 for a line with text, 0 for an empty one and -1 at the
    // end.
    expect_reads(read_all("abc\n\nde", 80, fgetstring), {{1, "abc"}, {0, ""}, {1, "de"}, {-1, ""}});
}

// Expected: a cut at the first CR, tabs, controls and bytes from 128 up turned into blanks, and 1
// returned. The "a\x01" literal is split so that the hex escape does not take in the b.
TEST(LineReaders, RawStringCleansFromTheEnd) {
    struct Row {
        const char *why;
        std::string line;
        std::string want;
    } rows[] = {
        {"carriage return at the end is cut", "key value\r\n", "key value"},
        {"tab becomes a blank", "a\tb\n", "a b"},
        {"an earlier carriage return cuts there too", "x\ry\n", "x"},
        {"bytes from 128 up become blanks", "caf\xe9!\n", "caf !"},
        {"control characters become blanks",
         "a\x01"
         "b\n",
         "a b"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        Stream s(row.line);
        char buf[81];
        EXPECT_EQ(fget_rawstring(s.fp, buf, 80), 1);
        EXPECT_EQ(std::string(buf), row.want);
    }
}

TEST(LineReaders, SkipLine) {
    {
        SCOPED_TRACE("skips the rest of a line with its line feed");
        Stream s("abc\ndef\n");
        // Returns 0 after passing over the rest of the line and its line feed, so the next read
        // starts at "def".
        EXPECT_EQ(fskipline(s.fp), 0);
        char buf[81];
        EXPECT_EQ(fgetnline(s.fp, buf, 80), 3);
        EXPECT_STREQ(buf, "def");
    }
    {
        SCOPED_TRACE("standing at a line feed nothing is skipped");
        Stream s("\nabc\n");
        // When the scan stands at a line feed, the empty %*[^\n] match stops it before %*c, so the
        // line feed is still unread.
        EXPECT_EQ(fskipline(s.fp), 0);
        EXPECT_EQ(std::fgetc(s.fp), '\n');
    }
    {
        SCOPED_TRACE("end of the stream");
        Stream s("");
        EXPECT_EQ(fskipline(s.fp), EOF);
    }
    {
        // "%*[^\n]%*c": the text is passed over, then "%*c" meets the end.
        SCOPED_TRACE("last line without a line feed");
        Stream s("abc");
        EXPECT_EQ(fskipline(s.fp), EOF);
        EXPECT_EQ(std::fgetc(s.fp), EOF);
    }
}

TEST(LineReaders, NoRoomReadsNothing) {
    Stream s("abc\n");
    char buf[1] = {'x'};
    // An n of 0 or less returns -1 and only writes a NUL into buf[0]. The stream is not touched,
    // as the next fgetc still gives 'a'.
    EXPECT_EQ(fgetnline(s.fp, buf, 0), -1);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(fgetnline(s.fp, buf, -5), -1);
    EXPECT_EQ(std::fgetc(s.fp), 'a');
}

TEST(StationNumbers, ToIdentifier) {
    // Expected identifiers from the prefix table, by hand.
    struct Row {
        const char *why;
        int wmo;
        const char *id;
    } rows[] = {
        {"K2 range", 72403, "K2403"},
        {"EN range, three digits", 1384, "EN384"},
        {"U, four digits", 24959, "U4959"},
        {"no range", 99999, "99999"},
        {"just past the EN range", 1500, "01500"},
        {"first number of a range", 1000, "EN000"},
        {"last number of a range", 1499, "EN499"},
        {"gap between FL and FV", 67754, "67754"},
        {"FV after the gap", 67755, "FV755"},
        {"Y begins at 94100", 94100, "Y4100"},
        {"just before Y", 94099, "94099"},
        {"prefix with a digit", 91700, "N1700"},
        {"OE in the 41000s", 41100, "OE100"},
        {"OE in the 40000s", 40400, "OE400"},
        {"last range", 98999, "RP999"},
        {"small number", 7, "00007"},
        {"missing value", -9999, "-9999"},
    };
    // Inside a prefix range the leading digits give way to the prefix: 1384 becomes EN384 and
    // 24959 becomes U4959. Outside every range the number is printed as five zero-padded digits,
    // and -9999 stays as it is. Six bytes hold five characters and the NUL.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        char id[6];
        EXPECT_EQ(wmo_to_id(id, row.wmo), 0);
        EXPECT_STREQ(id, row.id);
    }
}

// Numbers outside five digits, including the int limits, must still give exactly five characters.
// The six-byte heap buffer lets the sanitizer catch any write past it.
TEST(StationNumbers, ToIdentifierNeverWritesPastSixBytes) {
    for (int wmo :
         {123456, -123456, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(wmo);
        auto id = std::make_unique<char[]>(6);
        EXPECT_EQ(wmo_to_id(id.get(), wmo), 0);
        EXPECT_EQ(std::strlen(id.get()), 5u);
    }
}

TEST(StationNumbers, ToNumber) {
    struct Row {
        const char *why;
        const char *id;
        int result;
        int wmo;
    } rows[] = {
        {"EN", "EN384", 0, 1384},
        {"U", "U4959", 0, 24959},
        {"X", "X1234", 0, 31234},
        {"Z", "Z1234", 0, 51234},
        {"Y", "Y4100", 0, 94100},
        {"OE above 300", "OE400", 0, 40400},
        {"OE 299 or less", "OE100", 0, 41100},
        {"K2", "K2403", 0, 72403},
        {"LL in the 40000s", "LL150", 0, 40150},
        {"prefix with a digit", "N1700", 0, 91700},
        {"RJ starts inside its thousand", "RJ500", 0, 47500},
        {"prefix not in the table keeps the three digits", "QQ123", 0, 123},
        {"lower case is not a known prefix", "en384", 0, 384},
        {"five digits: the value, but -1", "72403", -1, 72403},
        {"too short", "EN38", -1, 99999},
        {"too long", "EN3845", -1, 99999},
        {"empty", "", -1, 99999},
        {"first character not a letter", "1A234", -1, 99999},
        {"last three not digits", "ENx84", -1, 99999},
        {"missing-value text", "-9999", -1, 99999},
    };
    // A known prefix gives back the full number with 0. An unknown or lower-case prefix keeps only
    // the three digits, and five plain digits are read but return -1. A malformed identifier
    // stores 99999 and returns -1; wmo starts at 0 so that the check sees the 99999 written.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        int wmo = 0;
        EXPECT_EQ(id_to_wmo(row.id, &wmo), row.result);
        EXPECT_EQ(wmo, row.wmo);
    }
}

TEST(StationNumbers, EveryNumberSurvivesTheRoundTrip) {
    // Each identifier names one number: the two conversions are inverse on
    // every five-digit number, with or without a prefix.
    for (int n = 0; n <= 99999; ++n) {
        char id[6];
        wmo_to_id(id, n);
        int back = 0;
        id_to_wmo(id, &back);
        // Stops at the first mismatch so that a broken range gives one failure rather than
        // thousands.
        if (back != n) {
            ADD_FAILURE() << n << " -> " << id << " -> " << back;
            break;
        }
    }
}

TEST(Interpolation, Linear) {
    // Reading the arguments as (x, x1, x2, y1, y2): x 5 is halfway from 0 to 10, so the result is
    // halfway from 10 to 20. For x -10 the fraction is -1, giving 10 - 10 = 0.
    EXPECT_FLOAT_EQ(linear_interp(5.0f, 0.0f, 10.0f, 10.0f, 20.0f), 15.0f);
    EXPECT_FLOAT_EQ(linear_interp(-10.0f, 0.0f, 10.0f, 10.0f, 20.0f), 0.0f); // extrapolates
    // Coinciding abscissae: the first value rather than a division by zero.
    EXPECT_FLOAT_EQ(linear_interp(3.0f, 2.0f, 2.0f, 7.0f, 9.0f), 7.0f);
}

class ByteOrder : public ::testing::Test {
  protected:
    // As chosen here, swap_setup takes 2 for little-endian data and 1 for big-endian.
    static constexpr bool kLittle = std::endian::native == std::endian::little;
    // The order a machine stores its own data in, and the other one.
    static constexpr int kNative = kLittle ? 2 : 1;
    static constexpr int kForeign = kLittle ? 1 : 2;
};

TEST_F(ByteOrder, SwapsOnlyForeignData) {
    // A swap returns 0 and a call that leaves the data returns -1. The machine's own order and -1
    // leave data as it is, and any other order, 0 and 7 included, swaps.
    struct Row {
        const char *why;
        int order;
        bool swaps;
    } rows[] = {
        {"foreign order", kForeign, true}, {"machine's own order", kNative, false},
        {"never swap", -1, false},         {"any other order always swaps", 7, true},
        {"order 0 always swaps", 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // swap_setup sets a state that all the swap calls read, and it stays set after the call,
        // so each case sets it first.
        swap_setup(row.order);
        unsigned char v4[4] = {1, 2, 3, 4};
        unsigned char v2[2] = {1, 2};
        unsigned char v8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const int want = row.swaps ? 0 : -1;
        EXPECT_EQ(swap_long(v4), want);
        EXPECT_EQ(swap_short(v2), want);
        EXPECT_EQ(swap_double(v8), want);
        if (row.swaps) {
            EXPECT_EQ(std::memcmp(v4, "\x04\x03\x02\x01", 4), 0);
            EXPECT_EQ(std::memcmp(v2, "\x02\x01", 2), 0);
            EXPECT_EQ(std::memcmp(v8, "\x08\x07\x06\x05\x04\x03\x02\x01", 8), 0);
        } else {
            EXPECT_EQ(std::memcmp(v4, "\x01\x02\x03\x04", 4), 0);
            EXPECT_EQ(std::memcmp(v2, "\x01\x02", 2), 0);
            EXPECT_EQ(std::memcmp(v8, "\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0);
        }
    }
}

TEST_F(ByteOrder, SwapsBeforeAnySetup) {
    uint32_t v = 0x01020304u;
    EXPECT_EQ(swap_long(&v), 0);
    EXPECT_EQ(v, 0x04030201u);
}

TEST_F(ByteOrder, Arrays) {
    // Only the first count elements are swapped; a count of 0 or below does nothing and returns 0.
    swap_setup(kForeign);
    uint16_t s[3] = {0x0102, 0x0304, 0x0506};
    EXPECT_EQ(swap_shorts(s, 2), 0);
    EXPECT_EQ(s[0], 0x0201);
    EXPECT_EQ(s[1], 0x0403);
    EXPECT_EQ(s[2], 0x0506); // beyond the count
    uint32_t l[2] = {0x01020304u, 0x05060708u};
    EXPECT_EQ(swap_longs(l, 2), 0);
    EXPECT_EQ(l[0], 0x04030201u);
    EXPECT_EQ(l[1], 0x08070605u);
    EXPECT_EQ(swap_longs(l, 0), 0);
    EXPECT_EQ(swap_longs(l, -3), 0);
    EXPECT_EQ(l[0], 0x04030201u);
    // With swapping turned off the array call returns -1 and leaves the values as they are.
    swap_setup(-1);
    EXPECT_EQ(swap_longs(l, 2), -1);
    EXPECT_EQ(l[0], 0x04030201u);
}

TEST_F(ByteOrder, ReadAndWrite) {
    swap_setup(kForeign);
    FILE *fp = std::tmpfile();
    uint16_t s = 0x0102;
    uint32_t l = 0x01020304u;
    // The value is swapped in the caller's variable before it is written; 1 means one value was
    // written.
    EXPECT_EQ(fwrite_short_swap(&s, fp), 1);
    EXPECT_EQ(s, 0x0201); // the caller's value stays changed
    EXPECT_EQ(fwrite_long_swap(&l, fp), 1);
    EXPECT_EQ(l, 0x04030201u);
    const unsigned char d[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight bytes are written unswapped, then one more byte, so the final short read finds only a
    // single byte.
    std::fwrite(d, 1, 8, fp);
    std::fputc(9, fp); // a partial value at the end
    std::rewind(fp);

    unsigned char raw[6];
    ASSERT_EQ(std::fread(raw, 1, 6, fp), 6u);
    // Written bytes: the value's bytes reversed from the machine's order.
    uint16_t s0 = 0x0102;
    uint32_t l0 = 0x01020304u;
    // ws and wl hold the original values' bytes in machine order, which the file must hold
    // reversed.
    unsigned char ws[2], wl[4];
    std::memcpy(ws, &s0, 2);
    std::memcpy(wl, &l0, 4);
    EXPECT_EQ(raw[0], ws[1]);
    EXPECT_EQ(raw[1], ws[0]);
    EXPECT_EQ(raw[2], wl[3]);
    EXPECT_EQ(raw[5], wl[0]);

    std::rewind(fp);
    uint16_t rs = 0;
    uint32_t rl = 0;
    // Reading swaps back, so each value read equals the one held before writing.
    EXPECT_EQ(fread_short_swap(&rs, fp), 1);
    EXPECT_EQ(rs, 0x0102);
    EXPECT_EQ(fread_long_swap(&rl, fp), 1);
    EXPECT_EQ(rl, 0x01020304u);
    unsigned char rd[8];
    // The eight bytes written unswapped come back reversed.
    EXPECT_EQ(fread_double_swap(rd, fp), 1);
    EXPECT_EQ(std::memcmp(rd, "\x08\x07\x06\x05\x04\x03\x02\x01", 8), 0);
    uint16_t tail = 0xAAAA;
    // Only one byte is left, so no whole short can be read and 0 is returned.
    EXPECT_EQ(fread_short_swap(&tail, fp), 0);
    std::fclose(fp);
}

TEST(Exchange, Fswap) {
    float a = 1.5f;
    float b = -2.0f;
    // The two floats are exchanged and 0 is returned.
    EXPECT_EQ(fswap(&a, &b), 0);
    EXPECT_EQ(a, -2.0f);
    EXPECT_EQ(b, 1.5f);
}

TEST(ValueCode, Float2int) {
    // 100 * exponent + two leading digits (exponent + 10 below 1), by hand.
    struct Row {
        // Worked examples: 500 is 5.00e2, so exponent 2 and digits 50 give 250, and 1013.25 gives
        // 3 and 10, so 310. A negative value gives the negated code, and infinity and NaN give
        // QMX_MISSING.
        const char *why;
        float x;
        int code;
    } rows[] = {
        {"500", 500.0f, 250},
        {"1013.25", 1013.25f, 310},
        {"3.14", 3.14f, 31},
        {"-500", -500.0f, -250},
        {"0.5", 0.5f, 900},
        {"-0.5", -0.5f, -900},
        {"zero", 0.0f, 0},
        {"45.6: exponent 1", 45.6f, 145},
        {"123456", 123456.0f, 512},
        {"0.0625: exponent -2", 0.0625f, 825},
        {"1 exactly", 1.0f, 10},
        {"10 exactly", 10.0f, 110},
        {"infinity has no exponent", std::numeric_limits<float>::infinity(), QMX_MISSING},
        {"NaN has no exponent", std::numeric_limits<float>::quiet_NaN(), QMX_MISSING},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(float2int(row.x), row.code);
    }
}

} // namespace
