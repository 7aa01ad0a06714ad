// Location database files: the record reader, the opening rule with its
// resource overrides, and the look-up by identifier, name or WMO number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "location/cty_read.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"

namespace {

using qmxtest::Capture;
using qmxtest::TempDir;

// One record of ten blank-separated fields. In order they are name, state, country, identifier,
// priority code, latitude, longitude, elevation, WMO number, and a last number that is read into
// `extra`.
constexpr const char *kDenver = "Denver CO US DEN *1* 39.77 -104.87 1611 72565 0\n";

// Numeric fields start at -9999, so a test can tell a value the reader wrote from one it left
// alone.
CtyRecord blank_record() {
    CtyRecord r{};
    r.lat = r.lon = r.elev = -9999.0f;
    r.wmo = -9999;
    return r;
}

// Fixture for the single current file, addressed as 0. TearDown closes it so no test inherits an
// open file, even one that failed halfway. With nothing open, the close just returns -1.
class CtyFile : public ::testing::Test {
  protected:
    void TearDown() override { CTY_close(0); }
    // Writes `text` as a location file and opens it as the current file.
    void open_text(const std::string &text) {
        path = tmp.write("test.cty", text);
        // The third argument is the information number that CTY_getinfo returns later. An ASSERT
        // inside this helper returns only from the helper, not from the calling test.
        ASSERT_GE(CTY_open(path.c_str(), 0, 7), 0);
    }
    TempDir tmp;
    std::string path;
};

// `extra` is preset to 55 to show that the reader overwrites it with the file's 0. A read returns
// 10, the number of fields, for a record and -1 at the end of the file.
TEST_F(CtyFile, ReadsTheDenverRecord) {
    open_text(kDenver);
    CtyRecord r = blank_record();
    r.extra = 55;
    EXPECT_EQ(CTY_read(0, &r), 10);
    EXPECT_STREQ(r.name, "Denver");
    EXPECT_STREQ(r.state, "CO");
    EXPECT_STREQ(r.country, "US");
    EXPECT_STREQ(r.id, "DEN");
    EXPECT_EQ(r.prior, 1);
    EXPECT_EQ(r.star1, '*');
    EXPECT_EQ(r.star2, '*');
    EXPECT_FLOAT_EQ(r.lat, 39.77f);
    EXPECT_FLOAT_EQ(r.lon, -104.87f);
    EXPECT_FLOAT_EQ(r.elev, 1611.0f);
    EXPECT_EQ(r.wmo, 72565);
    EXPECT_EQ(r.extra, 0);
    EXPECT_EQ(CTY_read(0, &r), -1);
}

// The priority code is a digit with an optional '*' before or after it. star1 and star2 record
// those two stars and stay blank otherwise, and further stars do not shift the later fields. A
// code without a digit gives priority 9. Any elevation above 9000 reads as missing (-9999): 9000
// stays, while 9000.5 and 9999 do not.
TEST_F(CtyFile, PriorityCodesAndElevations) {
    struct Row {
        const char *why;
        const char *line;
        int prior;
        char star1, star2;
        float elev;
        int extra;
    } rows[] = {
        {"plain digit", "A XX YY AAA 3 1 2 100 1 4\n", 3, ' ', ' ', 100.0f, 4},
        {"star before", "A XX YY AAA *3 1 2 100 1 0\n", 3, '*', ' ', 100.0f, 0},
        {"star after", "A XX YY AAA 5* 1 2 100 1 0\n", 5, ' ', '*', 100.0f, 0},
        {"stars around", "A XX YY AAA *0* 1 2 100 1 0\n", 0, '*', '*', 100.0f, 0},
        {"a longer code does not shift the fields", "A XX YY AAA *2*** 1 2 100 1 0\n", 2, '*', '*',
         100.0f, 0},
        {"elevation 9999 is missing", "A XX YY AAA 1 1 2 9999 1 0\n", 1, ' ', ' ', -9999.0f, 0},
        {"elevation 9000 stays", "A XX YY AAA 1 1 2 9000 1 0\n", 1, ' ', ' ', 9000.0f, 0},
        {"elevation 9000.5 is missing", "A XX YY AAA 1 1 2 9000.5 1 0\n", 1, ' ', ' ', -9999.0f, 0},
        {"a code without digit plots last", "A XX YY AAA * 1 2 100 1 0\n", 9, '*', ' ', 100.0f, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        open_text(row.line);
        CtyRecord r = blank_record();
        EXPECT_EQ(CTY_read(0, &r), 10);
        EXPECT_EQ(r.prior, row.prior);
        EXPECT_EQ(r.star1, row.star1);
        EXPECT_EQ(r.star2, row.star2);
        EXPECT_FLOAT_EQ(r.elev, row.elev);
        EXPECT_EQ(r.extra, row.extra);
        // Latitude 1, longitude 2 and WMO 1 are the same in every row, so a shift of fields would
        // show up here.
        EXPECT_FLOAT_EQ(r.lat, 1.0f);
        EXPECT_FLOAT_EQ(r.lon, 2.0f);
        EXPECT_EQ(r.wmo, 1);
    }
}

TEST_F(CtyFile, LongWordsAreCutAndTheRestIsTheNextField) {
    // A 22-character name: its last two characters become the state, and
    // every later field moves one place on.
    open_text("ABCDEFGHIJKLMNOPQRSTUV CO US DEN 1 39.5 -104.5 1611 72565 0\n");
    CtyRecord r = blank_record();
    EXPECT_EQ(CTY_read(0, &r), 10);
    EXPECT_STREQ(r.name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(r.state, "UV");
    EXPECT_STREQ(r.country, "CO");
    EXPECT_STREQ(r.id, "US");
    EXPECT_EQ(r.prior, 9); // "DEN" holds no digit
    // Each later field is read from the word one place on. Latitude takes the "1" that was the
    // priority, longitude takes 39.5, and so on, until `extra` takes the WMO number 72565.
    EXPECT_FLOAT_EQ(r.lat, 1.0f);
    EXPECT_FLOAT_EQ(r.lon, 39.5f);
    EXPECT_FLOAT_EQ(r.elev, -104.5f);
    EXPECT_EQ(r.wmo, 1611);
    EXPECT_EQ(r.extra, 72565);
}

TEST_F(CtyFile, EachRecordIsOneLineAndBadLinesAreSkipped) {
    // Read as one stream of words, each short line would shift every later
    // record: DEN would come back with another place's fields.
    open_text("Aaa AA US AAA 1 10 20 30 40\n"       // line 1: nine fields
              "\n"                                  // line 2: blank, no warning
              "Bbb BB US BBB 2 11 21 31 41 5 6 7\n" // line 3: words after the tenth ignored
              "Ccc CC US CCC 3 12 north 32 42 0\n"  // line 4: latitude not a number
              "   \t\r\n"                           // line 5: blanks only
              "Ddd DD US\n"                         // line 6: three fields
              + std::string(kDenver) +              // line 7
              "Eee EE US EEE 4 13 23 33 43");       // line 8: no tenth field, no newline
    CtyRecord r = blank_record();
    // Collects what is written to descriptor 2, standard error, for the comparison at the end.
    Capture err(2);
    EXPECT_EQ(CTY_read(0, &r), 10);
    EXPECT_STREQ(r.name, "Bbb");
    EXPECT_EQ(r.wmo, 41);
    EXPECT_EQ(r.extra, 5);
    EXPECT_EQ(CTY_read(0, &r), 10);
    EXPECT_STREQ(r.id, "DEN");
    EXPECT_FLOAT_EQ(r.lat, 39.77f);
    EXPECT_FLOAT_EQ(r.lon, -104.87f);
    EXPECT_EQ(r.wmo, 72565);
    EXPECT_EQ(CTY_read(0, &r), -1);
    EXPECT_STREQ(r.id, "DEN"); // a skipped line changes nothing
    const std::string skipped = ": not a record of ten fields, skipped\n";
    EXPECT_EQ(err.text(), "CTY_read: " + path + ": line 1" + skipped + "CTY_read: " + path +
                              ": line 4" + skipped + "CTY_read: " + path + ": line 6" + skipped +
                              "CTY_read: " + path + ": line 8" + skipped);
}

TEST_F(CtyFile, LineNumbersStartAgainAfterARewind) {
    open_text("short line\n" + std::string(kDenver));
    CtyRecord r = blank_record();
    Capture err(2);
    EXPECT_EQ(CTY_read(0, &r), 10);
    EXPECT_EQ(CTY_rewind(0), 0);
    EXPECT_EQ(CTY_read(0, &r), 10);
    EXPECT_EQ(err.text(), "CTY_read: " + path + ": line 1: not a record of ten fields, skipped\n" +
                              "CTY_read: " + path +
                              ": line 1: not a record of ten fields, skipped\n");
}

// Reads until the end of the file, capped at 10000 reads so a reader that never ends still stops;
// the EXPECT_LT then fails. Each record's texts must stay within 20, 2, 2 and 9 characters. Denver
// must still come through after the garbage lines.
TEST_F(CtyFile, GarbageNeverOverrunsTheRecord) {
    std::string text = std::string(10000, 'x') + "\n";
    text += "\x01\x02\xff\xfe junk 12abc -- ** 1e999 99999999999999 \t\r\n";
    text += kDenver;
    text += std::string(5000, ' ') + "\n\n\n";
    open_text(text);
    CtyRecord r = blank_record();
    Capture err(2); // the skipped lines are reported there
    int reads = 0;
    bool saw_denver = false;
    while (CTY_read(0, &r) >= 0 && reads < 10000) {
        ++reads;
        EXPECT_LE(std::strlen(r.name), 20u);
        EXPECT_LE(std::strlen(r.state), 2u);
        EXPECT_LE(std::strlen(r.country), 2u);
        EXPECT_LE(std::strlen(r.id), 9u);
        if (std::strcmp(r.id, "DEN") == 0 && r.wmo == 72565) saw_denver = true;
    }
    EXPECT_LT(reads, 10000);
    EXPECT_TRUE(saw_denver);
}

// After two reads the record holds Boston, and a rewind brings Denver back. CTY_getinfo returns 0
// and writes the number given to CTY_open, here 7.
TEST_F(CtyFile, RewindAndInfo) {
    open_text(std::string(kDenver) + "Boston MA US BOS 1 42.36 -71.01 6 72509 0\n");
    CtyRecord r = blank_record();
    CTY_read(0, &r);
    CTY_read(0, &r);
    EXPECT_STREQ(r.id, "BOS");
    EXPECT_EQ(CTY_rewind(0), 0);
    CTY_read(0, &r);
    EXPECT_STREQ(r.id, "DEN");
    int info = 0;
    EXPECT_EQ(CTY_getinfo(0, &info), 0);
    EXPECT_EQ(info, 7);
    CTY_read(0, &r);
    EXPECT_STREQ(r.id, "DEN"); // getinfo went back to the start
}

// With no current file every call returns -1 and leaves its output as it was, so info keeps 123.
// After a successful close no file is current, so a second close gives -1 too.
TEST_F(CtyFile, NothingWorksWithoutACurrentFile) {
    CtyRecord r = blank_record();
    int info = 123;
    EXPECT_EQ(CTY_read(0, &r), -1);
    EXPECT_EQ(CTY_rewind(0), -1);
    EXPECT_EQ(CTY_getinfo(0, &info), -1);
    EXPECT_EQ(info, 123);
    EXPECT_EQ(CTY_close(0), -1);

    open_text(kDenver);
    EXPECT_EQ(CTY_close(0), 0);
    EXPECT_EQ(CTY_read(0, &r), -1);
    EXPECT_EQ(CTY_close(0), -1);
}

// Mode 2 fails on a path that does not exist yet. Mode 1 opens it with the information number 3,
// and the file is still there after the close.
TEST_F(CtyFile, OpenModes) {
    const std::string out = tmp.file("new/written.cty");
    EXPECT_EQ(CTY_open(out.c_str(), 2, 0), -1);
    EXPECT_GE(CTY_open(out.c_str(), 1, 3), 0);
    int info = 0;
    CTY_getinfo(0, &info);
    EXPECT_EQ(info, 3);
    EXPECT_EQ(CTY_close(0), 0);
    EXPECT_TRUE(std::filesystem::exists(out));

    // A failed open leaves no current file, and keeps the information number.
    open_text(kDenver);
    EXPECT_EQ(CTY_open(tmp.file("missing.cty").c_str(), 0, 1), -1);
    CtyRecord r = blank_record();
    EXPECT_EQ(CTY_read(0, &r), -1);
}

// The look-up calls open and close the file themselves, so SetUp only writes sao.cty and points
// file_path at the temporary directory. Lerwick's WMO number 3005 and Nowhere's -9999 serve the
// leading-zero and missing-number rows.
class CtyLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        tmp.write("sao.cty", std::string(kDenver) + "Boston MA US BOS 1 42.36 -71.01 6 72509 0\n"
                                                    "Lerwick XX GB EGPB 2 60.13 -1.18 82 3005 0\n"
                                                    "Nowhere XX XX NOW 9 1.5 2.5 0 -9999 0\n");
        RES_put("file_path", tmp.path().c_str());
        RES_put("city_file", ""); // an empty value counts as not set
    }
    TempDir tmp;
};

// CTY_get returns 1 and fills the record when the key equals an identifier or a name ignoring
// case, or the WMO number as five digits. A prefix, or 3005 without its leading zero, gives 0. The
// key -9999 finds the record whose WMO field holds -9999.
TEST_F(CtyLookup, ByIdNameOrNumber) {
    struct Row {
        const char *why;
        const char *key;
        int found;
        const char *id;
    } rows[] = {
        {"identifier, any case", "den", 1, "DEN"},
        {"name, any case", "DENVER", 1, "DEN"},
        {"WMO number", "72565", 1, "DEN"},
        {"second record", "bos", 1, "BOS"},
        {"five digits with a leading zero", "03005", 1, "EGPB"},
        {"no leading zero: not found", "3005", 0, nullptr},
        {"missing WMO number", "-9999", 1, "NOW"},
        {"unknown key", "XYZ", 0, nullptr},
        {"empty key", "", 0, nullptr},
        {"a prefix is not a match", "Denv", 0, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CtyRecord r = blank_record();
        EXPECT_EQ(CTY_get(nullptr, row.key, &r), row.found);
        if (row.found) {
            EXPECT_STREQ(r.id, row.id);
        }
        // The file is closed again.
        EXPECT_EQ(CTY_read(0, &r), -1);
    }
}

// Latitude and longitude are written only when the key is found; on failure both keep 123.
TEST_F(CtyLookup, Location) {
    float lat = 0.0f;
    float lon = 0.0f;
    EXPECT_EQ(CTY_get_loc(nullptr, "den", &lat, &lon), 1);
    EXPECT_FLOAT_EQ(lat, 39.77f);
    EXPECT_FLOAT_EQ(lon, -104.87f);
    lat = lon = 123.0f;
    EXPECT_EQ(CTY_get_loc(nullptr, "nowhere-at-all", &lat, &lon), 0);
    EXPECT_EQ(lat, 123.0f);
    EXPECT_EQ(lon, 123.0f);
}

// The search prints one line to standard output naming the key. restore() ends the capture before
// EXPECT_EQ runs, so any failure message is printed normally.
TEST_F(CtyLookup, AnnouncesTheSearch) {
    CtyRecord r = blank_record();
    Capture out(1);
    CTY_get(nullptr, "DEN", &r);
    const std::string text = out.text();
    out.restore();
    EXPECT_EQ(text, "Searching the city database file for: DEN ...\n");
}

// A set city_file takes precedence over the name passed in. The DEN found therefore has
// stations.cty's position 10, 20, not Denver's.
TEST_F(CtyLookup, CityFileResourceWins) {
    tmp.write("stations.cty", "Elsewhere XX XX DEN 1 10 20 0 0 0\n");
    RES_put("city_file", "stations.cty");
    float lat = 0.0f;
    float lon = 0.0f;
    EXPECT_EQ(CTY_get_loc("sao.cty", "DEN", &lat, &lon), 1);
    EXPECT_FLOAT_EQ(lat, 10.0f);
    EXPECT_FLOAT_EQ(lon, 20.0f);
}

// city_file "none", in any letter case, turns the database off. The open returns -1 and the
// look-up finds nothing, and unlike a missing file, nothing is written to standard error.
TEST_F(CtyLookup, CityFileNoneTurnsTheDatabaseOff) {
    RES_put("city_file", "NoNe");
    Capture err(2);
    int count = -5;
    EXPECT_EQ(CTY_open_file(nullptr, &count), -1);
    float lat = 0.0f;
    float lon = 0.0f;
    EXPECT_EQ(CTY_get_loc(nullptr, "DEN", &lat, &lon), 0);
    const std::string text = err.text();
    err.restore();
    EXPECT_EQ(text, "");
}

// The warning shows the full path built from file_path, a '/' and the name.
TEST_F(CtyLookup, MissingFileWarns) {
    Capture err(2);
    int count = 0;
    const int fd = CTY_open_file("absent.cty", &count);
    const std::string text = err.text();
    err.restore();
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(text, "CTY_open_file: Database file not found: " + tmp.path() + "/absent.cty\n");
}

TEST_F(CtyLookup, PathOfEightyCharactersIsRefused) {
    // The full path must stay under 80 characters.
    const std::string dir = tmp.path() + "/";
    // The directory part plus these names gives full paths of exactly 79 and 80 characters. The
    // 80-character path is refused with the same "not found" warning as a missing file, although
    // the file exists.
    const std::string fits(79 - dir.size(), 'f');
    const std::string too_long(80 - dir.size(), 'g');
    tmp.write(fits, kDenver);
    tmp.write(too_long, kDenver);
    int count = 0;
    EXPECT_GE(CTY_open_file(fits.c_str(), &count), 0);
    CTY_close(0);
    Capture err(2);
    EXPECT_EQ(CTY_open_file(too_long.c_str(), &count), -1);
    const std::string text = err.text();
    err.restore();
    EXPECT_EQ(text, "CTY_open_file: Database file not found: " + dir + too_long + "\n");
}

// The count is the file size divided by 59, rounded down and capped at 4000. So 59000/59 is 1000
// and 58/59 is 0. 236000/59 is 4000, exactly the cap, and 1000000/59 is 16949, which is cut to
// 4000.
TEST_F(CtyLookup, RecordCountEstimate) {
    struct Row {
        const char *why;
        size_t bytes;
        int count;
    } rows[] = {
        {"59000 bytes", 59000, 1000},
        {"one byte short of a record", 58, 0},
        {"empty", 0, 0},
        {"a million bytes is capped", 1000000, 4000},
        {"just at the cap", 236000, 4000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // A file of blanks holds no record, so only its size counts here.
        tmp.write("sized.cty", std::string(row.bytes, ' '));
        int count = -1;
        EXPECT_GE(CTY_open_file("sized.cty", &count), 0);
        EXPECT_EQ(count, row.count);
        CTY_close(0);
    }
}

// With the name null or empty, CTY_open_file opens sao.cty in file_path, whose first record is
// Denver.
TEST_F(CtyLookup, DefaultNameIsSaoCty) {
    int count = -1;
    EXPECT_GE(CTY_open_file(nullptr, &count), 0);
    CtyRecord r = blank_record();
    EXPECT_EQ(CTY_read(0, &r), 10);
    EXPECT_STREQ(r.id, "DEN");
    CTY_close(0);
    EXPECT_GE(CTY_open_file("", &count), 0);
    CTY_close(0);
}

} // namespace
